/*
 * Finds quantities in recipe text and rewrites them so that a line breaker keeps each in one
 * piece. pattern() matches a number with an optional range and an optional unit,
 * unbreakableSpans() keeps the matches that have at least one of the two, and
 * withUnbreakableSpans() copies the text with those stretches changed.
 */
#include "keep_together.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QRegularExpression &pattern() {
    // A number: digits with a decimal or fraction part, a vulgar fraction, or both ("1½").
    static const QString number = u"(?:\\d+(?:[.,/]\\d+)?[½⅓⅔¼¾⅛]?|[½⅓⅔¼¾⅛])"_s;
    // A short unit may stand before a longer one: in "2 litres" the "l" matches first, the
    // lookahead after the unit rejects it because a letter follows, and the search goes on to
    // "litres".
    static const QString unit =
        u"(?:tbsps?|tsps?|tablespoons?|teaspoons?|cups?|kg|mg|g|ml|cl|dl|l|litres?|liters?"
        u"|oz|lbs?|cm|mm|minutes?|mins?|hours?|hrs?|h|seconds?|secs?|s|°\\s?[CF]|%)"_s;
    static const QRegularExpression re(
        u"(?<![\\p{L}\\d])"_s + number + u"(?<range>\\s*[–—-]\\s*"_s + number + u")?"_s +
            u"(?<unit>\\s*"_s + unit + u"(?![\\p{L}\\d]))?"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

} // namespace

QString withUnbreakableSpans(const QString &text) {
    const auto spans = unbreakableSpans(text);
    if (spans.isEmpty())
        return text;
    // At most one dash fits in a span, so two extra units per span are ample: "10–12 hours" grows
    // from 11 units to 12.
    QString result;
    result.reserve(text.size() + spans.size() * 2);
    qsizetype from = 0;
    for (const auto &[start, end] : spans) {
        // Copying the gap up to the next span relies on the spans being sorted and free of
        // overlap.
        result += QStringView(text).mid(from, start - from);
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = text.at(i);
            if (c.isSpace()) {
                result += QChar(0x00A0);
            } else {
                result += c;
                if (c == u'–' || c == u'—' || c == u'-')
                    result += QChar(0x2060);
            }
        }
        from = end;
    }
    result += QStringView(text).mid(from);
    return result;
}

QList<std::pair<qsizetype, qsizetype>> unbreakableSpans(const QString &text) {
    QList<std::pair<qsizetype, qsizetype>> spans;
    auto it = pattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A number alone is one word already.
        if (m.capturedLength(u"range") == 0 && m.capturedLength(u"unit") == 0)
            continue;
        // White space counts only together with the number or unit after it, so a span never ends
        // in a space.
        spans.append({m.capturedStart(), m.capturedEnd()});
    }
    return spans;
}
