#include "ini_format.h"

#include "domain/utf8.h"

#include <algorithm>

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

std::optional<Document> Document::parse(QByteArray bytes) {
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
        while (pos < n) {
            const char c = b[pos];
            if (c == '\\') {
                pos += 2;
                // An escaped line break may be a two-byte one.
                if (pos < n && pos - 1 < n && isLineBreak(b[pos - 1]) && isLineBreak(b[pos]) &&
                    b[pos] != b[pos - 1])
                    ++pos;
                continue;
            }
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
        pos = std::min(pos, n);
        qsizetype end = pos;
        // White space before a comment or the line break is not part of the value; a
        // rewritten value leaves it in place.
        while (end > start && (b[end - 1] == ' ' || b[end - 1] == '\t') &&
               !(end - 2 >= start && b[end - 2] == '\\'))
            --end;
        if (b[start] == '[') {
            const qsizetype close = b.indexOf(']', start);
            if (close < 0 || close >= end)
                return std::nullopt;
            const QByteArrayView name =
                trimmedKey(QByteArrayView(b).sliced(start + 1, close - start - 1));
            general = name.compare("general", Qt::CaseInsensitive) == 0;
            if (general)
                lastGeneralLine = end;
            continue;
        }
        if (equals < 0 || !general)
            continue;
        end = std::max(end, equals + 1);
        const QByteArrayView key = trimmedKey(QByteArrayView(b).sliced(start, equals - start));
        doc.m_keys.insert(key.toByteArray(), KeyLine{start, equals + 1, end});
        lastGeneralLine = end;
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

QByteArray Document::render(const QList<std::pair<QByteArray, QByteArray>> &values,
                            qsizetype insertAt) const {
    struct Edit {
        qsizetype from;
        qsizetype to;
        QByteArray text;
    };
    QList<Edit> edits;
    QByteArray added;
    for (const auto &[key, value] : values) {
        const QByteArray line = key + '=' + value;
        const auto it = m_keys.constFind(key);
        if (it != m_keys.cend()) {
            edits.append({it->start, it->end, line});
        } else {
            added += line;
            added += '\n';
        }
    }
    if (!added.isEmpty()) {
        if (insertAt >= 0) {
            // After a last line that ends the text without a line break.
            if (insertAt > 0 && !isLineBreak(m_bytes.at(insertAt - 1)))
                added.prepend('\n');
            edits.append({insertAt, insertAt, added});
        } else {
            QByteArray block = "[General]\n" + added;
            if (m_bytes.size() > m_bodyStart)
                block += '\n';
            edits.append({m_bodyStart, m_bodyStart, block});
        }
    }
    // An insertion goes before a rewritten line that starts at the same place.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        return std::pair(a.from, a.to) < std::pair(b.from, b.to);
    });
    QByteArray out;
    out.reserve(m_bytes.size() + added.size() + 64);
    qsizetype pos = 0;
    for (const Edit &edit : std::as_const(edits)) {
        out += QByteArrayView(m_bytes).sliced(pos, edit.from - pos);
        out += edit.text;
        pos = edit.to;
    }
    out += QByteArrayView(m_bytes).sliced(pos);
    return out;
}

bool Document::holds(const QByteArray &text,
                     const QList<std::pair<QByteArray, QByteArray>> &values) {
    const std::optional<Document> written = parse(text);
    return written && std::all_of(values.cbegin(), values.cend(), [&](const auto &entry) {
               return written->rawValue(entry.first) == QByteArrayView(entry.second);
           });
}

QByteArray Document::with(const QList<std::pair<QByteArray, QByteArray>> &values) const {
    QByteArray text = render(values, m_insertAt);
    // The end of the general section may sit inside an open quote or after a trailing
    // backslash, which would swallow keys added there; a new block at the top cannot be.
    if (m_insertAt >= 0 && !holds(text, values))
        text = render(values, -1);
    return text;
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
