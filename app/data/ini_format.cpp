#include "ini_format.h"

#include "domain/utf8.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace ini {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

QByteArrayView trimmedKey(QByteArrayView key) {
    while (!key.isEmpty() && (key.front() == ' ' || key.front() == '\t'))
        key = key.sliced(1);
    while (!key.isEmpty() && (key.back() == ' ' || key.back() == '\t'))
        key.chop(1);
    return key;
}

// The position after the line break that ends the physical line holding pos.
qsizetype afterLineBreak(const QByteArray &bytes, qsizetype pos) {
    const qsizetype n = bytes.size();
    while (pos < n && !isLineBreak(bytes[pos]))
        ++pos;
    if (pos < n) {
        const char first = bytes[pos++];
        if (pos < n && isLineBreak(bytes[pos]) && bytes[pos] != first)
            ++pos;
    }
    return pos;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void chopTrailingSpaces(QString &s, qsizetype limit) {
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == u' ' || s[n - 1] == u'\t'))
        --n;
    s.truncate(n);
}

char simpleEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

void appendHex(QByteArray &out, char16_t unit) {
    out += "\\x";
    out += QByteArray::number(unit, 16);
}

void appendEncodedText(QByteArray &out, QStringView text) {
    const qsizetype start = out.size();
    if (text.startsWith(u'@'))
        out += '@';
    bool needsQuotes = false;
    // After a numeric escape a following hex digit would extend the number.
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        if (escapeHexDigit && u < 0x80 && hexDigit(char(u)) >= 0) {
            appendHex(out, u);
            continue;
        }
        escapeHexDigit = false;
        switch (u) {
        case '\a':
            out += "\\a";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\v':
            out += "\\v";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            appendHex(out, u);
            escapeHexDigit = true;
        } else if (u < 0x80) {
            out += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            utf8::append(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // Not encodable in UTF-8: an escape keeps the code unit.
            appendHex(out, u);
            escapeHexDigit = true;
        } else {
            utf8::append(out, u);
        }
    }
    if (needsQuotes ||
        (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

Document Document::parse(QByteArray bytes) {
    Document doc;
    doc.m_bytes = std::move(bytes);
    const QByteArray &b = doc.m_bytes;
    const qsizetype n = b.size();
    qsizetype pos = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    doc.m_bodyStart = pos;
    bool general = true;
    qsizetype lastGeneralLine = -1; // end of the last key line or header of the general section
    while (pos < n) {
        while (pos < n && isSpace(b[pos]))
            ++pos;
        if (pos == n)
            break;
        if (b[pos] == ';') {
            pos = afterLineBreak(b, pos);
            continue;
        }
        const qsizetype start = pos;
        qsizetype equals = -1;
        bool inQuotes = false;
        bool endedByEscape = false;
        while (pos < n) {
            const char c = b[pos];
            if (c == '\\') {
                pos += 2;
                // An escaped line break may be a two-byte one.
                if (pos < n && isLineBreak(b[pos - 1]) && isLineBreak(b[pos]) &&
                    b[pos] != b[pos - 1])
                    ++pos;
                endedByEscape = true;
                continue;
            }
            endedByEscape = false;
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes) {
                if (c == '=' && equals < 0)
                    equals = pos;
                else if (isLineBreak(c) || c == ';')
                    break;
            }
            ++pos;
        }
        // A line that runs to the end of the text inside a quote or an escape would swallow
        // a line added after it.
        const bool safeEnd = pos < n || (!inQuotes && !endedByEscape);
        pos = std::min(pos, n);
        qsizetype end = pos;
        // White space before a comment or the line break is not part of the value; a
        // rewritten value leaves it in place.
        while (end > start && (b[end - 1] == ' ' || b[end - 1] == '\t') &&
               !(end - 2 >= start && b[end - 2] == '\\'))
            --end;
        auto markGeneralLine = [&](qsizetype lineEnd) {
            lastGeneralLine = lineEnd;
            doc.m_lastGeneralStart = start;
            doc.m_insertSafe = safeEnd;
        };
        if (b[start] == '[') {
            const QByteArrayView line = QByteArrayView(b).sliced(start, end - start);
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name =
                trimmedKey(close < 0 ? line.sliced(1) : line.sliced(1, close - 1));
            general = name.compare("general", Qt::CaseInsensitive) == 0;
            if (general)
                markGeneralLine(end);
            continue;
        }
        if (equals < 0 || !general)
            continue;
        end = std::max(end, equals + 1);
        const QByteArrayView key = trimmedKey(QByteArrayView(b).sliced(start, equals - start));
        doc.m_keys.insert(key.toByteArray(), KeyLine{start, equals + 1, end});
        markGeneralLine(end);
    }
    if (lastGeneralLine >= 0)
        doc.m_insertAt = afterLineBreak(b, lastGeneralLine);
    return doc;
}

std::optional<QByteArrayView> Document::rawValue(QByteArrayView key) const {
    const auto it = m_keys.constFind(key.toByteArray());
    if (it == m_keys.cend())
        return std::nullopt;
    return QByteArrayView(m_bytes).sliced(it->valueStart, it->end - it->valueStart);
}

Document Document::with(const Changes &values) const {
    struct Edit {
        qsizetype from;
        qsizetype to;
        QByteArray text;
        qsizetype delta() const { return text.size() - (to - from); }
    };
    // New keys go after the general section, or in a new one at the top where there is none
    // or where its end sits inside an open quote or after a trailing backslash.
    const qsizetype insertAt = m_insertSafe ? m_insertAt : -1;
    QList<Edit> edits;
    QByteArray added;
    QList<std::tuple<QByteArray, qsizetype, qsizetype>> addedKeys; // key, start and size of its
                                                                   // line in `added`
    QList<std::pair<QByteArray, qsizetype>> rewritten;             // key, index of its edit
    for (const auto &[key, value] : values) {
        const QByteArray line = key + '=' + value;
        const auto it = m_keys.constFind(key);
        if (it != m_keys.cend()) {
            rewritten.append({key, edits.size()});
            edits.append({it->start, it->end, line});
        } else {
            addedKeys.append({key, added.size(), line.size()});
            added += line;
            added += '\n';
        }
    }
    Document doc;
    doc.m_bodyStart = m_bodyStart;
    doc.m_insertAt = m_insertAt;
    doc.m_lastGeneralStart = m_lastGeneralStart;
    doc.m_insertSafe = m_insertSafe;
    qsizetype addedAt = -1; // where the first added line starts within its edit
    const qsizetype addedLines = added.size();
    if (!added.isEmpty()) {
        if (insertAt >= 0) {
            // After a last line that ends the text without a line break.
            const bool breakFirst = insertAt > 0 && !isLineBreak(m_bytes.at(insertAt - 1));
            if (breakFirst)
                added.prepend('\n');
            addedAt = breakFirst ? 1 : 0;
            edits.append({insertAt, insertAt, added});
        } else {
            QByteArray block = "[General]\n" + added;
            addedAt = block.size() - added.size();
            if (m_bytes.size() > m_bodyStart)
                block += '\n';
            edits.append({m_bodyStart, m_bodyStart, block});
        }
    }
    // An insertion goes before a rewritten line that starts at the same place.
    QList<qsizetype> order(edits.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return std::pair(edits[a].from, edits[a].to) < std::pair(edits[b].from, edits[b].to);
    });
    qsizetype growth = 0;
    for (const Edit &edit : std::as_const(edits))
        growth += edit.delta();
    QByteArray &out = doc.m_bytes;
    out.reserve(m_bytes.size() + growth);
    QList<qsizetype> newFrom(edits.size()); // where each edit's text starts in the new text
    QList<qsizetype> shiftAfter;            // total shift once past the nth edit, in order
    QList<qsizetype> ends;                  // the old end of the nth edit, in order
    qsizetype pos = 0;
    for (const qsizetype i : std::as_const(order)) {
        const Edit &edit = edits[i];
        out += QByteArrayView(m_bytes).sliced(pos, edit.from - pos);
        newFrom[i] = out.size();
        out += edit.text;
        pos = edit.to;
        ends.append(edit.to);
        shiftAfter.append(out.size() - pos);
    }
    out += QByteArrayView(m_bytes).sliced(pos);

    // Where an old position that no edit covers moves to.
    auto moved = [&](qsizetype old) {
        const auto past = std::upper_bound(ends.cbegin(), ends.cend(), old);
        return past == ends.cbegin() ? old : old + shiftAfter[past - ends.cbegin() - 1];
    };
    doc.m_keys.reserve(m_keys.size() + addedKeys.size());
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        const qsizetype shift = moved(it->start) - it->start;
        doc.m_keys.insert(it.key(),
                          KeyLine{it->start + shift, it->valueStart + shift, it->end + shift});
    }
    if (m_insertAt >= 0) {
        doc.m_insertAt = moved(m_insertAt);
        doc.m_lastGeneralStart = moved(m_lastGeneralStart);
    }
    auto keyLine = [](qsizetype start, const QByteArray &key, qsizetype lineSize) {
        return KeyLine{start, start + key.size() + 1, start + lineSize};
    };
    for (const auto &[key, index] : std::as_const(rewritten)) {
        const qsizetype start = newFrom[index];
        doc.m_keys.insert(key, keyLine(start, key, edits[index].text.size()));
        if (edits[index].from == m_lastGeneralStart) {
            // The rewritten last line ends cleanly, wherever the old one ended.
            doc.m_lastGeneralStart = start;
            doc.m_insertSafe = true;
        }
    }
    if (!addedKeys.isEmpty()) {
        const qsizetype inserted = edits.size() - 1;
        const qsizetype base = newFrom[inserted] + addedAt;
        for (const auto &[key, offset, size] : std::as_const(addedKeys))
            doc.m_keys.insert(key, keyLine(base + offset, key, size));
        // The added lines end the general section, unless it goes on further down.
        if (insertAt >= 0 || m_insertAt < 0) {
            doc.m_lastGeneralStart = base + std::get<1>(addedKeys.constLast());
            doc.m_insertAt = base + addedLines;
            doc.m_insertSafe = true;
        }
    }
    return doc;
}

bool Document::holds(const QByteArray &text, const Changes &values) {
    const Document written = parse(text);
    return std::all_of(values.cbegin(), values.cend(), [&](const auto &entry) {
        return written.rawValue(entry.first) == QByteArrayView(entry.second);
    });
}

Value decode(QByteArrayView s) {
    Value value;
    QString current;
    bool inQuotes = false;
    bool currentQuoted = false;
    // Spaces before this position were written escaped or quoted and stay.
    qsizetype chopLimit = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    skipSpaces();
    while (i < n) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            if (i == n)
                break;
            const char e = s[i++];
            if (const char plain = simpleEscape(e)) {
                current += QLatin1Char(plain);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t unit = e == 'x' ? 0 : char16_t(e - '0');
                bool digits = e != 'x';
                while (i < n) {
                    const int d = hexDigit(s[i]);
                    if (d < 0 || d >= base)
                        break;
                    unit = char16_t(unit * base + d);
                    digits = true;
                    ++i;
                }
                if (digits)
                    current += QChar(unit);
            } else if (isLineBreak(e)) {
                // A line continuation: nothing is added.
                if (i < n && isLineBreak(s[i]) && s[i] != e)
                    ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
            continue;
        }
        if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingSpaces(current, chopLimit);
            value.isList = true;
            value.items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && s[j] != '\\' && s[j] != '"' && s[j] != ',')
            ++j;
        current += utf8::decode(s.sliced(i, j - i));
        i = j;
    }
    if (!currentQuoted)
        chopTrailingSpaces(current, chopLimit);
    value.items.append(current);
    return value;
}

std::optional<QString> plainText(const QString &item) {
    if (!item.startsWith(u'@'))
        return item;
    if (item.startsWith(QLatin1String("@@")))
        return item.mid(1);
    return std::nullopt;
}

QByteArray encodeText(QStringView text) {
    QByteArray out;
    appendEncodedText(out, text);
    return out;
}

QByteArray encodeList(const QStringList &items) {
    // An empty list is what QSettings writes for a value it reads back as an empty list.
    if (items.isEmpty())
        return QByteArrayLiteral("@Invalid()");
    QByteArray out;
    for (const QString &item : items) {
        if (!out.isEmpty())
            out += ", ";
        appendEncodedText(out, item);
    }
    return out;
}

} // namespace ini
