#pragma once

#include <QStringList>

struct Sauce;

// The distinct alcohol words (lower case, canonical: lager, stout and ale are "beer", whisky is
// "whiskey") named by the lines, in order of first appearance. "wine vinegar" is not alcohol.
[[nodiscard]] QStringList alcoholIn(const QStringList &lines);

// alcoholIn over the sauce's own ingredient lines.
[[nodiscard]] QStringList alcoholForSauce(const Sauce &sauce);
