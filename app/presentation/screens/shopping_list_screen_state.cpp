/*
 * Passes the screen's actions on to the list controller and mirrors the controller's list into the
 * row model. Changes travel one way: an action alters the controller, its valueChanged signal runs
 * follow(), and that syncs the model and announces the derived properties. Actions that remove
 * something also offer an undo, which goes back through the controller.
 */
#include "shopping_list_screen_state.h"

#include "application/shopping_list_controller.h"
#include "core/message_host.h"
#include "core/strings.h"
#include "shopping_list_model.h"

namespace {

const QString kUndo = QStringLiteral("Undo");
const QString kItemRemoved = QStringLiteral("Item removed");

} // namespace

ShoppingListScreenState::ShoppingListScreenState(QObject *parent)
    : QObject(parent), m_model(new ShoppingListModel(this)) {}

ShoppingListScreenState::~ShoppingListScreenState() = default;

void ShoppingListScreenState::setList(ShoppingListController *list) {
    if (m_list == list)
        return;
    // Without this, the former list would go on driving the model.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list)
        connect(m_list, &ShoppingListController::valueChanged, this,
                &ShoppingListScreenState::follow);
    // Runs before listChanged, so that handlers of that signal already find the new list's rows.
    follow();
    emit listChanged();
}

void ShoppingListScreenState::setMessages(MessageHost *messages) {
    if (m_messages == messages)
        return;
    m_messages = messages;
    emit messagesChanged();
}

void ShoppingListScreenState::follow() {
    // The model is synced before the signal because count() reads the model. No list empties it.
    m_model->sync(m_list ? m_list->value() : QList<ShoppingItem>());
    emit changed();
}

int ShoppingListScreenState::count() const {
    return m_model->rowCount();
}

int ShoppingListScreenState::openCount() const {
    return m_list ? m_list->openCount() : 0;
}

QString ShoppingListScreenState::remainingText() const {
    return S::remaining(openCount());
}

bool ShoppingListScreenState::hasDone() const {
    // Five rows with three open mean two are ticked, so this is true; an empty list gives false.
    return count() > openCount();
}

bool ShoppingListScreenState::addTyped(const QString &text) {
    const QString line = text.trimmed();
    if (line.isEmpty())
        return false;
    // An absent source marks the line as typed. With no list the line is dropped, yet the result
    // is still true.
    if (m_list)
        m_list->addAll(QStringList{line}, std::nullopt);
    return true;
}

void ShoppingListScreenState::toggle(int key) {
    // The model mirrors the controller's order, so a row in one is the index in the other.
    const int index = m_model->indexOfKey(key);
    if (index >= 0 && m_list)
        m_list->toggle(index);
}

void ShoppingListScreenState::remove(int key) {
    const int index = m_model->indexOfKey(key);
    if (index < 0 || !m_list)
        return;
    const std::optional<ShoppingItem> removed = m_list->removeAt(index);
    if (!removed)
        return;
    QPointer<ShoppingListController> list = m_list;
    // The undo may be pressed long after, so it holds the item itself and a guarded pointer to the
    // list it came from, even if another list has been set since.
    showUndo(kItemRemoved, [list, index, item = *removed] {
        if (list)
            list->insertAt(index, item);
    });
}

void ShoppingListScreenState::onMenu(MenuAction action) {
    if (!m_list)
        return;
    // Taken before clearing, because the removed items alone don't tell where they stood.
    const QList<ShoppingItem> snapshot = m_list->value();
    const QList<ShoppingItem> removed =
        action == MenuAction::ClearAll ? m_list->clearAll() : m_list->clearDone();
    if (removed.isEmpty())
        return;
    QPointer<ShoppingListController> list = m_list;
    showUndo(S::itemsCleared(removed.size()), [list, snapshot] {
        if (list)
            list->restore(snapshot);
    });
}

void ShoppingListScreenState::showUndo(const QString &message, std::function<void()> undo) {
    // Showing replaces the message up now, so only the latest removal can be undone.
    if (m_messages)
        m_messages->show(message, kUndo, std::move(undo));
}
