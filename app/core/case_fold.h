#pragma once

#include <QString>
#include <QStringView>

// Full Unicode case folding (the C and F mappings of CaseFolding.txt): texts that differ only
// in case fold to the same text, final sigma and expansions included, so "ΦΑΚΟΣ" and "φακος"
// fold alike, and so do "STRASSE" and "straße". QString::toLower has no final-sigma rule and
// toCaseFolded only the one-to-one mappings.
[[nodiscard]] QString foldCase(QStringView text);
