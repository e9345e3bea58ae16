#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <type_traits>

// Character classes of ECMAScript regular expressions without the Unicode flag, on UTF-16 code
// units, shared by the hand-written matchers of the text rules. Case-insensitive matching in
// that dialect folds ASCII letters only: no non-ASCII character ever matches an ASCII letter.
namespace textscan {

// \w and the two sides of \b: [A-Za-z0-9_].
[[nodiscard]] constexpr bool isWordChar(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

[[nodiscard]] constexpr bool isDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

// \s: WhiteSpace and LineTerminator, with every Zs character.
[[nodiscard]] constexpr bool isSpace(char16_t c) noexcept {
    if (c < 0x80)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

[[nodiscard]] constexpr char16_t asciiLower(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// True when `text` is `lowerWord` (lower-case ASCII) up to ASCII case.
[[nodiscard]] inline bool equalsCaseless(QStringView text, QLatin1StringView lowerWord) noexcept {
    if (text.size() != lowerWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (asciiLower(text[i].unicode()) != char16_t(uchar(lowerWord[i].toLatin1())))
            return false;
    }
    return true;
}

// Calls f(begin, end) for every maximal run of word characters in `text`, left to right; an f
// that returns bool stops the scan by returning false. A pattern "\bword\b" whose word is all
// letters matches exactly such a run.
template <class F> void forEachWordRun(QStringView text, F &&f) {
    const char16_t *d = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordChar(d[i])) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        while (i < n && isWordChar(d[i]))
            ++i;
        if constexpr (std::is_same_v<std::invoke_result_t<F &, qsizetype, qsizetype>, bool>) {
            if (!f(begin, i))
                return;
        } else {
            f(begin, i);
        }
    }
}

} // namespace textscan
