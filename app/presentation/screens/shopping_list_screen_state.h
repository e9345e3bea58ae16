#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <functional>

class MessageHost;
class ShoppingListController;
class ShoppingListModel;

// The shopping list screen's logic: the typed line, ticking and removing tiles, the menu's
// clearings and the "Undo" messages. The list itself lives in the controller; this follows it
// through `model`, whose row keys name tiles (a tile acts on its own row or on nothing).
class ShoppingListScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ShoppingListScreenState)
    Q_MOC_INCLUDE("application/shopping_list_controller.h")
    Q_MOC_INCLUDE("core/message_host.h")
    Q_MOC_INCLUDE("presentation/screens/shopping_list_model.h")

    Q_PROPERTY(ShoppingListController *list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(MessageHost *messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(ShoppingListModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    // "{n} to buy".
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    // Some item is ticked: "Clear checked items" is enabled.
    Q_PROPERTY(bool hasDone READ hasDone NOTIFY changed)

public:
    enum class MenuAction { ClearChecked, ClearAll };
    Q_ENUM(MenuAction)

    explicit ShoppingListScreenState(QObject *parent = nullptr);
    ~ShoppingListScreenState() override;

    [[nodiscard]] ShoppingListController *list() const { return m_list; }
    void setList(ShoppingListController *list);
    [[nodiscard]] MessageHost *messages() const { return m_messages; }
    void setMessages(MessageHost *messages);
    [[nodiscard]] ShoppingListModel *model() const { return m_model; }

    [[nodiscard]] int count() const;
    [[nodiscard]] int openCount() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] bool hasDone() const;

    // The entry row's Enter and check button. Adds the trimmed text as a typed line (left out
    // when it is already open on the list). Returns whether the field is to be emptied: true
    // unless nothing but white space was typed.
    Q_INVOKABLE bool addTyped(const QString &text);
    // Ticks or unticks the row with `key`; a key no longer on the list does nothing.
    Q_INVOKABLE void toggle(int key);
    // Removes the row with `key` and offers "Item removed" with "Undo", which puts the item
    // back at its index (or at the end of a shorter list). A key no longer on the list does
    // nothing.
    Q_INVOKABLE void remove(int key);
    // "Clear checked items" or "Clear whole list"; when something was removed, offers
    // "{n} items cleared" with "Undo", which makes the list as it was before the clearing.
    Q_INVOKABLE void onMenu(MenuAction action);

signals:
    void listChanged();
    void messagesChanged();
    void changed();

private:
    void showUndo(const QString &message, std::function<void()> undo);
    void follow();

    QPointer<ShoppingListController> m_list;
    QPointer<MessageHost> m_messages;
    ShoppingListModel *m_model;
};
