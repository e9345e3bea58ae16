#pragma once

#include "domain/note_map.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class UserDataRepository;

// The private note per recipe, in insertion order. Every change publishes a new map (an old
// copy stays as it was), emits valueChanged() and then starts the store write without
// waiting.
class NotesController final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Notes)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(NotesController)
    Q_PROPERTY(int count READ count NOTIFY valueChanged FINAL)

public:
    // Reads the initial value from the store.
    explicit NotesController(UserDataRepository &repository, QObject *parent = nullptr);

    // The container's instance, for QML.
    static NotesController *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] NoteMap value() const { return m_value; }
    [[nodiscard]] int count() const { return int(m_value.size()); }

    // The note of the recipe, or the empty text.
    Q_INVOKABLE [[nodiscard]] QString note(qint64 id) const { return m_value.value(id); }
    // Stores text trimmed of Unicode white space under id (in place when id has a note, else
    // at the end); a text that trims to nothing removes the note.
    Q_INVOKABLE void save(qint64 id, const QString &text);

    // Reads the value again from the store, which another program changed, and publishes it
    // when it differs; nothing is written.
    void reload();

signals:
    void valueChanged();

private:
    UserDataRepository &m_repository;
    NoteMap m_value;
};
