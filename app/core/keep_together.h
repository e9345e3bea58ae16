#pragma once

#include "core/library_export.h"

#include <QList>
#include <QString>

#include <utility>

// Where a line of a printed recipe must not break: inside a range of numbers ("3–4", "10-12",
// "1½–2") and between a number (or range) and its unit of measure or time ("600 g", "2 tbsp",
// "10–12 hours", "180 °C"). Counts such as "2 scallions" are no units and may break.
// Returns [start, end) stretches in UTF-16 code units, in order, not overlapping.
[[nodiscard]] QList<std::pair<qsizetype, qsizetype>> unbreakableSpans(const QString &text);

// The text as a line breaker keeps it: inside every unbreakable span, white space becomes a
// no-break space (U+00A0) and a word joiner (U+2060) follows every dash. What it shows is
// unchanged.
[[nodiscard]] BROTHWELL_APP_API QString withUnbreakableSpans(const QString &text);
