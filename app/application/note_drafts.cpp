/*
 * Collects draft edits in memory and writes them to the store in batches. An edit marks the drafts
 * dirty and restarts a single-shot timer, whose timeout, like quitting or destruction, ends in
 * flush(). Without a repository nothing is ever dirty and the timer never starts.
 */
#include "note_drafts.h"

#include "data/user_data_repository.h"

#include <QCoreApplication>

NoteDrafts::NoteDrafts(QObject *parent) : NoteDrafts(nullptr, parent) {}

NoteDrafts::NoteDrafts(UserDataRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository) {
    if (m_repository)
        m_drafts = m_repository->getNoteDrafts();
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, &NoteDrafts::flush);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NoteDrafts::flush);
}

NoteDrafts::~NoteDrafts() {
    flush();
}

void NoteDrafts::keep(qint64 recipeId, const QString &text) {
    // The contains() test matters for an empty text: a missing draft also reads as empty, yet has
    // to be stored as an entry.
    if (m_drafts.contains(recipeId) && m_drafts.value(recipeId) == text)
        return;
    m_drafts.insert(recipeId, text);
    changed();
}

void NoteDrafts::drop(qint64 recipeId) {
    if (!m_drafts.contains(recipeId))
        return;
    m_drafts.remove(recipeId);
    changed();
}

void NoteDrafts::changed() {
    if (!m_repository)
        return;
    if (!m_dirty) {
        m_dirty = true;
        // Started only by the first edit of a batch, so it measures the age of the oldest
        // unwritten one.
        m_firstUnwritten.start();
    }
    // Steady typing never pauses: the oldest unwritten key waits kMaxDelayMs at most.
    const qint64 waited = m_firstUnwritten.elapsed();
    // An edit 3000 ms into the batch waits the full 1000 ms; one at 4600 ms waits only 400.
    if (waited >= kMaxDelayMs)
        flush();
    else
        m_idle.start(std::min<qint64>(kIdleMs, kMaxDelayMs - waited));
}

void NoteDrafts::flush() {
    m_idle.stop();
    if (!m_dirty || !m_repository)
        return;
    m_dirty = false;
    m_repository->setNoteDrafts(m_drafts);
}
