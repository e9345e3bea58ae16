#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

// The text of the preferences file, in the INI dialect that QSettings reads and writes. Only
// the values asked for are decoded, and only as texts: nothing is ever deserialised (QSettings
// would run "@Variant(...)" values of every key through QDataStream). Rewriting keys changes
// their own lines and nothing else, so other keys, comments and bytes that are not valid
// UTF-8 stay exactly as they were.
namespace ini {

// Where a key of the general section stands in the text.
struct KeyLine {
    qsizetype start = 0;      // first byte of the key
    qsizetype valueStart = 0; // first byte after '='
    qsizetype end = 0;        // end of the value: a line break or a ';' comment
};

using Changes = QList<std::pair<QByteArray, QByteArray>>;

class Document final {
public:
    Document() = default;

    // Splits bytes into lines as QSettings does: a quoted part may run over line breaks, a
    // backslash escapes the next character, ';' starts a comment. Keys before any section
    // and under "[General]" (any case) form the general section. Like QSettings, a section
    // header without its closing ']' names the section by the rest of its line; no text is
    // refused, and what does not parse as a key stays in the bytes untouched.
    [[nodiscard]] static Document parse(QByteArray bytes);

    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }
    // The keys of the general section, in no particular order.
    [[nodiscard]] QList<QByteArray> keys() const { return m_keys.keys(); }
    // The raw value text of the key's last line in the general section (the one QSettings
    // reads); none when the key is absent.
    [[nodiscard]] std::optional<QByteArrayView> rawValue(QByteArrayView key) const;

    // The document with each key set to its raw value: the key's last line is rewritten in
    // place (a comment after it on the same line stays), a new key joins the general section.
    // Keys must be plain names and values encoded with encodeText or encodeList. Costs one
    // copy of the text and one pass over the key positions: nothing is parsed again.
    [[nodiscard]] Document with(const Changes &values) const;

    // Whether text reads back with each key holding its raw value.
    [[nodiscard]] static bool holds(const QByteArray &text, const Changes &values);

private:
    QByteArray m_bytes;
    QHash<QByteArray, KeyLine> m_keys;
    qsizetype m_bodyStart = 0; // after a byte order mark
    // Where new keys go: after the last line of the general section; -1 when the text has
    // no general section yet.
    qsizetype m_insertAt = -1;
    // Where that last line starts, and whether it ends where a new line can follow: not
    // inside an open quote or after a backslash at the end of the text.
    qsizetype m_lastGeneralStart = -1;
    bool m_insertSafe = true;
};

// A value as QSettings' INI format stores it: one text, or a list of texts when an unquoted
// comma separates elements. Quotes, escapes and spaces around elements are resolved; text
// that is not valid UTF-8 reads as U+FFFD, a byte order mark is kept as U+FEFF.
struct Value {
    bool isList = false;
    QStringList items; // exactly one for a text
};
[[nodiscard]] Value decode(QByteArrayView raw);

// An element read as a plain text: "@@..." stands for "@...", and other texts starting with
// '@' are typed values ("@Variant(...)", "@Invalid()") that read as none.
[[nodiscard]] std::optional<QString> plainText(const QString &item);

// Encodings that QSettings reads back as the same text or list of texts.
[[nodiscard]] QByteArray encodeText(QStringView text);
[[nodiscard]] QByteArray encodeList(const QStringList &items);

} // namespace ini
