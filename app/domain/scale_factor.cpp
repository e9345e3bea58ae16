/*
 * Looks factors up by number or text among the six allowed ones and writes them back as text.
 */
#include "scale_factor.h"

std::optional<ScaleFactor> ScaleFactor::fromValue(double value) {
    for (const ScaleFactor f : all()) {
        // Exact comparison works because halves have exact binary doubles; 0.7 or NaN matches
        // none.
        if (f.value() == value)
            return f;
    }
    return std::nullopt;
}

std::optional<ScaleFactor> ScaleFactor::fromDecimal(QStringView text) {
    for (const ScaleFactor f : all()) {
        if (text == f.decimal())
            return f;
    }
    return std::nullopt;
}

QString ScaleFactor::label() const {
    const int whole = m_halves / 2;
    QString text = whole > 0 ? QString::number(whole) : QString();
    // Three halves give "1" plus "½"; one half has no whole part, giving "½" alone.
    if (m_halves % 2 != 0)
        text += QChar(u'\u00BD');
    return text;
}

QString ScaleFactor::decimal() const {
    return QString::number(m_halves / 2) + (m_halves % 2 != 0 ? QStringLiteral(".5") : QString());
}
