/*
 * Stores texts by id in the order the ids were first inserted: a list holds the entries and a hash
 * maps each id to its position there. insert() and remove() must change both together, because
 * lookups use the position unchecked. toJson() follows the list, so the order carries into the
 * text.
 */
#include "note_map.h"

#include "json_value.h"

NoteMap::NoteMap(QList<Entry> entries) {
    // Later duplicates replace earlier ones in place, as insert() does.
    m_entries.reserve(entries.size());
    m_index.reserve(entries.size());
    for (auto &[id, text] : entries)
        insert(id, text);
}

QString NoteMap::value(qint64 id) const {
    const qsizetype i = indexOf(id);
    return i < 0 ? QString() : m_entries.at(i).second;
}

void NoteMap::insert(qint64 id, const QString &text) {
    const qsizetype i = indexOf(id);
    if (i < 0) {
        m_index.insert(id, m_entries.size());
        m_entries.append({id, text});
    } else {
        m_entries[i].second = text;
    }
}

void NoteMap::remove(qint64 id) {
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    m_entries.removeAt(i);
    m_index.remove(id);
    // Entries behind the gap moved down one place, so their stored positions are rewritten.
    for (qsizetype j = i; j < m_entries.size(); ++j)
        m_index[m_entries.at(j).first] = j;
}

QByteArray NoteMap::toJson() const {
    QByteArray out = "{";
    for (const auto &[id, text] : m_entries) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += QByteArray::number(id);
        out += "\":";
        json::appendString(out, text);
    }
    out += '}';
    return out;
}

qsizetype NoteMap::indexOf(qint64 id) const {
    return m_index.value(id, -1);
}
