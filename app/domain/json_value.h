#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

// A small strict JSON reader and writer. QJsonDocument cannot serve the catalog and the
// stored user data: it reads 3.0 and 1e2 as integers, and QJsonObject sorts its keys, while
// the catalog format tells integers apart by how they are written and stored notes keep
// their order.
namespace json {

struct Member;

class Value final {
public:
    enum class Type : quint8 { Null, Bool, Number, String, Array, Object };

    Value() = default;
    static Value boolean(bool b);
    static Value integer(qint64 i);
    // A number written with fraction or exponent, or an integer outside the qint64 range
    // (integerLexeme tells which).
    static Value number(double d, bool integerLexeme);
    static Value string(QString s);
    static Value array(std::vector<Value> items);
    static Value object(std::vector<Member> members);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] bool isNull() const { return m_type == Type::Null; }
    [[nodiscard]] bool isBool() const { return m_type == Type::Bool; }
    [[nodiscard]] bool isNumber() const { return m_type == Type::Number; }
    [[nodiscard]] bool isString() const { return m_type == Type::String; }
    [[nodiscard]] bool isArray() const { return m_type == Type::Array; }
    [[nodiscard]] bool isObject() const { return m_type == Type::Object; }
    // Written without fraction or exponent and within the qint64 range.
    [[nodiscard]] bool isInteger() const { return m_type == Type::Number && m_fitsInteger; }
    // Written without fraction or exponent, whatever its size.
    [[nodiscard]] bool isIntegerLexeme() const { return m_type == Type::Number && m_integerLexeme; }

    [[nodiscard]] bool toBool() const { return m_bool; }
    [[nodiscard]] qint64 toInteger() const { return m_fitsInteger ? m_integer : 0; }
    [[nodiscard]] double toDouble() const { return m_fitsInteger ? double(m_integer) : m_double; }
    [[nodiscard]] const QString &toString() const { return m_string; }
    [[nodiscard]] const std::vector<Value> &items() const { return m_items; }
    [[nodiscard]] const std::vector<Member> &members() const { return m_members; }

    // The value of the last member named key (a later duplicate wins), or nullptr.
    [[nodiscard]] const Value *find(QLatin1StringView key) const;

private:
    Type m_type = Type::Null;
    bool m_bool = false;
    bool m_fitsInteger = false;
    bool m_integerLexeme = false;
    union {
        qint64 m_integer = 0; // when m_fitsInteger
        double m_double;
    };
    QString m_string;
    std::vector<Value> m_items;
    std::vector<Member> m_members;
};

struct Member {
    QString key;
    Value value;
};

struct ParseError {
    qsizetype offset = 0;
    int line = 1;   // 1-based
    int column = 1; // 1-based, in bytes
    QString message;

    // "line 3, column 7: expected ',' or ']'"
    [[nodiscard]] QString toString() const;
};

// Parses one JSON text (RFC 8259, UTF-8, an optional byte order mark) with nothing but white
// space after it. Invalid UTF-8, control characters in strings, nesting deeper than
// maxDepth and trailing content are errors.
[[nodiscard]] std::optional<Value> parse(QByteArrayView utf8, ParseError *error = nullptr);

inline constexpr int maxDepth = 256;

// Appends s as a quoted JSON string in UTF-8. A lone surrogate is written as a \u escape so
// that the text stays valid UTF-8 and reads back unchanged.
void appendString(QByteArray &out, QStringView s);

// Record field readers. Each returns false and sets error to a message naming the key, such
// as "\"id\" must be an integer", when the member breaks its rule.
bool readInteger(const Value &object, QLatin1StringView key, qint64 &out, QString &error);
bool readString(const Value &object, QLatin1StringView key, QString &out, QString &error);
// Absent or null gives std::nullopt.
bool readOptionalString(const Value &object, QLatin1StringView key, std::optional<QString> &out,
                        QString &error);
// An array of strings; with acceptSingleString a lone string counts as a list of one.
bool readStringList(const Value &object, QLatin1StringView key, QStringList &out, QString &error,
                    bool acceptSingleString = false);

// Parses a decimal integer with an optional sign, nothing else (no spaces, no prefix), within
// the qint64 range.
[[nodiscard]] std::optional<qint64> parseDecimal(QStringView text);

} // namespace json
