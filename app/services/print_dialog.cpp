/*
 * Splits the typed text at commas, checks each part as one page or a range of two, and writes the
 * list anew from the parsed numbers, so " 1-3, 05" becomes "1-3,5".
 */
#include "print_dialog.h"

#include <QStringList>

std::optional<QString> normalizePageRanges(const QString &typed) {
    if (typed.trimmed().isEmpty())
        return QString();
    QStringList ranges;
    for (const QString &part : typed.split(u',')) {
        const QStringList ends = part.split(u'-');
        // Three ends, as in "1-2-3". An empty end, as in "3-" or "1,,2", fails in toInt below.
        if (ends.size() > 2)
            return std::nullopt;
        QList<int> pages;
        for (const QString &end : ends) {
            bool ok = false;
            const QString digits = end.trimmed();
            const int page = digits.toInt(&ok);
            // Digits only: no sign, no spaces inside a number.
            if (!ok || page < 1 || digits.contains(u'+') || digits.contains(u' '))
                return std::nullopt;
            pages.append(page);
        }
        if (pages.size() == 2 && pages[0] > pages[1])
            return std::nullopt;
        // "4-4" shrinks to "4".
        ranges.append(pages.size() == 1 || pages[0] == pages[1]
                          ? QString::number(pages[0])
                          : QString::number(pages[0]) + u'-' + QString::number(pages[1]));
    }
    return ranges.join(u',');
}
