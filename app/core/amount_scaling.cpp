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
    [[nodiscard]] bool isOne() const { return num == den; }
    [[nodiscard]] bool belowOne() const { return num < den; }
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

// What a unit says about its amount.
enum class Measure {
    Count,       // no unit: a number of things
    Spoon,       // spoons and cups, written like counts
    Metric,      // kilograms and litres: decimals
    MetricWhole, // grams and millilitres: decimals, whole from 10 on
    Never,       // lengths, temperatures, percentages, times
};

struct UnitWord {
    QLatin1StringView word;
    Measure measure;
};

constexpr std::array<UnitWord, 45> kUnits{{
    {"g"_L1, Measure::MetricWhole},
    {"gram"_L1, Measure::MetricWhole},
    {"grams"_L1, Measure::MetricWhole},
    {"ml"_L1, Measure::MetricWhole},
    {"millilitre"_L1, Measure::MetricWhole},
    {"millilitres"_L1, Measure::MetricWhole},
    {"milliliter"_L1, Measure::MetricWhole},
    {"milliliters"_L1, Measure::MetricWhole},
    {"kg"_L1, Measure::Metric},
    {"kilogram"_L1, Measure::Metric},
    {"kilograms"_L1, Measure::Metric},
    {"l"_L1, Measure::Metric},
    {"litre"_L1, Measure::Metric},
    {"litres"_L1, Measure::Metric},
    {"liter"_L1, Measure::Metric},
    {"liters"_L1, Measure::Metric},
    {"tbsp"_L1, Measure::Spoon},
    {"tsp"_L1, Measure::Spoon},
    {"tablespoon"_L1, Measure::Spoon},
    {"tablespoons"_L1, Measure::Spoon},
    {"teaspoon"_L1, Measure::Spoon},
    {"teaspoons"_L1, Measure::Spoon},
    {"cup"_L1, Measure::Spoon},
    {"cups"_L1, Measure::Spoon},
    {"mm"_L1, Measure::Never},
    {"cm"_L1, Measure::Never},
    {"m"_L1, Measure::Never},
    {"inch"_L1, Measure::Never},
    {"inches"_L1, Measure::Never},
    {"in"_L1, Measure::Never},
    {"degree"_L1, Measure::Never},
    {"degrees"_L1, Measure::Never},
    {"percent"_L1, Measure::Never},
    {"second"_L1, Measure::Never},
    {"seconds"_L1, Measure::Never},
    {"sec"_L1, Measure::Never},
    {"secs"_L1, Measure::Never},
    {"minute"_L1, Measure::Never},
    {"minutes"_L1, Measure::Never},
    {"min"_L1, Measure::Never},
    {"mins"_L1, Measure::Never},
    {"hour"_L1, Measure::Never},
    {"hours"_L1, Measure::Never},
    {"hr"_L1, Measure::Never},
    {"hrs"_L1, Measure::Never},
}};

// Singular and plural of the unit and count words the catalog writes after an amount. A word
// absent here ("star anise", "shrimp", "zucchini", "yuzu") reads the same in both numbers.
struct Inflection {
    QLatin1StringView singular;
    QLatin1StringView plural;
};

constexpr std::array<Inflection, 45> kInflections{{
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
    // Count words.
    {"ball"_L1, "balls"_L1},
    {"breast"_L1, "breasts"_L1},
    {"bunch"_L1, "bunches"_L1},
    {"carrot"_L1, "carrots"_L1},
    {"chili"_L1, "chilies"_L1},
    {"clove"_L1, "cloves"_L1},
    {"egg"_L1, "eggs"_L1},
    {"handful"_L1, "handfuls"_L1},
    {"head"_L1, "heads"_L1},
    {"leaf"_L1, "leaves"_L1},
    {"leek"_L1, "leeks"_L1},
    {"leg"_L1, "legs"_L1},
    {"lemon"_L1, "lemons"_L1},
    {"lime"_L1, "limes"_L1},
    {"mushroom"_L1, "mushrooms"_L1},
    {"onion"_L1, "onions"_L1},
    {"orange"_L1, "oranges"_L1},
    {"pat"_L1, "pats"_L1},
    {"piece"_L1, "pieces"_L1},
    {"pod"_L1, "pods"_L1},
    {"portion"_L1, "portions"_L1},
    {"prawn"_L1, "prawns"_L1},
    {"puff"_L1, "puffs"_L1},
    {"rind"_L1, "rinds"_L1},
    {"root"_L1, "roots"_L1},
    {"scallion"_L1, "scallions"_L1},
    {"shallot"_L1, "shallots"_L1},
    {"sheet"_L1, "sheets"_L1},
    {"slice"_L1, "slices"_L1},
    {"sprig"_L1, "sprigs"_L1},
    {"stalk"_L1, "stalks"_L1},
    {"stick"_L1, "sticks"_L1},
    {"thigh"_L1, "thighs"_L1},
    {"tomato"_L1, "tomatoes"_L1},
    {"wrapper"_L1, "wrappers"_L1},
    {"yolk"_L1, "yolks"_L1},
}};

// Words that end the phrase after a count before its count word is found.
constexpr std::array<QLatin1StringView, 14> kPhraseEnds{
    "and"_L1,  "or"_L1, "of"_L1,   "with"_L1, "plus"_L1, "for"_L1, "in"_L1,
    "into"_L1, "to"_L1, "from"_L1, "each"_L1, "per"_L1,  "the"_L1, "a"_L1,
};
// How far after a count its count word may stand: "2 boneless, skinless chicken thighs".
constexpr int kMaxPhraseWords = 4;

// Phrases whose words stand for a share of the line's counted things and no longer fit once
// the count changes; each is replaced by a form that fits every count.
constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 1> kCountedPhrases{{
    {"zest of one and juice of both"_L1, "zest of half and juice of all"_L1},
}};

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

// The unit at i (where the text after the number, spaces skipped, continues) and its end.
struct Unit {
    Measure measure = Measure::Count;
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
        return Unit{Measure::Count, i, i};
    const char16_t c = r.d[i];
    if (c == u'%' || c == u'\u2103' || c == u'\u2109')
        return Unit{Measure::Never, i, i + 1};
    if (c == u'\u00B0') {
        // "°C", "°F", or the sign alone.
        const bool scale =
            i + 1 < r.n && !r.isLetter(i + 2) &&
            (textscan::asciiLower(r.d[i + 1]) == u'c' || textscan::asciiLower(r.d[i + 1]) == u'f');
        return Unit{Measure::Never, i, scale ? i + 2 : i + 1};
    }
    // "2-inch piece", "a 10-minute simmer": a number joined to a word describes, it does not
    // count.
    if (i == numberEnd && c == u'-' && r.isLetter(i + 1))
        return std::nullopt;
    const qsizetype e = r.wordEnd(i);
    if (e == i)
        return Unit{Measure::Count, i, i};
    const QStringView word(r.d + i, e - i);
    for (const UnitWord &u : kUnits) {
        if (equalsCaseless(word, u.word))
            return Unit{u.measure, i, e};
    }
    // "2nd": letters glued to a number that are no unit.
    if (i == numberEnd)
        return std::nullopt;
    return Unit{Measure::Count, i, i};
}

const Inflection *inflectionOf(QStringView word) {
    for (const Inflection &f : kInflections) {
        if (equalsCaseless(word, f.singular) || equalsCaseless(word, f.plural))
            return &f;
    }
    return nullptr;
}

// `word` in the number `singular`, when it is a table word written in the number
// `wasSingular`; none when it is not (then it names something else: "5 egg yolks").
std::optional<QString> agreeing(QStringView word, bool wasSingular, bool singular) {
    const Inflection *f = inflectionOf(word);
    if (!f)
        return std::nullopt;
    const QLatin1StringView was = wasSingular ? f->singular : f->plural;
    if (!equalsCaseless(word, was))
        return std::nullopt;
    QString now = singular ? QString(f->singular) : QString(f->plural);
    if (word.front().isUpper())
        now[0] = now[0].toUpper();
    return now;
}

// A number written back.
struct Written {
    QString text;
    bool singular = false;
};

// Up to two decimal places, halves away from zero, trailing zeros dropped.
Written writeDecimal(Rational v) {
    const qint64 hundredths = (2 * v.num * 100 + v.den) / (2 * v.den);
    QString text = QString::number(hundredths / 100);
    const qint64 places = hundredths % 100;
    if (places != 0) {
        text += u'.';
        text += QString::number(places / 10);
        if (places % 10 != 0)
            text += QString::number(places % 10);
    }
    return {text, hundredths == 100};
}

Written writeMetric(Rational v, bool wholeFromTen) {
    if (wholeFromTen && v.num >= 10 * v.den) {
        const qint64 whole = (2 * v.num + v.den) / (2 * v.den);
        return {QString::number(whole), false};
    }
    return writeDecimal(v);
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
        return {QString::number(whole), whole == 1};
    if (near(1, 1))
        return {QString::number(whole + 1), whole + 1 == 1};
    for (const Vulgar &f : kWrittenFractions) {
        if (near(f.num, f.den)) {
            QString text = whole > 0 ? QString::number(whole) : QString();
            text += QChar(f.glyph);
            return {text, whole == 0};
        }
    }
    return writeDecimal(v);
}

Written write(Rational v, Measure measure) {
    switch (measure) {
    case Measure::Metric:
        return writeMetric(v, false);
    case Measure::MetricWhole:
        return writeMetric(v, true);
    case Measure::Count:
    case Measure::Spoon:
    case Measure::Never:
        break;
    }
    return writeCount(v);
}

Rational times(Rational v, ScaleFactor factor) {
    return Rational::of(v.num * factor.halves(), v.den * 2);
}

} // namespace

QString scaleIngredient(const QString &line, ScaleFactor factor) {
    if (factor.isOne())
        return line;
    const Reader r(line);
    QString out;
    out.reserve(line.size() + 8);
    qsizetype copied = 0; // line[copied, i) is still to be copied
    bool scaledAny = false;
    const auto copyUpTo = [&](qsizetype end) {
        out += QStringView(line).sliced(copied, end - copied);
        copied = end;
    };

    qsizetype i = 0;
    while (i < r.n) {
        const char16_t c = r.d[i];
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
        std::optional<Number> last;
        qsizetype joiner = -1;
        if (const qsizetype k = r.joinerEnd(first->end); k >= 0) {
            last = r.number(k);
            if (last)
                joiner = k;
        }
        const qsizetype amountEnd = last ? last->end : first->end;
        const std::optional<Unit> unit = unitAt(r, amountEnd);
        if (!unit) {
            skipNumber();
            continue;
        }
        const bool perPiece = unit->measure != Measure::Count && unit->end > unit->begin && [&] {
            const qsizetype w = r.skipSpaces(unit->end);
            return equalsCaseless(QStringView(r.d + w, r.wordEnd(w) - w), "each"_L1);
        }();
        if (unit->measure == Measure::Never || perPiece) {
            i = std::max(unit->end, amountEnd);
            continue;
        }

        // The amount itself, each end of a range on its own.
        copyUpTo(i);
        const Written a = write(times(first->value, factor), unit->measure);
        out += a.text;
        Written b = a;
        if (last) {
            out += QStringView(line).sliced(first->end, joiner - first->end);
            b = write(times(last->value, factor), unit->measure);
            out += b.text;
        }
        copied = amountEnd;
        scaledAny = true;
        const bool wasSingular = (last ? *last : *first).singular();

        // The unit or count word after it agrees with the new number.
        i = std::max(unit->end, amountEnd);
        if (unit->measure != Measure::Count) {
            const QStringView word(r.d + unit->begin, unit->end - unit->begin);
            if (const auto agreed = agreeing(word, wasSingular, b.singular)) {
                copyUpTo(unit->begin);
                out += *agreed;
                copied = unit->end;
            }
            continue;
        }
        qsizetype w = unit->begin;
        for (int words = 0; words < kMaxPhraseWords; ++words) {
            const qsizetype e = r.wordEnd(w);
            if (e == w)
                break;
            const QStringView word(r.d + w, e - w);
            if (isOneOf(word, kPhraseEnds))
                break;
            if (const auto agreed = agreeing(word, wasSingular, b.singular)) {
                copyUpTo(w);
                out += *agreed;
                copied = e;
                i = e;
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
    }
    copyUpTo(r.n);
    if (scaledAny) {
        for (const auto &[phrase, fitting] : kCountedPhrases)
            out.replace(phrase, fitting);
    }
    return out;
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
