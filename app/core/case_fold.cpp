/*
 * Folds text so that strings differing only in case become equal, working one code point at a
 * time. foldCase joins a surrogate pair into its code point, asks expansionOf for a mapping to
 * several characters, and only when there is none takes Qt's single-character folding. The table
 * has to be asked first, because Qt's folding yields one character and would leave ß unexpanded.
 * The result can be longer than the input, so positions in one don't carry over to the other.
 */
#include "case_fold.h"

#include <algorithm>
#include <iterator>

namespace {

struct Expansion {
    char16_t code;
    // Null-terminated, which is how foldCase finds the length; a mapping containing U+0000 would
    // be cut short.
    const char16_t *folded;
};

// The F (full, one-to-many) mappings of Unicode 14's CaseFolding.txt, sorted by code point;
// every other character folds through QChar::toCaseFolded (the C and S mappings, which
// agree wherever no F mapping exists).
constexpr Expansion expansions[] = {
    {0x00DF, u"\x0073\x0073"},
    {0x0130, u"\x0069\x0307"},
    {0x0149, u"\x02bc\x006e"},
    {0x01F0, u"\x006a\x030c"},
    {0x0390, u"\x03b9\x0308\x0301"},
    {0x03B0, u"\x03c5\x0308\x0301"},
    {0x0587, u"\x0565\x0582"},
    {0x1E96, u"\x0068\x0331"},
    {0x1E97, u"\x0074\x0308"},
    {0x1E98, u"\x0077\x030a"},
    {0x1E99, u"\x0079\x030a"},
    {0x1E9A, u"\x0061\x02be"},
    {0x1E9E, u"\x0073\x0073"},
    {0x1F50, u"\x03c5\x0313"},
    {0x1F52, u"\x03c5\x0313\x0300"},
    {0x1F54, u"\x03c5\x0313\x0301"},
    {0x1F56, u"\x03c5\x0313\x0342"},
    {0x1F80, u"\x1f00\x03b9"},
    {0x1F81, u"\x1f01\x03b9"},
    {0x1F82, u"\x1f02\x03b9"},
    {0x1F83, u"\x1f03\x03b9"},
    {0x1F84, u"\x1f04\x03b9"},
    {0x1F85, u"\x1f05\x03b9"},
    {0x1F86, u"\x1f06\x03b9"},
    {0x1F87, u"\x1f07\x03b9"},
    {0x1F88, u"\x1f00\x03b9"},
    {0x1F89, u"\x1f01\x03b9"},
    {0x1F8A, u"\x1f02\x03b9"},
    {0x1F8B, u"\x1f03\x03b9"},
    {0x1F8C, u"\x1f04\x03b9"},
    {0x1F8D, u"\x1f05\x03b9"},
    {0x1F8E, u"\x1f06\x03b9"},
    {0x1F8F, u"\x1f07\x03b9"},
    {0x1F90, u"\x1f20\x03b9"},
    {0x1F91, u"\x1f21\x03b9"},
    {0x1F92, u"\x1f22\x03b9"},
    {0x1F93, u"\x1f23\x03b9"},
    {0x1F94, u"\x1f24\x03b9"},
    {0x1F95, u"\x1f25\x03b9"},
    {0x1F96, u"\x1f26\x03b9"},
    {0x1F97, u"\x1f27\x03b9"},
    {0x1F98, u"\x1f20\x03b9"},
    {0x1F99, u"\x1f21\x03b9"},
    {0x1F9A, u"\x1f22\x03b9"},
    {0x1F9B, u"\x1f23\x03b9"},
    {0x1F9C, u"\x1f24\x03b9"},
    {0x1F9D, u"\x1f25\x03b9"},
    {0x1F9E, u"\x1f26\x03b9"},
    {0x1F9F, u"\x1f27\x03b9"},
    {0x1FA0, u"\x1f60\x03b9"},
    {0x1FA1, u"\x1f61\x03b9"},
    {0x1FA2, u"\x1f62\x03b9"},
    {0x1FA3, u"\x1f63\x03b9"},
    {0x1FA4, u"\x1f64\x03b9"},
    {0x1FA5, u"\x1f65\x03b9"},
    {0x1FA6, u"\x1f66\x03b9"},
    {0x1FA7, u"\x1f67\x03b9"},
    {0x1FA8, u"\x1f60\x03b9"},
    {0x1FA9, u"\x1f61\x03b9"},
    {0x1FAA, u"\x1f62\x03b9"},
    {0x1FAB, u"\x1f63\x03b9"},
    {0x1FAC, u"\x1f64\x03b9"},
    {0x1FAD, u"\x1f65\x03b9"},
    {0x1FAE, u"\x1f66\x03b9"},
    {0x1FAF, u"\x1f67\x03b9"},
    {0x1FB2, u"\x1f70\x03b9"},
    {0x1FB3, u"\x03b1\x03b9"},
    {0x1FB4, u"\x03ac\x03b9"},
    {0x1FB6, u"\x03b1\x0342"},
    {0x1FB7, u"\x03b1\x0342\x03b9"},
    {0x1FBC, u"\x03b1\x03b9"},
    {0x1FC2, u"\x1f74\x03b9"},
    {0x1FC3, u"\x03b7\x03b9"},
    {0x1FC4, u"\x03ae\x03b9"},
    {0x1FC6, u"\x03b7\x0342"},
    {0x1FC7, u"\x03b7\x0342\x03b9"},
    {0x1FCC, u"\x03b7\x03b9"},
    {0x1FD2, u"\x03b9\x0308\x0300"},
    {0x1FD3, u"\x03b9\x0308\x0301"},
    {0x1FD6, u"\x03b9\x0342"},
    {0x1FD7, u"\x03b9\x0308\x0342"},
    {0x1FE2, u"\x03c5\x0308\x0300"},
    {0x1FE3, u"\x03c5\x0308\x0301"},
    {0x1FE4, u"\x03c1\x0313"},
    {0x1FE6, u"\x03c5\x0342"},
    {0x1FE7, u"\x03c5\x0308\x0342"},
    {0x1FF2, u"\x1f7c\x03b9"},
    {0x1FF3, u"\x03c9\x03b9"},
    {0x1FF4, u"\x03ce\x03b9"},
    {0x1FF6, u"\x03c9\x0342"},
    {0x1FF7, u"\x03c9\x0342\x03b9"},
    {0x1FFC, u"\x03c9\x03b9"},
    {0xFB00, u"\x0066\x0066"},
    {0xFB01, u"\x0066\x0069"},
    {0xFB02, u"\x0066\x006c"},
    {0xFB03, u"\x0066\x0066\x0069"},
    {0xFB04, u"\x0066\x0066\x006c"},
    {0xFB05, u"\x0073\x0074"},
    {0xFB06, u"\x0073\x0074"},
    {0xFB13, u"\x0574\x0576"},
    {0xFB14, u"\x0574\x0565"},
    {0xFB15, u"\x0574\x056b"},
    {0xFB16, u"\x057e\x0576"},
    {0xFB17, u"\x0574\x056d"},
};

// Binary search over the table, returning null when the character has no expansion. A new entry
// must go in code point order, or lookups can miss it and its neighbours.
const char16_t *expansionOf(char32_t code) {
    // The table's keys are 16 bits wide, so nothing beyond U+FFFF can match.
    if (code > 0xFFFF)
        return nullptr;
    const auto it = std::lower_bound(std::begin(expansions), std::end(expansions), code,
                                     [](const Expansion &e, char32_t c) { return e.code < c; });
    // lower_bound stops at the first entry not below the code: 0x00E0 lands on 0x0130, so equality
    // still has to be checked.
    return it != std::end(expansions) && it->code == code ? it->folded : nullptr;
}

} // namespace

QString foldCase(QStringView text) {
    QString out;
    // A first estimate only: U+FB03 grows from one unit to three, and the string then reallocates
    // as needed.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // The bounds check comes before the look at the next unit. An unpaired surrogate is left
        // as a code of its own and is copied through unchanged; for a pair, the extra ++i consumes
        // the second half.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        if (const char16_t *folded = expansionOf(code)) {
            out += QStringView(folded);
            continue;
        }
        const char32_t simple = QChar::toCaseFolded(code);
        // Folded characters beyond U+FFFF go back as two units: U+10400 folds to U+10428, written
        // as D801 DC28.
        if (QChar::requiresSurrogates(simple)) {
            out += QChar(QChar::highSurrogate(simple));
            out += QChar(QChar::lowSurrogate(simple));
        } else {
            out += QChar(char16_t(simple));
        }
    }
    return out;
}
