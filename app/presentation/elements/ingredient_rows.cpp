/*
 * Turns scaled ingredient lines into the maps a list view reads, one per line in the same order;
 * an empty list gives an empty result.
 */
#include "ingredient_rows.h"

#include "core/amount_scaling.h"

#include <QVariantMap>

QVariantList ingredientRows(const QList<ScaledIngredient> &lines) {
    QVariantList rows;
    rows.reserve(lines.size());
    for (const ScaledIngredient &line : lines) {
        rows.append(QVariantMap{{QStringLiteral("text"), line.text},
                                {QStringLiteral("rough"), line.rough()},
                                {QStringLiteral("name"), line.spoken()},
                                {QStringLiteral("html"), line.text.toHtmlEscaped()}});
    }
    return rows;
}
