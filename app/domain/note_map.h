#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

// Recipe id -> note text, in insertion order: a replaced note keeps its place, a new one goes
// at the end. A value type (implicitly shared); lookups and inserts go through a hash of the
// ids, so reading many notes stays linear.
class NoteMap final {
public:
    using Entry = std::pair<qint64, QString>;

    NoteMap() = default;
    explicit NoteMap(QList<Entry> entries);

    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] bool contains(qint64 id) const { return indexOf(id) >= 0; }
    // The note of id, or the empty text.
    [[nodiscard]] QString value(qint64 id) const;

    // Replaces the note of id in its place, or appends it.
    void insert(qint64 id, const QString &text);
    void remove(qint64 id);

    // Compact JSON object in map order, the ids as decimal keys.
    [[nodiscard]] QByteArray toJson() const;

    bool operator==(const NoteMap &other) const { return m_entries == other.m_entries; }

private:
    [[nodiscard]] qsizetype indexOf(qint64 id) const;

    QList<Entry> m_entries;
    QHash<qint64, qsizetype> m_index; // id -> position in m_entries
};
