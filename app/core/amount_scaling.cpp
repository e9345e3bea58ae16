#include "amount_scaling.h"

#include "text_scan.h"

#include <QLatin1StringView>

#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

using textscan::isDigit;
using textscan::isSpace;

// An exact non-negative fraction. Amounts are read from their decimal digits and multiplied by
// halves, so every value stays exact and rounding happens only when it is written.
struct Rational {
    qint64 num = 0;
    qint64 den = 1;

    [[nodiscard]] static Rational of(qint64 num, qint64 den) {
        const qint64 g = std::gcd(num, den);
        return g > 1 ? Rational{num / g, den / g} : Rational{num, den};
    }
    [[nodiscard]] Rational plus(Rational o) const {
        return of(num * o.den + o.num * den, den * o.den);
    }
    [[nodiscard]] Rational minus(Rational o) const {
        return of(num * o.den - o.num * den, den * o.den);
    }
    [[nodiscard]] Rational times(qint64 k) const { return of(num * k, den); }
    [[nodiscard]] Rational over(qint64 k) const { return of(num, den * k); }
    [[nodiscard]] qint64 floor() const { return num / den; }
    // The nearest whole number, halves up.
    [[nodiscard]] qint64 rounded() const { return (2 * num + den) / (2 * den); }
    [[nodiscard]] bool isZero() const { return num == 0; }
    [[nodiscard]] bool isOne() const { return num == den; }
    [[nodiscard]] bool belowOne() const { return num < den; }
    [[nodiscard]] bool isWhole() const { return den == 1; }
    // Compared in 128 bits, so that cross products never overflow.
    [[nodiscard]] bool lessThan(Rational o) const {
        return __int128(num) * o.den < __int128(o.num) * den;
    }
    [[nodiscard]] bool lessThan(qint64 k) const { return num < __int128(k) * den; }
};

// Digit runs longer than these are not read as amounts, so that products stay within 64 bits.
constexpr qsizetype kMaxWholeDigits = 9;
constexpr qsizetype kMaxPlaces = 6;

struct Vulgar {
    char16_t glyph;
    int num;
    int den;
};

// Every precomposed vulgar fraction of Unicode.
constexpr std::array<Vulgar, 18> kVulgar{{
    {u'\u00BC', 1, 4},
    {u'\u00BD', 1, 2},
    {u'\u00BE', 3, 4},
    {u'\u2150', 1, 7},
    {u'\u2151', 1, 9},
    {u'\u2152', 1, 10},
    {u'\u2153', 1, 3},
    {u'\u2154', 2, 3},
    {u'\u2155', 1, 5},
    {u'\u2156', 2, 5},
    {u'\u2157', 3, 5},
    {u'\u2158', 4, 5},
    {u'\u2159', 1, 6},
    {u'\u215A', 5, 6},
    {u'\u215B', 1, 8},
    {u'\u215C', 3, 8},
    {u'\u215D', 5, 8},
    {u'\u215E', 7, 8},
}};

std::optional<Rational> vulgarValue(char16_t c) {
    if (c != u'\u00BC' && c != u'\u00BD' && c != u'\u00BE' && (c < u'\u2150' || c > u'\u215E'))
        return std::nullopt;
    for (const Vulgar &v : kVulgar) {
        if (v.glyph == c)
            return Rational{v.num, v.den};
    }
    return std::nullopt;
}

// The fractions a spoon or count amount is written with, when it lies within 0.02 of one.
constexpr std::array<Vulgar, 9> kWrittenFractions{{
    {u'\u215B', 1, 8},
    {u'\u00BC', 1, 4},
    {u'\u2153', 1, 3},
    {u'\u215C', 3, 8},
    {u'\u00BD', 1, 2},
    {u'\u215D', 5, 8},
    {u'\u2154', 2, 3},
    {u'\u00BE', 3, 4},
    {u'\u215E', 7, 8},
}};

// A number as written in the line.
struct Number {
    Rational value;
    qsizetype end = 0;
    bool decimal = false; // written with a decimal point

    // Takes the singular: exactly one, or a fraction of one not written as a decimal ("½ onion"
    // but "0.5 litres").
    [[nodiscard]] bool singular() const {
        return value.isOne() || (value.num > 0 && value.belowOne() && !decimal);
    }
};

class Reader {
public:
    explicit Reader(QStringView text) : d(text.utf16()), n(text.size()) {}

    [[nodiscard]] bool isLetter(qsizetype i) const {
        return i >= 0 && i < n && QChar(d[i]).isLetter();
    }
    [[nodiscard]] qsizetype skipSpaces(qsizetype i) const {
        while (i < n && isSpace(d[i]))
            ++i;
        return i;
    }
    [[nodiscard]] qsizetype digitsEnd(qsizetype i) const {
        while (i < n && isDigit(d[i]))
            ++i;
        return i;
    }
    // The whole number of the digits [b, e); none when there are too many of them.
    [[nodiscard]] std::optional<qint64> whole(qsizetype b, qsizetype e,
                                              qsizetype maxDigits = kMaxWholeDigits) const {
        if (e - b > maxDigits)
            return std::nullopt;
        qint64 v = 0;
        for (qsizetype k = b; k < e; ++k)
            v = v * 10 + (d[k] - u'0');
        return v;
    }

    // "b/c" at i, with c not zero.
    [[nodiscard]] std::optional<Number> slashFraction(qsizetype i) const {
        const qsizetype e = digitsEnd(i);
        if (e == i || e + 1 >= n || d[e] != u'/' || !isDigit(d[e + 1]))
            return std::nullopt;
        const qsizetype e2 = digitsEnd(e + 1);
        const auto top = whole(i, e);
        const auto bottom = whole(e + 1, e2, kMaxPlaces);
        if (!top || !bottom || *bottom == 0)
            return std::nullopt;
        return Number{Rational::of(*top, *bottom), e2, false};
    }

    // One number at i: 2, 1.5, 1/2, 1 1/2, ½, 1½ or 1 ½.
    [[nodiscard]] std::optional<Number> number(qsizetype i) const {
        if (i >= n)
            return std::nullopt;
        if (const auto v = vulgarValue(d[i]))
            return Number{*v, i + 1, false};
        if (!isDigit(d[i]))
            return std::nullopt;
        if (auto f = slashFraction(i))
            return f;
        const qsizetype e = digitsEnd(i);
        const auto w = whole(i, e);
        if (!w)
            return std::nullopt;
        const Rational integer{*w, 1};
        if (e + 1 < n && d[e] == u'.' && isDigit(d[e + 1])) {
            const qsizetype e2 = digitsEnd(e + 1);
            const auto places = whole(e + 1, e2, kMaxPlaces);
            if (!places)
                return std::nullopt;
            qint64 scale = 1;
            for (qsizetype k = e + 1; k < e2; ++k)
                scale *= 10;
            return Number{integer.plus(Rational::of(*places, scale)), e2, true};
        }
        if (e < n) {
            if (const auto v = vulgarValue(d[e]))
                return Number{integer.plus(*v), e + 1, false};
        }
        if (e + 1 < n && d[e] == u' ') {
            if (const auto v = vulgarValue(d[e + 1]))
                return Number{integer.plus(*v), e + 2, false};
            if (const auto f = slashFraction(e + 1))
                return Number{integer.plus(f->value), f->end, false};
        }
        return Number{integer, e, false};
    }

    // The end of a range joiner (en dash, hyphen or the word "to", with spaces around) at i,
    // when a number follows it; else -1.
    [[nodiscard]] qsizetype joinerEnd(qsizetype i) const {
        const qsizetype j = skipSpaces(i);
        qsizetype k = -1;
        if (j < n && (d[j] == u'\u2013' || d[j] == u'-'))
            k = j + 1;
        else if (j + 1 < n && textscan::asciiLower(d[j]) == u't' &&
                 textscan::asciiLower(d[j + 1]) == u'o' && !isLetter(j + 2) && j > i)
            k = j + 2;
        if (k < 0)
            return -1;
        k = skipSpaces(k);
        return k < n && (isDigit(d[k]) || vulgarValue(d[k])) ? k : -1;
    }

    // A word at i: letters, with single hyphens or apostrophes inside ("soft-boiled").
    [[nodiscard]] qsizetype wordEnd(qsizetype i) const {
        qsizetype e = i;
        while (isLetter(e) || (e < n && e > i && isLetter(e + 1) &&
                               (d[e] == u'-' || d[e] == u'\'' || d[e] == u'\u2019')))
            ++e;
        return e;
    }

    const char16_t *d;
    qsizetype n;
};

// What a unit is.
enum class UnitKind {
    Gram,
    Kilogram,
    Millilitre,
    Litre,
    Teaspoon,
    Tablespoon,
    Cup,
    Never, // lengths, temperatures, percentages, times
};

// A unit as the catalog may write it, with the spelling of the other unit of its pair (grams
// and kilograms, millilitres and litres, teaspoons and tablespoons) that an amount moving into
// that unit takes.
struct UnitWord {
    QLatin1StringView word;
    UnitKind kind;
    QLatin1StringView otherSingular = {};
    QLatin1StringView otherPlural = {};
};

// Millilitres become the catalog's "litres"; litres, however spelled, become "ml".
constexpr std::array<UnitWord, 45> kUnits{{
    {"g"_L1, UnitKind::Gram, "kg"_L1, "kg"_L1},
    {"gram"_L1, UnitKind::Gram, "kilogram"_L1, "kilograms"_L1},
    {"grams"_L1, UnitKind::Gram, "kilogram"_L1, "kilograms"_L1},
    {"kg"_L1, UnitKind::Kilogram, "g"_L1, "g"_L1},
    {"kilogram"_L1, UnitKind::Kilogram, "gram"_L1, "grams"_L1},
    {"kilograms"_L1, UnitKind::Kilogram, "gram"_L1, "grams"_L1},
    {"ml"_L1, UnitKind::Millilitre, "litre"_L1, "litres"_L1},
    {"millilitre"_L1, UnitKind::Millilitre, "litre"_L1, "litres"_L1},
    {"millilitres"_L1, UnitKind::Millilitre, "litre"_L1, "litres"_L1},
    {"milliliter"_L1, UnitKind::Millilitre, "liter"_L1, "liters"_L1},
    {"milliliters"_L1, UnitKind::Millilitre, "liter"_L1, "liters"_L1},
    {"l"_L1, UnitKind::Litre, "ml"_L1, "ml"_L1},
    {"litre"_L1, UnitKind::Litre, "ml"_L1, "ml"_L1},
    {"litres"_L1, UnitKind::Litre, "ml"_L1, "ml"_L1},
    {"liter"_L1, UnitKind::Litre, "ml"_L1, "ml"_L1},
    {"liters"_L1, UnitKind::Litre, "ml"_L1, "ml"_L1},
    {"tsp"_L1, UnitKind::Teaspoon, "tbsp"_L1, "tbsp"_L1},
    {"teaspoon"_L1, UnitKind::Teaspoon, "tablespoon"_L1, "tablespoons"_L1},
    {"teaspoons"_L1, UnitKind::Teaspoon, "tablespoon"_L1, "tablespoons"_L1},
    {"tbsp"_L1, UnitKind::Tablespoon, "tsp"_L1, "tsp"_L1},
    {"tablespoon"_L1, UnitKind::Tablespoon, "teaspoon"_L1, "teaspoons"_L1},
    {"tablespoons"_L1, UnitKind::Tablespoon, "teaspoon"_L1, "teaspoons"_L1},
    {"cup"_L1, UnitKind::Cup},
    {"cups"_L1, UnitKind::Cup},
    {"mm"_L1, UnitKind::Never},
    {"cm"_L1, UnitKind::Never},
    {"m"_L1, UnitKind::Never},
    {"inch"_L1, UnitKind::Never},
    {"inches"_L1, UnitKind::Never},
    {"in"_L1, UnitKind::Never},
    {"degree"_L1, UnitKind::Never},
    {"degrees"_L1, UnitKind::Never},
    {"percent"_L1, UnitKind::Never},
    {"second"_L1, UnitKind::Never},
    {"seconds"_L1, UnitKind::Never},
    {"sec"_L1, UnitKind::Never},
    {"secs"_L1, UnitKind::Never},
    {"minute"_L1, UnitKind::Never},
    {"minutes"_L1, UnitKind::Never},
    {"min"_L1, UnitKind::Never},
    {"mins"_L1, UnitKind::Never},
    {"hour"_L1, UnitKind::Never},
    {"hours"_L1, UnitKind::Never},
    {"hr"_L1, UnitKind::Never},
    {"hrs"_L1, UnitKind::Never},
}};

// Singular and plural of the unit and count words the catalog writes after an amount, and
// whether the thing is bought and used whole: an egg, a clove, a sheet of nori is counted in
// whole numbers, while an onion, a lime or a cinnamon stick may be halved. A word absent here
// ("zucchini", "yuzu") reads the same in both numbers and may be halved.
struct Inflection {
    QLatin1StringView singular;
    QLatin1StringView plural;
    bool whole = false;
};

constexpr bool kWhole = true;

constexpr std::array<Inflection, 55> kInflections{{
    // Units.
    {"cup"_L1, "cups"_L1},
    {"tablespoon"_L1, "tablespoons"_L1},
    {"teaspoon"_L1, "teaspoons"_L1},
    {"litre"_L1, "litres"_L1},
    {"liter"_L1, "liters"_L1},
    {"gram"_L1, "grams"_L1},
    {"kilogram"_L1, "kilograms"_L1},
    {"millilitre"_L1, "millilitres"_L1},
    {"milliliter"_L1, "milliliters"_L1},
    // Count words of things used whole.
    {"anise"_L1, "anise"_L1, kWhole}, // star anise
    {"chili"_L1, "chilies"_L1, kWhole},
    {"chilli"_L1, "chillies"_L1, kWhole},
    {"clove"_L1, "cloves"_L1, kWhole},
    {"dash"_L1, "dashes"_L1, kWhole},
    {"egg"_L1, "eggs"_L1, kWhole},
    {"leaf"_L1, "leaves"_L1, kWhole}, // bay, makrut lime
    {"mushroom"_L1, "mushrooms"_L1, kWhole},
    {"pat"_L1, "pats"_L1, kWhole},
    {"piece"_L1, "pieces"_L1, kWhole},
    {"pinch"_L1, "pinches"_L1, kWhole},
    {"pod"_L1, "pods"_L1, kWhole},
    {"portion"_L1, "portions"_L1, kWhole},
    {"prawn"_L1, "prawns"_L1, kWhole},
    {"puff"_L1, "puffs"_L1, kWhole},
    {"sheet"_L1, "sheets"_L1, kWhole},
    {"shrimp"_L1, "shrimp"_L1, kWhole},
    {"slice"_L1, "slices"_L1, kWhole},
    {"splash"_L1, "splashes"_L1, kWhole},
    {"sprig"_L1, "sprigs"_L1, kWhole},
    {"squeeze"_L1, "squeezes"_L1, kWhole},
    {"strip"_L1, "strips"_L1, kWhole},
    {"wrapper"_L1, "wrappers"_L1, kWhole},
    {"yolk"_L1, "yolks"_L1, kWhole},
    // Count words of things a cook may cut.
    {"ball"_L1, "balls"_L1},
    {"breast"_L1, "breasts"_L1},
    {"bunch"_L1, "bunches"_L1},
    {"carrot"_L1, "carrots"_L1},
    {"handful"_L1, "handfuls"_L1},
    {"head"_L1, "heads"_L1},
    {"knob"_L1, "knobs"_L1},
    {"leek"_L1, "leeks"_L1},
    {"leg"_L1, "legs"_L1},
    {"lemon"_L1, "lemons"_L1},
    {"lime"_L1, "limes"_L1},
    {"nest"_L1, "nests"_L1}, // of noodles
    {"onion"_L1, "onions"_L1},
    {"orange"_L1, "oranges"_L1},
    {"rind"_L1, "rinds"_L1},
    {"root"_L1, "roots"_L1},
    {"scallion"_L1, "scallions"_L1},
    {"shallot"_L1, "shallots"_L1},
    {"stalk"_L1, "stalks"_L1},
    {"stick"_L1, "sticks"_L1},
    {"thigh"_L1, "thighs"_L1},
    {"tomato"_L1, "tomatoes"_L1},
}};

// Words that end the phrase after a count before its count word is found.
constexpr std::array<QLatin1StringView, 14> kPhraseEnds{
    "and"_L1,  "or"_L1, "of"_L1,   "with"_L1, "plus"_L1, "for"_L1, "in"_L1,
    "into"_L1, "to"_L1, "from"_L1, "each"_L1, "per"_L1,  "the"_L1, "a"_L1,
};
// How far after a count its count word may stand: "2 boneless, skinless chicken thighs".
constexpr int kMaxPhraseWords = 4;

// Count words that "a" or "an" before them makes an amount of one: "a handful of cilantro".
constexpr std::array<QLatin1StringView, 9> kArticleCounts{
    "bunch"_L1,  "dash"_L1,  "handful"_L1, "knob"_L1,  "pinch"_L1,
    "splash"_L1, "sprig"_L1, "squeeze"_L1, "strip"_L1,
};
// Sizes that may stand between the article and its count word: "a small bunch".
constexpr std::array<QLatin1StringView, 5> kArticleSizes{
    "small"_L1, "large"_L1, "big"_L1, "generous"_L1, "good"_L1,
};

// Phrases whose words stand for a share of the line's counted things and no longer fit once
// the count changes; each is replaced by a form that fits every count.
constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 1> kCountedPhrases{{
    {"zest of one and juice of both"_L1, "zest of half and juice of all"_L1},
}};

// Spoon amounts: the smallest spoon, and the most tablespoons still measured by the spoon.
constexpr Rational kSmallestTeaspoons{1, 8};
constexpr qint64 kTeaspoonsPerTablespoon = 3;
constexpr qint64 kMostTablespoons = 8;
constexpr qint64 kMillilitresPerTeaspoon = 5;

bool equalsCaseless(QStringView text, QLatin1StringView lower) {
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].toLower() != QLatin1Char(lower[i]))
            return false;
    }
    return true;
}

template <std::size_t N>
bool isOneOf(QStringView word, const std::array<QLatin1StringView, N> &words) {
    for (const QLatin1StringView w : words) {
        if (equalsCaseless(word, w))
            return true;
    }
    return false;
}

// The unit after an amount: a unit word, a sign that is never scaled, or none (a count).
struct Unit {
    enum Kind { Count, Word, Never } kind = Count;
    const UnitWord *word = nullptr; // for Word
    qsizetype begin = 0;
    qsizetype end = 0;
};

std::optional<Unit> unitAt(const Reader &r, qsizetype numberEnd) {
    // "1.2.3", "1/0", "1,500": a number that goes on in digits is not an amount read whole.
    if (numberEnd + 1 < r.n && isDigit(r.d[numberEnd + 1]) &&
        (r.d[numberEnd] == u'.' || r.d[numberEnd] == u'/' || r.d[numberEnd] == u','))
        return std::nullopt;
    const qsizetype i = r.skipSpaces(numberEnd);
    if (i >= r.n)
        return Unit{Unit::Count, nullptr, i, i};
    const char16_t c = r.d[i];
    if (c == u'%' || c == u'\u2103' || c == u'\u2109')
        return Unit{Unit::Never, nullptr, i, i + 1};
    if (c == u'\u00B0') {
        // "°C", "°F", or the sign alone.
        const bool scale =
            i + 1 < r.n && !r.isLetter(i + 2) &&
            (textscan::asciiLower(r.d[i + 1]) == u'c' || textscan::asciiLower(r.d[i + 1]) == u'f');
        return Unit{Unit::Never, nullptr, i, scale ? i + 2 : i + 1};
    }
    // "2-inch piece", "a 10-minute simmer": a number joined to a word describes, it does not
    // count.
    if (i == numberEnd && c == u'-' && r.isLetter(i + 1))
        return std::nullopt;
    const qsizetype e = r.wordEnd(i);
    if (e == i)
        return Unit{Unit::Count, nullptr, i, i};
    const QStringView word(r.d + i, e - i);
    for (const UnitWord &u : kUnits) {
        if (equalsCaseless(word, u.word))
            return Unit{u.kind == UnitKind::Never ? Unit::Never : Unit::Word, &u, i, e};
    }
    // "2nd": letters glued to a number that are no unit.
    if (i == numberEnd)
        return std::nullopt;
    return Unit{Unit::Count, nullptr, i, i};
}

const Inflection *inflectionOf(QStringView word) {
    for (const Inflection &f : kInflections) {
        if (equalsCaseless(word, f.singular) || equalsCaseless(word, f.plural))
            return &f;
    }
    return nullptr;
}

// The form of `f` in the number `singular`, capitalised as `asWritten`.
QString formOf(const Inflection &f, bool singular, QStringView asWritten) {
    QString now = singular ? QString(f.singular) : QString(f.plural);
    if (!asWritten.isEmpty() && asWritten.front().isUpper())
        now[0] = now[0].toUpper();
    return now;
}

// `word` in the number `singular` when the table knows it, else as it is.
QString inNumber(QStringView word, bool singular) {
    const Inflection *f = inflectionOf(word);
    return f ? formOf(*f, singular, word) : word.toString();
}

// A number written back, with the value it says.
struct Written {
    QString text;
    bool singular = false;
    Rational value;
};

// Up to two decimal places, halves away from zero, trailing zeros dropped.
Written writeDecimal(Rational v) {
    const auto hundredths = qint64((__int128(2) * v.num * 100 + v.den) / (__int128(2) * v.den));
    QString text = QString::number(hundredths / 100);
    const qint64 places = hundredths % 100;
    if (places != 0) {
        text += u'.';
        text += QString::number(places / 10);
        if (places % 10 != 0)
            text += QString::number(places % 10);
    }
    return {text, hundredths == 100, Rational::of(hundredths, 100)};
}

// Grams and millilitres: decimals below 10, whole from 10, multiples of 5 from 250.
Written writeSmallMetric(Rational v) {
    if (v.lessThan(10))
        return writeDecimal(v);
    const qint64 whole =
        v.lessThan(250) ? v.rounded() : Rational::of(v.num, v.den * 5).rounded() * 5;
    return {QString::number(whole), false, Rational{whole, 1}};
}

// Whether grams or millilitres written by writeSmallMetric say 1000 or more: from 997.5 on,
// which rounds up to the multiple of 5 that is 1000.
bool reachesThousand(Rational v) {
    return !v.lessThan(Rational{1995, 2});
}

// A whole number and/or a common fraction when within 0.02 of one, else a decimal.
Written writeCount(Rational v) {
    const qint64 whole = v.num / v.den;
    const qint64 rest = v.num % v.den; // the fraction is rest / den
    // |rest/den - a/b| <= 1/50, worked in integers.
    const auto near = [&](qint64 a, qint64 b) {
        return 50 * std::abs(rest * b - a * v.den) <= v.den * b;
    };
    if (near(0, 1))
        return {QString::number(whole), whole == 1, Rational{whole, 1}};
    if (near(1, 1))
        return {QString::number(whole + 1), whole + 1 == 1, Rational{whole + 1, 1}};
    for (const Vulgar &f : kWrittenFractions) {
        if (near(f.num, f.den)) {
            QString text = whole > 0 ? QString::number(whole) : QString();
            text += QChar(f.glyph);
            return {text, whole == 0, Rational::of(whole * f.den + f.num, f.den)};
        }
    }
    return writeDecimal(v);
}

// Whether writing `exact` as `written` moved it by more than a tenth of it.
bool isRough(Rational exact, Rational written) {
    if (exact.isZero())
        return false;
    const __int128 diff = __int128(written.num) * exact.den - __int128(exact.num) * written.den;
    return 10 * (diff < 0 ? -diff : diff) > __int128(exact.num) * written.den;
}

// An amount found in the line: one number or a range of two.
struct Amount {
    qsizetype begin = 0;
    Number first;
    std::optional<Number> last;
    qsizetype lastBegin = 0; // where `last` starts
    qsizetype end = 0;

    [[nodiscard]] bool wasSingular() const { return (last ? *last : first).singular(); }
};

// One line being scaled: the text is copied piece by piece into `m_out`, each amount written
// anew as it is met.
class LineScaler {
public:
    LineScaler(const QString &line, ScaleFactor factor) : m_line(line), r(line), m_factor(factor) {
        m_out.reserve(line.size() + 16);
    }

    ScaledIngredient run();

private:
    // m_line[m_copied, end) to the output.
    void copyUpTo(qsizetype end) {
        m_out += QStringView(m_line).sliced(m_copied, end - m_copied);
        m_copied = end;
    }
    void replace(qsizetype begin, qsizetype end, QStringView text) {
        copyUpTo(begin);
        m_out += text;
        m_copied = end;
    }
    // The amount's numbers as `lo` and `hi`, the joiner as written; only `lo` when `hi` is none.
    void writeNumbers(const Amount &a, const Written &lo, const std::optional<Written> &hi,
                      bool rough) {
        copyUpTo(a.begin);
        if (rough)
            m_roughAt.append(m_out.size());
        m_scaledAny = true;
        m_out += lo.text;
        if (hi && a.last) {
            m_out += QStringView(m_line).sliced(a.first.end, a.lastBegin - a.first.end);
            m_out += hi->text;
        }
        m_copied = a.end;
    }
    [[nodiscard]] Rational scaled(Rational v) const {
        return Rational::of(v.num * m_factor.halves(), v.den * 2);
    }
    [[nodiscard]] QStringView unitText(const Unit &u) const {
        return QStringView(r.d + u.begin, u.end - u.begin);
    }
    // The unit's own word in the number `singular`, or the other unit of its pair.
    [[nodiscard]] QString unitWord(const Unit &u, bool other, bool singular) const {
        if (!other)
            return inNumber(unitText(u), singular);
        return singular ? QString(u.word->otherSingular) : QString(u.word->otherPlural);
    }

    // The unit word after the numbers just written: its own word agreeing with `singular`, left
    // as it is when that changes nothing ("g", "tbsp"), or the other unit of its pair.
    void replaceUnit(const Unit &u, bool other, bool singular) {
        if (other) {
            copyUpTo(u.begin);
            m_out += singular ? u.word->otherSingular : u.word->otherPlural;
            m_copied = u.end;
            return;
        }
        const QStringView written = unitText(u);
        const Inflection *f = inflectionOf(written);
        if (f && !equalsCaseless(written, singular ? f->singular : f->plural))
            replace(u.begin, u.end, formOf(*f, singular, written));
    }

    qsizetype articleAmount(qsizetype i);
    qsizetype metric(const Amount &a, const Unit &u);
    qsizetype spoons(const Amount &a, const Unit &u);
    qsizetype cups(const Amount &a, const Unit &u);
    qsizetype count(const Amount &a, const Unit &u);
    void pinch(const Amount &a, const Unit &u);

    const QString &m_line;
    const Reader r;
    const ScaleFactor m_factor;
    QString m_out;
    qsizetype m_copied = 0; // m_line[m_copied, i) is still to be copied
    QList<qsizetype> m_roughAt;
    bool m_scaledAny = false;
};

// "a handful", "a small bunch": one of the count word. Returns where the scan goes on, or -1
// when there is no such amount at i.
qsizetype LineScaler::articleAmount(qsizetype i) {
    const qsizetype e = r.wordEnd(i);
    if (const QStringView a(r.d + i, e - i);
        !equalsCaseless(a, "a"_L1) && !equalsCaseless(a, "an"_L1))
        return -1;
    qsizetype w = r.skipSpaces(e);
    if (w == e)
        return -1;
    qsizetype we = r.wordEnd(w);
    if (isOneOf(QStringView(r.d + w, we - w), kArticleSizes)) {
        w = r.skipSpaces(we);
        if (w == we)
            return -1;
        we = r.wordEnd(w);
    }
    const QStringView word(r.d + w, we - w);
    if (!isOneOf(word, kArticleCounts))
        return -1;
    const Inflection *f = inflectionOf(word);
    const Rational exact = scaled(Rational{1, 1});
    const Written n =
        writeCount(f->whole ? Rational{std::max<qint64>(1, exact.rounded()), 1} : exact);
    copyUpTo(i);
    m_scaledAny = true;
    if (isRough(exact, n.value))
        m_roughAt.append(m_out.size());
    // One is still written with its article.
    if (n.value.isOne())
        return we;
    replace(i, e, n.text);
    replace(w, we, formOf(*f, n.singular, word));
    return we;
}

qsizetype LineScaler::metric(const Amount &a, const Unit &u) {
    const bool large = u.word->kind == UnitKind::Kilogram || u.word->kind == UnitKind::Litre;
    // `v` in the line's unit, in the large unit or the small one.
    const auto convert = [large](Rational v, bool toLarge) {
        if (toLarge == large)
            return v;
        return toLarge ? v.over(1000) : v.times(1000);
    };
    const auto writeIn = [&](Rational v, bool toLarge) {
        const Rational c = convert(v, toLarge);
        return toLarge ? writeDecimal(c) : writeSmallMetric(c);
    };
    // The unit that reads best for `v`: the large one from 1000 of the small one as written.
    const auto largeFor = [&](Rational v) {
        if (v.isZero())
            return large;
        if (large && !v.belowOne())
            return true;
        return reachesThousand(convert(v, false));
    };

    const Rational lo = scaled(a.first.value);
    const Rational hi = a.last ? scaled(a.last->value) : lo;
    bool toLarge = largeFor(lo);
    // The ends of a range that would read best in different units keep the line's unit.
    if (a.last && largeFor(hi) != toLarge)
        toLarge = large;
    const Written wlo = writeIn(lo, toLarge);
    const std::optional<Written> whi =
        a.last ? std::optional<Written>(writeIn(hi, toLarge)) : std::nullopt;
    const bool rough = isRough(convert(lo, toLarge), wlo.value) ||
                       (whi && isRough(convert(hi, toLarge), whi->value));
    writeNumbers(a, wlo, whi, rough);
    replaceUnit(u, toLarge != large, (whi ? *whi : wlo).singular);
    return u.end;
}

// "a pinch" for the amount and its unit, "of" after it when a name follows.
void LineScaler::pinch(const Amount &a, const Unit &u) {
    QString text = a.begin == 0 ? u"A pinch"_s : u"a pinch"_s;
    const qsizetype w = r.skipSpaces(u.end);
    if (w > u.end && r.isLetter(w) &&
        !equalsCaseless(QStringView(r.d + w, r.wordEnd(w) - w), "of"_L1))
        text += u" of"_s;
    replace(a.begin, u.end, text);
    m_scaledAny = true;
}

qsizetype LineScaler::spoons(const Amount &a, const Unit &u) {
    const bool tablespoons = u.word->kind == UnitKind::Tablespoon;
    const auto teaspoons = [&](Rational v) {
        return tablespoons ? v.times(kTeaspoonsPerTablespoon) : v;
    };
    const auto tspWord = [&](bool singular) { return unitWord(u, tablespoons, singular); };
    const auto tbspWord = [&](bool singular) { return unitWord(u, !tablespoons, singular); };
    const Rational lo = teaspoons(scaled(a.first.value));
    const std::optional<Rational> hi =
        a.last ? std::optional<Rational>(teaspoons(scaled(a.last->value))) : std::nullopt;
    const Rational top = hi ? *hi : lo;

    // Nothing stays nothing, in the line's own unit.
    if (top.isZero()) {
        const Written zero = writeCount(Rational{0, 1});
        writeNumbers(a, zero, hi ? std::optional<Written>(zero) : std::nullopt, false);
        return u.end;
    }
    if (top.lessThan(kSmallestTeaspoons)) {
        pinch(a, u);
        return u.end;
    }

    // More tablespoons than are measured by the spoon: millilitres, with the spoons after them.
    if (Rational{kMostTablespoons * kTeaspoonsPerTablespoon, 1}.lessThan(top)) {
        const auto ml = [](Rational tsp) { return tsp.times(kMillilitresPerTeaspoon); };
        const bool litres = reachesThousand(ml(lo)) && (!hi || reachesThousand(ml(*hi)));
        const auto writeMl = [litres](Rational v) {
            return litres ? writeDecimal(v.over(1000)) : writeSmallMetric(v);
        };
        const Written mlo = writeMl(ml(lo));
        const std::optional<Written> mhi =
            hi ? std::optional<Written>(writeMl(ml(*hi))) : std::nullopt;
        const auto exactMl = [&](Rational tsp) { return litres ? ml(tsp).over(1000) : ml(tsp); };
        const bool rough =
            isRough(exactMl(lo), mlo.value) || (hi && isRough(exactMl(*hi), mhi->value));
        writeNumbers(a, mlo, mhi, rough);
        const Written slo = writeCount(lo.over(kTeaspoonsPerTablespoon));
        QString spoons = u" ("_s + slo.text;
        bool singular = slo.singular;
        if (hi) {
            const Written shi = writeCount(hi->over(kTeaspoonsPerTablespoon));
            spoons += QStringView(m_line).sliced(a.first.end, a.lastBegin - a.first.end);
            spoons += shi.text;
            singular = shi.singular;
        }
        spoons += u' ' + tbspWord(singular) + u')';
        replace(u.begin, u.end,
                (litres ? (mhi ? *mhi : mlo).singular ? u"litre"_s : u"litres"_s : u"ml"_s) +
                    spoons);
        return u.end;
    }

    // Less than a tablespoon: teaspoons.
    if (top.lessThan(kTeaspoonsPerTablespoon)) {
        const Written whi = writeCount(top);
        if (hi && lo.lessThan(kSmallestTeaspoons)) {
            copyUpTo(a.begin);
            m_scaledAny = true;
            m_out += a.begin == 0 ? u"A pinch to "_s : u"a pinch to "_s;
            m_out += whi.text;
            m_copied = a.end;
        } else {
            const Written wlo = writeCount(lo);
            writeNumbers(a, wlo, hi ? std::optional<Written>(whi) : std::nullopt,
                         isRough(lo, wlo.value) || (hi && isRough(*hi, whi.value)));
        }
        replaceUnit(u, tablespoons, whi.singular);
        return u.end;
    }

    // Tablespoons, in wholes and halves.
    const auto inHalves = [](Rational tsp) {
        return tsp.over(kTeaspoonsPerTablespoon).times(2).isWhole();
    };
    if (hi) {
        if (inHalves(lo) && inHalves(*hi) && !lo.lessThan(kTeaspoonsPerTablespoon)) {
            const Written wlo = writeCount(lo.over(kTeaspoonsPerTablespoon));
            const Written whi = writeCount(hi->over(kTeaspoonsPerTablespoon));
            writeNumbers(a, wlo, whi, false);
            replaceUnit(u, !tablespoons, whi.singular);
        } else {
            // The ends would need different spoons: both in the line's own unit.
            const auto own = [&](Rational tsp) {
                return writeCount(tablespoons ? tsp.over(kTeaspoonsPerTablespoon) : tsp);
            };
            const Written wlo = own(lo);
            const Written whi = own(*hi);
            const auto exact = [&](Rational tsp) {
                return tablespoons ? tsp.over(kTeaspoonsPerTablespoon) : tsp;
            };
            writeNumbers(a, wlo, whi,
                         isRough(exact(lo), wlo.value) || isRough(exact(*hi), whi.value));
            replaceUnit(u, false, whi.singular);
        }
        return u.end;
    }
    if (inHalves(lo)) {
        const Written w = writeCount(lo.over(kTeaspoonsPerTablespoon));
        writeNumbers(a, w, std::nullopt, false);
        replaceUnit(u, !tablespoons, w.singular);
        return u.end;
    }
    // The rest in teaspoons: "1 tbsp + 1 tsp".
    qint64 whole = lo.over(kTeaspoonsPerTablespoon).floor();
    Written rest = writeCount(lo.minus(Rational{whole * kTeaspoonsPerTablespoon, 1}));
    if (!rest.value.lessThan(kTeaspoonsPerTablespoon)) {
        ++whole;
        rest = writeCount(Rational{0, 1});
    }
    const Written tbsp{QString::number(whole), whole == 1, Rational{whole, 1}};
    const Rational written = rest.value.plus(Rational{whole * kTeaspoonsPerTablespoon, 1});
    writeNumbers(a, tbsp, std::nullopt, isRough(lo, written));
    QString unit = tbspWord(tbsp.singular);
    if (!rest.value.isZero())
        unit += u" + "_s + rest.text + u' ' + tspWord(rest.singular);
    replace(u.begin, u.end, unit);
    return u.end;
}

qsizetype LineScaler::cups(const Amount &a, const Unit &u) {
    const Rational lo = scaled(a.first.value);
    const Written wlo = writeCount(lo);
    std::optional<Written> whi;
    bool rough = isRough(lo, wlo.value);
    if (a.last) {
        const Rational hi = scaled(a.last->value);
        whi = writeCount(hi);
        rough = rough || isRough(hi, whi->value);
    }
    writeNumbers(a, wlo, whi, rough);
    replaceUnit(u, false, (whi ? *whi : wlo).singular);
    return u.end;
}

qsizetype LineScaler::count(const Amount &a, const Unit &u) {
    // The count word: the first table word of the phrase after the number, written in the
    // number's own grammatical number ("5 egg yolks": "egg" is not it, "yolks" is).
    const bool wasSingular = a.wasSingular();
    struct Word {
        const Inflection *inflection = nullptr;
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    const auto tableWordAt = [&](qsizetype w) -> Word {
        const qsizetype e = r.wordEnd(w);
        const QStringView word(r.d + w, e - w);
        const Inflection *f = inflectionOf(word);
        if (f && equalsCaseless(word, wasSingular ? f->singular : f->plural))
            return {f, w, e};
        return {};
    };
    // "1/2 yuzu or lemon": an alternative without a number of its own shares the count.
    const auto alternativeAt = [&](qsizetype w) -> Word {
        const qsizetype e = r.wordEnd(w);
        if (!equalsCaseless(QStringView(r.d + w, e - w), "or"_L1))
            return {};
        const qsizetype next = r.skipSpaces(e);
        return next > e ? tableWordAt(next) : Word{};
    };
    Word head;
    Word alternative;
    qsizetype w = u.begin;
    for (int words = 0; words < kMaxPhraseWords; ++words) {
        const qsizetype e = r.wordEnd(w);
        if (e == w)
            break;
        if (const Word alt = alternativeAt(w); alt.inflection) {
            head = alt;
            break;
        }
        if (isOneOf(QStringView(r.d + w, e - w), kPhraseEnds))
            break;
        if (head = tableWordAt(w); head.inflection) {
            alternative = alternativeAt(r.skipSpaces(head.end));
            break;
        }
        w = e;
        if (w < r.n && r.d[w] == u',')
            ++w;
        const qsizetype next = r.skipSpaces(w);
        if (next == w)
            break;
        w = next;
    }

    // Things used whole: the nearest whole number, halves up, never fewer than one.
    const bool whole = head.inflection && head.inflection->whole;
    const auto amountOf = [whole](Rational exact) {
        if (!whole || exact.isZero())
            return exact;
        return Rational{std::max<qint64>(1, exact.rounded()), 1};
    };
    const Rational lo = scaled(a.first.value);
    const Written wlo = writeCount(amountOf(lo));
    std::optional<Written> whi;
    bool rough = isRough(lo, wlo.value);
    if (a.last) {
        const Rational hi = scaled(a.last->value);
        const Written w2 = writeCount(amountOf(hi));
        rough = rough || isRough(hi, w2.value);
        // "1–2 eggs" halved is one egg.
        if (w2.text != wlo.text)
            whi = w2;
    }
    writeNumbers(a, wlo, whi, rough);
    const bool singular = (whi ? *whi : wlo).singular;
    qsizetype end = u.end;
    for (const Word &word : {head, alternative}) {
        if (!word.inflection)
            continue;
        replace(word.begin, word.end,
                formOf(*word.inflection, singular,
                       QStringView(r.d + word.begin, word.end - word.begin)));
        end = word.end;
    }
    return end;
}

ScaledIngredient LineScaler::run() {
    qsizetype i = 0;
    while (i < r.n) {
        const char16_t c = r.d[i];
        if ((c == u'a' || c == u'A') && !r.isLetter(i - 1)) {
            const qsizetype next = articleAmount(i);
            i = next >= 0 ? next : i + 1;
            continue;
        }
        const bool numberStart = isDigit(c) || vulgarValue(c).has_value();
        if (!numberStart) {
            ++i;
            continue;
        }
        // A number inside a word or after another number's point or slash ("B12", "v1.5") is
        // no amount; neither is one that cannot be read. Skip all of its digits.
        const auto skipNumber = [&] {
            ++i;
            while (i < r.n &&
                   (isDigit(r.d[i]) || ((r.d[i] == u'.' || r.d[i] == u'/' || r.d[i] == u',') &&
                                        i + 1 < r.n && isDigit(r.d[i + 1]))))
                ++i;
        };
        if (i > 0 && (r.isLetter(i - 1) || isDigit(r.d[i - 1]) || r.d[i - 1] == u'.' ||
                      r.d[i - 1] == u'/' || r.d[i - 1] == u'_')) {
            skipNumber();
            continue;
        }
        const std::optional<Number> first = r.number(i);
        if (!first) {
            skipNumber();
            continue;
        }
        Amount amount{i, *first, std::nullopt, -1, first->end};
        if (const qsizetype k = r.joinerEnd(first->end); k >= 0) {
            if (const std::optional<Number> last = r.number(k)) {
                amount.last = last;
                amount.lastBegin = k;
                amount.end = last->end;
            }
        }
        const std::optional<Unit> unit = unitAt(r, amount.end);
        if (!unit) {
            skipNumber();
            continue;
        }
        const bool perPiece = unit->kind != Unit::Count && unit->end > unit->begin && [&] {
            const qsizetype w = r.skipSpaces(unit->end);
            return equalsCaseless(QStringView(r.d + w, r.wordEnd(w) - w), "each"_L1);
        }();
        if (unit->kind == Unit::Never || perPiece) {
            i = std::max(unit->end, amount.end);
            continue;
        }
        if (unit->kind == Unit::Count) {
            i = std::max(count(amount, *unit), amount.end);
            continue;
        }
        switch (unit->word->kind) {
        case UnitKind::Gram:
        case UnitKind::Kilogram:
        case UnitKind::Millilitre:
        case UnitKind::Litre:
            i = metric(amount, *unit);
            break;
        case UnitKind::Teaspoon:
        case UnitKind::Tablespoon:
            i = spoons(amount, *unit);
            break;
        case UnitKind::Cup:
        case UnitKind::Never:
            i = cups(amount, *unit);
            break;
        }
    }
    copyUpTo(r.n);
    if (m_scaledAny) {
        for (const auto &[phrase, fitting] : kCountedPhrases) {
            for (qsizetype at = m_out.indexOf(phrase); at >= 0;
                 at = m_out.indexOf(phrase, at + fitting.size())) {
                m_out.replace(at, phrase.size(), fitting);
                for (qsizetype &p : m_roughAt) {
                    if (p > at)
                        p += fitting.size() - phrase.size();
                }
            }
        }
    }
    return {m_out, m_roughAt};
}

} // namespace

QString ScaledIngredient::spoken() const {
    QString s = text;
    for (auto it = roughAt.crbegin(); it != roughAt.crend(); ++it) {
        if (*it == 0) {
            // "About a pinch of salt".
            if (s.startsWith(u"A "_s))
                s[0] = u'a';
            s.prepend(u"About "_s);
        } else {
            s.insert(*it, u"about "_s);
        }
    }
    return s;
}

ScaledIngredient scaleIngredientLine(const QString &line, ScaleFactor factor) {
    if (factor.isOne())
        return {line, {}};
    return LineScaler(line, factor).run();
}

QString scaleIngredient(const QString &line, ScaleFactor factor) {
    if (factor.isOne())
        return line;
    return LineScaler(line, factor).run().text;
}

QStringList scaleIngredients(const QStringList &lines, ScaleFactor factor) {
    if (factor.isOne())
        return lines;
    QStringList scaled;
    scaled.reserve(lines.size());
    for (const QString &line : lines)
        scaled.append(scaleIngredient(line, factor));
    return scaled;
}

QList<ScaledIngredient> scaleIngredientLines(const QStringList &lines, ScaleFactor factor) {
    QList<ScaledIngredient> scaled;
    scaled.reserve(lines.size());
    for (const QString &line : lines)
        scaled.append(scaleIngredientLine(line, factor));
    return scaled;
}
