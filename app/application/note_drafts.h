#pragma once

#include "domain/note_map.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class UserDataRepository;

// Note text typed but not saved, per recipe, as typed, so that neither leaving a recipe nor
// closing the program loses it. Kept under its own key ("note_drafts"): the saved note changes
// only by "Save note". Typing changes the draft at every key, so the store is written once the
// typing pauses (kIdleMs), at least every kMaxDelayMs while it goes on, and at once by flush(),
// which runs when the application quits and when this object goes.
class NoteDrafts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteDrafts)

public:
    static constexpr int kIdleMs = 1000;
    static constexpr int kMaxDelayMs = 5000;

    // Without a repository the drafts last for the run only.
    explicit NoteDrafts(QObject *parent = nullptr);
    // Reads the stored drafts; `repository` must outlive this object.
    explicit NoteDrafts(UserDataRepository *repository, QObject *parent = nullptr);
    ~NoteDrafts() override;

    [[nodiscard]] bool has(qint64 recipeId) const { return m_drafts.contains(recipeId); }
    [[nodiscard]] QString draft(qint64 recipeId) const { return m_drafts.value(recipeId); }
    [[nodiscard]] NoteMap value() const { return m_drafts; }
    void keep(qint64 recipeId, const QString &text);
    void drop(qint64 recipeId);

    // Writes the drafts now when they changed since the last write.
    void flush();
    // A write is waiting for the typing to pause.
    [[nodiscard]] bool pending() const { return m_dirty; }

private:
    void changed();

    UserDataRepository *m_repository = nullptr;
    NoteMap m_drafts;
    QTimer m_idle;
    QElapsedTimer m_firstUnwritten;
    bool m_dirty = false;
};
