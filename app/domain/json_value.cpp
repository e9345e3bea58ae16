/*
 * Turns JSON text into a tree of Value objects, reads checked fields out of that tree and writes
 * strings back as JSON. parse() runs a recursive descent Parser over the bytes; it stops at the
 * first fault, whose position becomes a line and column only then. The read functions look a
 * member up with find(), check its type and report a fault as a message naming the key. Integers
 * keep a separate path throughout, so that the way a number was written survives parsing.
 * appendString() and parseDecimal() work on their own, without a Value.
 */
#include "json_value.h"

#include "utf8.h"

#include <charconv>
#include <limits>

namespace json {

Value Value::boolean(bool b) {
    Value v;
    v.m_type = Type::Bool;
    v.m_bool = b;
    return v;
}

Value Value::integer(qint64 i) {
    Value v;
    v.m_type = Type::Number;
    v.m_fitsInteger = true;
    v.m_integerLexeme = true;
    v.m_integer = i;
    return v;
}

Value Value::number(double d, bool integerLexeme) {
    Value v;
    v.m_type = Type::Number;
    v.m_integerLexeme = integerLexeme;
    v.m_double = d;
    return v;
}

Value Value::string(QString s) {
    Value v;
    v.m_type = Type::String;
    v.m_string = std::move(s);
    return v;
}

Value Value::array(std::vector<Value> items) {
    Value v;
    v.m_type = Type::Array;
    v.m_items = std::move(items);
    return v;
}

Value Value::object(std::vector<Member> members) {
    Value v;
    v.m_type = Type::Object;
    v.m_members = std::move(members);
    return v;
}

const Value *Value::find(QLatin1StringView key) const {
    // Walking backwards makes the first hit the last one written: {"a":1,"a":2} gives 2. A value
    // that is not an object has no members and so gives nullptr.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        if (it->key == key)
            return &it->value;
    }
    return nullptr;
}

QString ParseError::toString() const {
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

namespace {

// Each parse method starts with m_pos on the first byte of its construct and, on success, leaves
// it just past the last. A failure is recorded once by failAt() and passed up as false without
// further parsing, so the recorded position is that of the first fault. The item and member stacks
// are not cleared after a failure, so an instance serves one run.
class Parser final {
public:
    explicit Parser(QByteArrayView text)
        : m_begin(reinterpret_cast<const uchar *>(text.data())), m_pos(m_begin),
          m_end(m_begin + text.size()) {}

    std::optional<Value> run(ParseError *error) {
        // The length test comes first so that a text shorter than three bytes is not read past its
        // end. A mark is skipped only here, at the very start, and error offsets still count its
        // bytes.
        if (m_end - m_pos >= 3 && m_pos[0] == 0xEF && m_pos[1] == 0xBB && m_pos[2] == 0xBF)
            m_pos += 3;
        skipSpace();
        Value v;
        bool ok = parseValue(v, 0);
        if (ok) {
            skipSpace();
            if (m_pos != m_end)
                ok = fail("unexpected content after the JSON value");
        }
        if (ok)
            return v;
        if (error) {
            error->offset = m_errorPos - m_begin;
            error->line = 1;
            error->column = 1;
            // Lines are counted only after a failure, which spares the normal path the work. UTF-8
            // continuation bytes do not advance the column, so a two-byte letter moves it by one.
            for (const uchar *p = m_begin; p < m_errorPos; ++p) {
                if (*p == '\n') {
                    ++error->line;
                    error->column = 1;
                } else if ((*p & 0xC0) != 0x80) {
                    ++error->column;
                }
            }
            error->message = m_errorMessage;
        }
        return std::nullopt;
    }

private:
    bool fail(const char *message) { return failAt(m_pos, message); }
    bool failAt(const uchar *at, const char *message) {
        m_errorPos = at;
        m_errorMessage = QString::fromLatin1(message);
        return false;
    }

    void skipSpace() {
        while (m_pos < m_end &&
               (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }

    // Compares only the word itself. In "nullx" the null matches and the x is left for the caller,
    // which rejects it as unexpected content or as a missing separator. The length test keeps
    // memcmp inside the text.
    bool literal(const char *word, qsizetype length) {
        if (m_end - m_pos < length || memcmp(m_pos, word, size_t(length)) != 0)
            return fail("invalid literal");
        m_pos += length;
        return true;
    }

    bool parseValue(Value &out, int depth) {
        if (m_pos == m_end)
            return fail("unexpected end of text");
        // depth is the number of containers already open, so the outermost array or object gets 1.
        // Scalars do not count towards the limit.
        switch (*m_pos) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            QString s;
            if (!parseString(s))
                return false;
            out = Value::string(std::move(s));
            return true;
        }
        case 't':
            out = Value::boolean(true);
            return literal("true", 4);
        case 'f':
            out = Value::boolean(false);
            return literal("false", 5);
        case 'n':
            out = Value();
            return literal("null", 4);
        default:
            if (*m_pos == '-' || (*m_pos >= '0' && *m_pos <= '9'))
                return parseNumber(out);
            return fail("unexpected character");
        }
    }

    bool parseArray(Value &out, int depth) {
        // Arrays and objects recurse through parseValue(), so this limit bounds the use of the
        // call stack. 256 levels pass and the 257th fails at its opening bracket.
        if (depth > maxDepth)
            return fail("nesting too deep");
        ++m_pos; // [
        // Items gather on a stack shared by all arrays, so each array allocates once, at its
        // final size.
        const std::size_t base = m_items.size();
        // Takes the items above base and cuts the stack back to base. For [1,[2,3]] the inner
        // array starts with base 1 and ends with 1, 2, 3 on the stack; it takes 2 and 3, leaves 1,
        // and the outer loop then pushes the finished inner array.
        auto finish = [&] {
            std::vector<Value> items(std::make_move_iterator(m_items.begin() + qsizetype(base)),
                                     std::make_move_iterator(m_items.end()));
            m_items.resize(base);
            out = Value::array(std::move(items));
        };
        skipSpace();
        // The empty array is settled before the loop, so inside the loop a value must follow each
        // comma: [1,] fails at the closing bracket.
        if (m_pos < m_end && *m_pos == ']') {
            ++m_pos;
            finish();
            return true;
        }
        for (;;) {
            skipSpace();
            Value item;
            if (!parseValue(item, depth))
                return false;
            m_items.push_back(std::move(item));
            skipSpace();
            if (m_pos == m_end)
                return fail("unexpected end of text in an array");
            if (*m_pos == ',') {
                ++m_pos;
                continue;
            }
            if (*m_pos == ']') {
                ++m_pos;
                finish();
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool parseObject(Value &out, int depth) {
        if (depth > maxDepth)
            return fail("nesting too deep");
        ++m_pos; // {
        const std::size_t base = m_members.size();
        // Works as in parseArray(), on the member stack: only the members above base belong to
        // this object, the ones below to the objects around it.
        auto finish = [&] {
            std::vector<Member> members(
                std::make_move_iterator(m_members.begin() + qsizetype(base)),
                std::make_move_iterator(m_members.end()));
            m_members.resize(base);
            out = Value::object(std::move(members));
        };
        skipSpace();
        if (m_pos < m_end && *m_pos == '}') {
            ++m_pos;
            finish();
            return true;
        }
        for (;;) {
            skipSpace();
            // Reached at the start and after each comma, so {"a":1,} fails here because a brace is
            // no key.
            if (m_pos == m_end || *m_pos != '"')
                return fail("expected a string key");
            Member member;
            if (!parseKey(member.key))
                return false;
            skipSpace();
            if (m_pos == m_end || *m_pos != ':')
                return fail("expected ':'");
            ++m_pos;
            skipSpace();
            if (!parseValue(member.value, depth))
                return false;
            // The member is built in a local and pushed when complete. Nested objects push onto
            // the same stack while the value is parsed, which may reallocate it and would leave a
            // reference into it dangling. Duplicate keys are all kept; find() settles which one
            // counts.
            m_members.push_back(std::move(member));
            skipSpace();
            if (m_pos == m_end)
                return fail("unexpected end of text in an object");
            if (*m_pos == ',') {
                ++m_pos;
                continue;
            }
            if (*m_pos == '}') {
                ++m_pos;
                finish();
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    static bool isDigit(uchar c) { return c >= '0' && c <= '9'; }

    // Checks the JSON grammar by hand before converting, because std::from_chars is more lenient:
    // it would take 01 or 1. as numbers. The scan also notes whether a fraction or exponent was
    // seen.
    bool parseNumber(Value &out) {
        const uchar *start = m_pos;
        if (*m_pos == '-')
            ++m_pos;
        if (m_pos == m_end || !isDigit(*m_pos))
            return fail("invalid number");
        // A leading zero must stand alone before the fraction or exponent: 0, -0 and 0.5 pass, 01
        // is reported at the start of the number.
        if (*m_pos == '0') {
            ++m_pos;
            if (m_pos < m_end && isDigit(*m_pos))
                return failAt(start, "leading zeros are not allowed");
        } else {
            while (m_pos < m_end && isDigit(*m_pos))
                ++m_pos;
        }
        bool integerLexeme = true;
        if (m_pos < m_end && *m_pos == '.') {
            integerLexeme = false;
            ++m_pos;
            if (m_pos == m_end || !isDigit(*m_pos))
                return fail("invalid number");
            while (m_pos < m_end && isDigit(*m_pos))
                ++m_pos;
        }
        if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
            integerLexeme = false;
            ++m_pos;
            if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-'))
                ++m_pos;
            if (m_pos == m_end || !isDigit(*m_pos))
                return fail("invalid number");
            while (m_pos < m_end && isDigit(*m_pos))
                ++m_pos;
        }
        const char *first = reinterpret_cast<const char *>(start);
        const char *last = reinterpret_cast<const char *>(m_pos);
        // 12 becomes an integer here. 9223372036854775808 does not fit, so it falls through to the
        // double conversion with integerLexeme still true, which lets readInteger() tell a range
        // fault from a wrong type.
        if (integerLexeme) {
            qint64 i = 0;
            const auto [ptr, ec] = std::from_chars(first, last, i);
            if (ec == std::errc() && ptr == last) {
                out = Value::integer(i);
                return true;
            }
        }
        double d = 0;
        const auto [ptr, ec] = std::from_chars(first, last, d);
        if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return failAt(start, "invalid number");
        if (ec == std::errc::result_out_of_range)
            d = (*start == '-' ? -1 : 1) * std::numeric_limits<double>::infinity();
        out = Value::number(d, integerLexeme);
        return true;
    }

    static int hexValue(uchar c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0.
    qsizetype utf8Length(const uchar *p) const {
        const qsizetype left = m_end - p;
        const uchar c = p[0];
        // The bounds test comes before the read, so a sequence cut off by the end of the text
        // gives 0 and not a read past it. The defaults are the full range of a continuation byte;
        // some lead bytes narrow the second one.
        auto cont = [&](qsizetype i, uchar lo = 0x80, uchar hi = 0xBF) {
            return i < left && p[i] >= lo && p[i] <= hi;
        };
        // C0 and C1 are left out because they could only encode ASCII in two bytes, an overlong
        // form.
        if (c >= 0xC2 && c <= 0xDF)
            return cont(1) ? 2 : 0;
        // A second byte below A0 would encode something under U+0800, which fits in two bytes.
        if (c == 0xE0)
            return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            return cont(1) && cont(2) ? 3 : 0;
        if (c == 0xED) // no encoded surrogates
            return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        // A second byte below 90 would be overlong here, encoding something under U+10000.
        if (c == 0xF0)
            return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3)
            return cont(1) && cont(2) && cont(3) ? 4 : 0;
        // Stopping the second byte at 8F keeps the result at or below U+10FFFF.
        if (c == 0xF4)
            return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        // Stray continuation bytes, C0, C1 and F5 to FF end up here.
        return 0;
    }

    // Object keys repeat in every record: a plain ASCII key seen before shares its QString
    // instead of allocating another.
    bool parseKey(QString &out) {
        // Looks ahead with p and leaves m_pos on the opening quote, so that a key with an escape,
        // a non-ASCII character or a fault can be handed whole to parseString().
        const uchar *start = m_pos + 1;
        const uchar *p = start;
        while (p < m_end && *p != '"' && *p != '\\' && *p >= 0x20 && *p < 0x80)
            ++p;
        if (p == m_end || *p != '"')
            return parseString(out);
        const QByteArrayView bytes(start, p - start);
        m_pos = p + 1;
        // The search is linear over at most 64 entries. Once the table is full, a new key still
        // parses but gets a string of its own each time.
        for (const auto &[key, text] : m_keys) {
            if (key == bytes) {
                out = text;
                return true;
            }
        }
        out = QString::fromLatin1(bytes);
        if (m_keys.size() < 64)
            m_keys.emplace_back(bytes.toByteArray(), out);
        return true;
    }

    bool parseString(QString &out) {
        ++m_pos; // opening quote
        // run is the first byte not yet converted. Both loops check the bytes from there to m_pos
        // before they are decoded.
        const uchar *run = m_pos;
        bool ascii = true;
        // Fast path: no escapes; the run is converted in one go.
        while (m_pos < m_end) {
            const uchar c = *m_pos;
            if (c == '"') {
                const auto *chars = reinterpret_cast<const char *>(run);
                // Bytes below 0x80 mean the same in Latin-1 and UTF-8, so pure ASCII can skip the
                // UTF-8 decoder.
                out = ascii ? QString::fromLatin1(chars, m_pos - run)
                            : utf8::decode(QByteArrayView(chars, m_pos - run));
                ++m_pos;
                return true;
            }
            // Leaves m_pos on the backslash. The test after the loop tells this exit from running
            // out of text.
            if (c == '\\')
                break;
            if (c < 0x20)
                return fail("control character in a string");
            if (c < 0x80) {
                ++m_pos;
            } else {
                const qsizetype n = utf8Length(m_pos);
                if (n == 0)
                    return fail("invalid UTF-8");
                ascii = false;
                m_pos += n;
            }
        }
        if (m_pos == m_end)
            return fail("unterminated string");

        // Slow path: escapes present.
        // A byte order mark inside the text is a character like any other: U+FEFF stays.
        out = utf8::decode(QByteArrayView(run, m_pos - run));
        // m_pos is still on the backslash, so the run is empty and the first pass of the loop
        // below handles that escape.
        run = m_pos;
        // Appends the plain bytes gathered since the last escape. It does not move run, so whoever
        // goes on after a flush has to reset it.
        auto flush = [&] {
            if (m_pos > run)
                out += utf8::decode(QByteArrayView(run, m_pos - run));
        };
        while (m_pos < m_end) {
            const uchar c = *m_pos;
            if (c == '"') {
                flush();
                ++m_pos;
                return true;
            }
            if (c == '\\') {
                flush();
                if (m_end - m_pos < 2)
                    return fail("unterminated string");
                const uchar e = m_pos[1];
                // From here m_pos is past the escape letter, and m_pos - 2 in the error cases
                // points back at the backslash.
                m_pos += 2;
                switch (e) {
                case '"':
                    out += u'"';
                    break;
                case '\\':
                    out += u'\\';
                    break;
                case '/':
                    out += u'/';
                    break;
                case 'b':
                    out += u'\b';
                    break;
                case 'f':
                    out += u'\f';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'u': {
                    if (m_end - m_pos < 4)
                        return failAt(m_pos - 2, "invalid \\u escape");
                    // Four hex digits build one code unit: for 00e9 code goes 0, 0, 14 and then 14
                    // * 16 + 9 = 233.
                    int code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int h = hexValue(m_pos[i]);
                        if (h < 0)
                            return failAt(m_pos - 2, "invalid \\u escape");
                        code = code * 16 + h;
                    }
                    m_pos += 4;
                    // Surrogate halves are kept as UTF-16 code units; a pair written as two
                    // escapes joins up on its own.
                    out += QChar(char16_t(code));
                    break;
                }
                default:
                    return failAt(m_pos - 2, "invalid escape");
                }
                // Starts the next run behind the escape; otherwise the next flush would add the
                // raw escape to the text as well.
                run = m_pos;
                continue;
            }
            if (c < 0x20)
                return fail("control character in a string");
            if (c < 0x80) {
                ++m_pos;
            } else {
                const qsizetype n = utf8Length(m_pos);
                if (n == 0)
                    return fail("invalid UTF-8");
                m_pos += n;
            }
        }
        return fail("unterminated string");
    }

    const uchar *m_begin;
    const uchar *m_pos;
    const uchar *m_end;
    const uchar *m_errorPos = nullptr;
    QString m_errorMessage;
    std::vector<Value> m_items;    // open arrays' items, innermost last
    std::vector<Member> m_members; // open objects' members, innermost last
    // Raw key bytes with their decoded string, filled and searched by parseKey().
    std::vector<std::pair<QByteArray, QString>> m_keys;
};

QString quoted(QLatin1StringView key) {
    return u'"' + QString(key) + u'"';
}

} // namespace

// A new Parser for each call means that no stack or key table carries over. error is written only
// on failure.
std::optional<Value> parse(QByteArrayView utf8, ParseError *error) {
    return Parser(utf8).run(error);
}

void appendString(QByteArray &out, QStringView s) {
    static constexpr char hex[] = "0123456789abcdef";
    auto escapeUnit = [&](char16_t u) {
        out += "\\u";
        out += hex[(u >> 12) & 0xF];
        out += hex[(u >> 8) & 0xF];
        out += hex[(u >> 4) & 0xF];
        out += hex[u & 0xF];
    };
    // The unescaped length plus two quotes is only a lower bound; escapes and non-ASCII characters
    // make the buffer grow further.
    out.reserve(out.size() + s.size() + 2);
    out += '"';
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20)
                    escapeUnit(u);
                else
                    out += char(u);
            }
            continue;
        }
        char32_t code = u;
        // A high half followed by a low half is one character: D83D DE00 becomes U+1F600. The
        // bounds test keeps a high half at the end of s from reading past it, and the extra step
        // of i skips the low half.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            code = QChar::surrogateToUcs4(u, s[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            escapeUnit(u);
            continue;
        }
        utf8::append(out, code);
    }
    out += '"';
}

namespace {

// A required member: missing and null are both faults.
const Value *required(const Value &object, QLatin1StringView key, QString &error) {
    // find() gives nullptr for a value that is not an object, so such a value is reported as a
    // missing member.
    const Value *v = object.find(key);
    if (!v) {
        error = quoted(key) + QLatin1String(" is missing");
        return nullptr;
    }
    if (v->isNull()) {
        error = quoted(key) + QLatin1String(" must not be null");
        return nullptr;
    }
    return v;
}

} // namespace

bool readInteger(const Value &object, QLatin1StringView key, qint64 &out, QString &error) {
    const Value *v = required(object, key, error);
    if (!v)
        return false;
    // This test must come before the general one, which would also catch the case:
    // 9223372036854775808 is reported as out of range, 3.0 as not an integer. out changes only on
    // success.
    if (v->isIntegerLexeme() && !v->isInteger()) {
        error = quoted(key) + QLatin1String(" is outside the 64-bit integer range");
        return false;
    }
    if (!v->isInteger()) {
        error = quoted(key) + QLatin1String(" must be an integer");
        return false;
    }
    out = v->toInteger();
    return true;
}

bool readString(const Value &object, QLatin1StringView key, QString &out, QString &error) {
    const Value *v = required(object, key, error);
    if (!v)
        return false;
    if (!v->isString()) {
        error = quoted(key) + QLatin1String(" must be a string");
        return false;
    }
    out = v->toString();
    return true;
}

bool readOptionalString(const Value &object, QLatin1StringView key, std::optional<QString> &out,
                        QString &error) {
    const Value *v = object.find(key);
    // Clears out so that a value left from an earlier record does not survive an absent member. On
    // a wrong type out keeps what it had.
    if (!v || v->isNull()) {
        out.reset();
        return true;
    }
    if (!v->isString()) {
        error = quoted(key) + QLatin1String(" must be a string or null");
        return false;
    }
    out = v->toString();
    return true;
}

bool readStringList(const Value &object, QLatin1StringView key, QStringList &out, QString &error,
                    bool acceptSingleString) {
    const Value *v = required(object, key, error);
    if (!v)
        return false;
    if (acceptSingleString && v->isString()) {
        out = QStringList{v->toString()};
        return true;
    }
    if (!v->isArray()) {
        error = quoted(key) + (acceptSingleString
                                   ? QLatin1String(" must be a string or an array of strings")
                                   : QLatin1String(" must be an array of strings"));
        return false;
    }
    // Collected in a local list, so out stays as it was when an element is faulty.
    QStringList list;
    list.reserve(qsizetype(v->items().size()));
    for (const Value &item : v->items()) {
        if (!item.isString()) {
            // The size of the list so far is the zero-based index of the faulty item: ["a", 3]
            // reports element 1.
            error = quoted(key) + QStringLiteral(" element %1 must be a string").arg(list.size());
            return false;
        }
        list.append(item.toString());
    }
    out = std::move(list);
    return true;
}

std::optional<qint64> parseDecimal(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Catches both an empty text and a lone sign. Leading zeros are accepted, unlike in JSON
    // numbers: 007 gives 7.
    if (i == text.size())
        return std::nullopt;
    // Accumulate towards the negative side so that the qint64 minimum parses too.
    qint64 value = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds
        // towards zero, which gives the exact limit: with value at -922337203685477580, a digit of
        // 8 reaches the minimum and passes, while 9 makes the limit -922337203685477579 and is
        // refused.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so negating it would overflow:
        // 9223372036854775808 is refused, but with a minus sign it parses.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace json
