// Differential test: the hand-written matchers of the text rules against the same regular
// expressions run by Qt's own ECMAScript engine, over generated near-miss texts.
#include "core/alcohol.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "domain/recipe.h"
#include "domain/sauce.h"

#include <QJSEngine>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The patterns exactly as the rules define them (the first joiner is an en dash).
const QString kTimePattern = u"(\\d+(?:\\.\\d+)?)(?:\\s*(?:\u2013|-|to)\\s*(\\d+(?:\\.\\d+)?))?\\s*"
                             u"(hours?|hrs?|minutes?|mins?|seconds?|secs?)\\b"_s;
// The single capture group holds the drink, which the oracle lowercases and maps to its canonical
// name. The word boundaries at both ends keep "pale" and "beers" out, and "whiske?y" takes both
// spellings but not "whiskeey".
const QString kAlcoholPattern =
    u"\\b(beer|lager|stout|ale|wine|mirin|sake|shaoxing|sherry|bourbon|whiske?y|rum|vodka|"
    u"brandy|cognac|soju|tequila|liqueur)\\b"_s;
// Cut from a line before the search for drinks, so "wine vinegar" alone yields nothing. It needs
// exactly one plain space and a boundary at the end: "wine vinegars" is left in place and still
// counts as wine.
const QString kExclusionPattern = u"\\bwine vinegar\\b"_s;
const QString kBatchPattern = u"\\bbatch\\b"_s;

// Evaluates to a factory that takes the patterns and returns the three reference functions.
// stepTime takes the first match only, uses the first number of a range, and rounds in integers:
// "12.01 min" is 1201 * 60 = 72060 over 100, so 720 with rest 60, which rounds up to 721. Results
// outside 10 to 43200 seconds become null, even if a later phrase would fit. The alcohol
// expression is global and keeps its position between calls, hence the lastIndex reset for each
// line.
const char *kOracle = R"JS(
(function (timePattern, alcoholPattern, exclusionPattern, batchPattern) {
    var timeRe = new RegExp(timePattern, 'i');
    var alcoholRe = new RegExp(alcoholPattern, 'gi');
    var exclusionRe = new RegExp(exclusionPattern, 'gi');
    var canonical = { lager: 'beer', stout: 'beer', ale: 'beer', whisky: 'whiskey' };
    return {
        stepTime: function (text) {
            var m = timeRe.exec(text);
            if (m === null) return null;
            var unit = m[3].charAt(0).toLowerCase();
            var factor = unit === 'h' ? 3600 : unit === 'm' ? 60 : 1;
            var parts = m[1].split('.');
            var fraction = parts.length > 1 ? parts[1] : '';
            var seconds;
            if ((parts[0] + fraction).length <= 12) {
                // Exact in integer arithmetic: digits * factor / 10^k, halves away from zero.
                var scaled = parseInt(parts[0] + fraction, 10) * factor;
                var scale = Math.pow(10, fraction.length);
                var rest = scaled % scale;
                seconds = (scaled - rest) / scale + (2 * rest >= scale ? 1 : 0);
            } else {
                seconds = Math.round(parseFloat(m[1]) * factor);
            }
            if (seconds < 10 || seconds > 43200) return null;
            return [seconds, m[0]];
        },
        alcohol: function (lines) {
            var out = [];
            for (var i = 0; i < lines.length; ++i) {
                var line = lines[i].replace(exclusionRe, '');
                alcoholRe.lastIndex = 0;
                var m;
                while ((m = alcoholRe.exec(line)) !== null) {
                    var w = m[1].toLowerCase();
                    if (canonical.hasOwnProperty(w)) w = canonical[w];
                    if (out.indexOf(w) < 0) out.push(w);
                }
            }
            return out;
        },
        batch: function (text) { return new RegExp(batchPattern, 'i').test(text); }
    };
})
)JS";

QString escaped(const QString &text) {
    QString out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    }
    return out;
}

// Source of the test texts. The fixed seed makes a run repeatable, but all draws share one
// sequence, so adding or reordering a draw changes every text after it.
class Generator {
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    // Joins the tokens with no separator, so fragments can form new words ("min" + "ute") or
    // longer numbers ("1" + "2"). Spaces appear only where the vocabulary supplies them.
    QString text(const QStringList &vocabulary, int maxTokens) {
        QString out;
        // bounded() excludes its limit, so this gives 1 to maxTokens tokens; maxTokens must be
        // positive.
        const int tokens = 1 + int(m_random.bounded(maxTokens));
        for (int i = 0; i < tokens; ++i)
            out += pick(vocabulary);
        // Flip the case of some ASCII letters so case-insensitivity is exercised everywhere.
        for (QChar &c : out) {
            // Limited to ASCII because changing the case of a look-alike would destroy it: U+017F
            // uppercases to a plain S.
            if (c.unicode() < 0x80 && c.isLetter() && m_random.bounded(4) == 0)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return out;
    }

    int bounded(int n) { return int(m_random.bounded(n)); }

    // Uniform over the entries, so listing a token twice doubles its chance. The list must not be
    // empty.
    QString pick(const QStringList &from) {
        return from[int(m_random.bounded(qsizetype(from.size())))];
    }

private:
    QRandomGenerator m_random;
};

// Characters on which definitions of white space differ. For example, ECMAScript's \s accepts
// U+FEFF but not U+0085, while QChar::isSpace() does the opposite.
const QStringList kSpaces{u" "_s,      u" "_s,      u"  "_s,     u"\t"_s,     u"\u00A0"_s,
                          u"\u2028"_s, u"\u2029"_s, u"\u3000"_s, u"\u2000"_s, u"\u200A"_s,
                          u"\u202F"_s, u"\uFEFF"_s, u"\n"_s,     u"\u000B"_s, u"\u180E"_s,
                          u"\u200B"_s, u"\u0085"_s};

// Whole units, fragments and look-alikes. Without the u flag, ECMAScript neither folds U+017F to s
// nor counts U+0661 as a digit, so a matcher using Unicode-wide rules would differ here. Repeated
// entries are deliberate weights.
QStringList timeVocabulary() {
    QStringList v{u"0"_s,      u"1"_s,      u"2"_s,      u"5"_s,          u"9"_s,
                  u"10"_s,     u"12"_s,     u"30"_s,     u"43200"_s,      u"99999"_s,
                  u"100000"_s, u"0.0025"_s, u"9.5"_s,    u"9.4"_s,        u"12.01"_s,
                  u"1.5"_s,    u"007"_s,    u"."_s,      u"."_s,          u","_s,
                  u"/"_s,      u"\u2013"_s, u"\u2013"_s, u"\u2014"_s,     u"-"_s,
                  u"-"_s,      u"to"_s,     u"to"_s,     u"tomato"_s,     u"hour"_s,
                  u"hours"_s,  u"hr"_s,     u"hrs"_s,    u"minute"_s,     u"minutes"_s,
                  u"min"_s,    u"mins"_s,   u"second"_s, u"seconds"_s,    u"sec"_s,
                  u"secs"_s,   u"m"_s,      u"h"_s,      u"s"_s,          u"x"_s,
                  u"_"_s,      u"e"_s,      u"ute"_s,    u"\u017F"_s,     u"\u212A"_s,
                  u"\u0131"_s, u"\u00E9"_s, u"\u0661"_s, u"\U0001F35C"_s, u"Simmer "_s};
    // Added twice so that 34 of the 89 entries are white space, which the pattern allows between
    // all its parts.
    v += kSpaces;
    v += kSpaces;
    return v;
}

// A time phrase built part by part (number, optional range, white space, unit) where every part
// may be a near miss, between random noise; about half of these match.
QString timePhrase(Generator &gen, const QStringList &noise) {
    // Malformed numbers can still match in part: "1.2.3 min" gives "2.3 min", and "1/2 min" gives
    // "2 min".
    static const QStringList numbers{u"0"_s,     u"2"_s,   u"5"_s,      u"10"_s,    u"12"_s,
                                     u"45"_s,    u"1.5"_s, u"0.25"_s,   u"9.5"_s,   u"12.01"_s,
                                     u"007"_s,   u"1."_s,  u"1.2.3"_s,  u"1,5"_s,   u"1/2"_s,
                                     u"43200"_s, u"720"_s, u"0.0028"_s, u"99999"_s, u"123456"_s};
    // Only the first four join a range. After any other, the search moves on to the second number:
    // "2--5 min" is "5 min", 300 seconds rather than 120.
    static const QStringList joiners{u"\u2013"_s, u"-"_s,  u"to"_s, u"TO"_s,
                                     u"\u2014"_s, u"--"_s, u"t"_s,  u"too"_s};
    static const QStringList spaces{
        QString(),   QString(),   u" "_s,      u"  "_s,     u"\t"_s,     u"\u00A0"_s,  u"\u2028"_s,
        u"\u3000"_s, u"\u180E"_s, u"\u200B"_s, u"\uFEFF"_s, u"\u0085"_s, u" \u2029 "_s};
    // The last few entries break the closing word boundary or the spelling: in "mins2" and "min_"
    // a word character follows the unit.
    static const QStringList units{
        u"hour"_s, u"hours"_s,  u"hr"_s,      u"hrs"_s,       u"minute"_s, u"minutes"_s, u"min"_s,
        u"mins"_s, u"second"_s, u"seconds"_s, u"sec"_s,       u"secs"_s,   u"hourss"_s,  u"mi"_s,
        u"m"_s,    u"h"_s,      u"s"_s,       u"\u017Fecs"_s, u"mins2"_s,  u"min_"_s};
    // What follows decides the closing boundary. "x", "_" and "2" are word characters and spoil
    // the unit, whereas U+00E9 is not one in ECMAScript, so the unit before it still matches.
    static const QStringList after{QString(), QString(), u"."_s, u","_s,      u" "_s,     u"x"_s,
                                   u"_"_s,    u"-"_s,    u"2"_s, u"\u00E9"_s, u"\u212A"_s};
    // Leading noise may end in a digit or a point and so become part of the number that follows.
    QString out = gen.text(noise, 3);
    out += gen.pick(numbers);
    if (gen.bounded(2) == 0)
        out += gen.pick(spaces) + gen.pick(joiners) + gen.pick(spaces) + gen.pick(numbers);
    out += gen.pick(spaces) + gen.pick(units) + gen.pick(after);
    if (gen.bounded(2) == 0)
        out += gen.text(noise, 4);
    return out;
}

// Drinks, near misses and the pieces of the exclusion. Tokens can also nest it: "wine wine vinegar
// vinegar" loses its middle in one pass, and the "wine" left over still counts.
QStringList alcoholVocabulary() {
    QStringList v{u"beer"_s,
                  u"lager"_s,
                  u"stout"_s,
                  u"ale"_s,
                  u"wine"_s,
                  u"wine"_s,
                  u"mirin"_s,
                  u"sake"_s,
                  u"shaoxing"_s,
                  u"sherry"_s,
                  u"bourbon"_s,
                  u"whiskey"_s,
                  u"whisky"_s,
                  u"whiskeey"_s,
                  u"rum"_s,
                  u"vodka"_s,
                  u"brandy"_s,
                  u"cognac"_s,
                  u"soju"_s,
                  u"tequila"_s,
                  u"liqueur"_s,
                  u"vinegar"_s,
                  u"vinegar"_s,
                  u"vinegars"_s,
                  u"wine vinegar"_s,
                  u"wine vinegar"_s,
                  u"beers"_s,
                  u"pale"_s,
                  u"s"_s,
                  u"x"_s,
                  u"2"_s,
                  u"_"_s,
                  u"-"_s,
                  u","_s,
                  u"\u017F"_s,
                  u"\u212A"_s,
                  u"\u0130"_s,
                  u"\u00E9"_s,
                  u"\U0001F376"_s,
                  u"1 tbsp "_s};
    v += kSpaces;
    // Eight more plain spaces, since words glued together have no boundary between them and would
    // rarely match.
    v += QStringList(8, u" "_s);
    return v;
}

// Joined tokens give both outcomes: "batch-cooked" matches, while "rebatch", "batch2" and "batch_"
// have a word character next to the word and do not.
QStringList batchVocabulary() {
    QStringList v{u"batch"_s,  u"batch"_s,  u"batches"_s, u"Batchelor"_s, u"re"_s,
                  u"-"_s,      u"cooked"_s, u"_"_s,       u"2"_s,         u"\u017F"_s,
                  u"\u00E9"_s, u"."_s,      u"tare "_s};
    v += kSpaces;
    return v;
}

} // namespace

// Qt Test runs initTestCase() first and skips the tests if it fails, so each test can rely on
// m_oracle being filled.
class TstTextRulesOracle final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stepTimeAgreesWithEcmaScript();
    void alcoholAgreesWithEcmaScript();
    void batchAgreesWithEcmaScript();

private:
    // Declared before m_oracle so that it is destroyed after it; the value belongs to this engine.
    QJSEngine m_engine;
    QJSValue m_oracle;
};

void TstTextRulesOracle::initTestCase() {
    const QJSValue factory = m_engine.evaluate(QString::fromUtf8(kOracle));
    QVERIFY2(!factory.isError(), qPrintable(factory.toString()));
    // The patterns go in as strings, so both the script and this file use one definition. If the
    // RegExp constructor rejects one here, the exception comes back as an error value, which the
    // next check reports.
    m_oracle = factory.call({QJSValue(kTimePattern), QJSValue(kAlcoholPattern),
                             QJSValue(kExclusionPattern), QJSValue(kBatchPattern)});
    QVERIFY2(!m_oracle.isError(), qPrintable(m_oracle.toString()));
    // The oracle itself must know the rules' own examples.
    const QJSValue sample = m_oracle.property(u"stepTime"_s).call({u"Boil 2\u20133 minutes"_s});
    // The first number of the range sets the time, 2 * 60 = 120, while the label covers the whole
    // range.
    QCOMPARE(sample.property(0).toInt(), 120);
    QCOMPARE(sample.property(1).toString(), u"2\u20133 minutes"_s);
}

void TstTextRulesOracle::stepTimeAgreesWithEcmaScript() {
    Generator gen(20240611);
    const QStringList vocabulary = timeVocabulary();
    const QJSValue stepTime = m_oracle.property(u"stepTime"_s);
    int found = 0;
    constexpr int kCases = 8000;
    for (int i = 0; i < kCases; ++i) {
        // Even cases are free token noise, odd ones a phrase assembled to come close to the
        // pattern.
        const QString text = i % 2 == 0 ? gen.text(vocabulary, 12) : timePhrase(gen, vocabulary);
        const QJSValue expected = stepTime.call({QJSValue(text)});
        // A script exception is returned as a value that is not null, so without this check it
        // would pass for a match.
        QVERIFY2(!expected.isError(), qPrintable(expected.toString()));
        const std::optional<StepTime> actual = findStepTime(text);
        const QByteArray where = escaped(text).toUtf8();
        QVERIFY2(actual.has_value() == !expected.isNull(), where.constData());
        if (actual) {
            ++found;
            QVERIFY2(actual->duration.count() == expected.property(0).toInt(), where.constData());
            // The label must equal the matched text exactly, including its case and inner white
            // space.
            QVERIFY2(actual->label == expected.property(1).toString(), where.constData());
        }
    }
    // The generated texts must reach both outcomes often, or the comparison proves little.
    QVERIFY2(found > kCases / 10 && found < kCases * 9 / 10, qPrintable(QString::number(found)));
}

void TstTextRulesOracle::alcoholAgreesWithEcmaScript() {
    Generator gen(7);
    const QStringList vocabulary = alcoholVocabulary();
    const QJSValue alcohol = m_oracle.property(u"alcohol"_s);
    int nonEmpty = 0;
    constexpr int kCases = 4000;
    for (int i = 0; i < kCases; ++i) {
        QStringList lines;
        const int count = 1 + gen.bounded(3);
        for (int l = 0; l < count; ++l)
            lines << gen.text(vocabulary, 10);
        const QStringList expected =
            alcohol.call({m_engine.toScriptValue(lines)}).toVariant().toStringList();
        const QStringList actual = alcoholIn(lines);
        if (!actual.isEmpty())
            ++nonEmpty;
        // Compares order as well as content: canonical names in order of first appearance, without
        // duplicates across lines. "Lager" followed by "beer, Whisky" gives beer, whiskey.
        QVERIFY2(actual == expected,
                 qPrintable(escaped(lines.join(u" | "_s)) + u" => "_s + actual.join(u',') +
                            u" vs "_s + expected.join(u',')));
    }
    // Between 10 and 90 percent, here 401 to 3599 cases, must name a drink; otherwise agreement
    // could come from empty lists alone.
    QVERIFY2(nonEmpty > kCases / 10 && nonEmpty < kCases * 9 / 10,
             qPrintable(QString::number(nonEmpty)));
}

void TstTextRulesOracle::batchAgreesWithEcmaScript() {
    Generator gen(99);
    const QStringList vocabulary = batchVocabulary();
    const QJSValue batch = m_oracle.property(u"batch"_s);
    const Sauce sauce;
    int dropped = 0;
    constexpr int kCases = 3000;
    for (int i = 0; i < kCases; ++i) {
        Recipe recipe;
        // With a single ingredient, an empty shopping list means that this very line was dropped.
        recipe.ingredients = {gen.text(vocabulary, 6)};
        const bool expectedDrop = batch.call({QJSValue(recipe.ingredients.first())}).toBool();
        const bool actualDrop = shoppingLinesFor(recipe, &sauce).isEmpty();
        if (actualDrop)
            ++dropped;
        QVERIFY2(actualDrop == expectedDrop, qPrintable(escaped(recipe.ingredients.first())));
    }
    QVERIFY2(dropped > kCases / 10 && dropped < kCases * 9 / 10,
             qPrintable(QString::number(dropped)));
}

// No window is needed, but QJSEngine requires the core application object this main creates.
QTEST_GUILESS_MAIN(TstTextRulesOracle)
#include "tst_text_rules_oracle.moc"
