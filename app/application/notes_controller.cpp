/*
 * Keeps the saved notes in memory, publishing each save to the views before passing the whole map
 * to the repository. A reload takes the store's map instead and stays silent when it is equal.
 */
#include "notes_controller.h"

#include "app_container.h"
#include "data/user_data_repository.h"

#include <QJSEngine>

NotesController::NotesController(UserDataRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_value(repository.getNotes()) {}

NotesController *NotesController::create(QQmlEngine *, QJSEngine *) {
    AppContainer *container = AppContainer::instance();
    if (!container)
        return nullptr;
    NotesController *controller = container->notesProvider();
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void NotesController::save(qint64 id, const QString &text) {
    NoteMap next = m_value;
    const QString trimmed = text.trimmed();
    // "  add salt " is stored as "add salt", while a text of blanks removes the entry. There is no
    // check for an unchanged note, so saving the same text again still signals and writes.
    if (trimmed.isEmpty())
        next.remove(id);
    else
        next.insert(id, trimmed);
    m_value = next;
    emit valueChanged();
    m_repository.setNotes(next);
}

void NotesController::reload() {
    const auto next = m_repository.getNotes();
    if (next == m_value)
        return;
    m_value = next;
    emit valueChanged();
}
