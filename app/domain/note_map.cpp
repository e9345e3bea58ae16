#include "note_map.h"

#include "json_value.h"

NoteMap::NoteMap(QList<Entry> entries) {
    // Later duplicates replace earlier ones in place, as insert() does.
    for (auto &[id, text] : entries)
        insert(id, text);
}

QString NoteMap::value(qint64 id) const {
    const qsizetype i = indexOf(id);
    return i < 0 ? QString() : m_entries.at(i).second;
}

void NoteMap::insert(qint64 id, const QString &text) {
    const qsizetype i = indexOf(id);
    if (i < 0)
        m_entries.append({id, text});
    else
        m_entries[i].second = text;
}

void NoteMap::remove(qint64 id) {
    const qsizetype i = indexOf(id);
    if (i >= 0)
        m_entries.removeAt(i);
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
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == id)
            return i;
    }
    return -1;
}
