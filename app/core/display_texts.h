/*
 * Lets QML call the C++ text functions of S, which it cannot reach directly because they belong to
 * no QML type. Each inline method passes its arguments on unchanged and returns the finished
 * string, so wording and plural rules stay out of the QML files. The object holds no state of its
 * own, and the methods can be called in any order.
 */
#pragma once

#include "strings.h"

#include <QObject>
#include <qqmlregistration.h>

// S for QML: `S.recipeCount(n)` etc. in module Brothwell.
class DisplayTexts final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(S)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(DisplayTexts)

public:
    // The default parent makes the type default-constructible, which lets the QML engine create
    // the singleton itself.
    explicit DisplayTexts(QObject *parent = nullptr) : QObject(parent) {}

    // S:: here is the C++ scope from strings.h; the QML name S is only a registration and does not
    // clash with it.
    Q_INVOKABLE QString recipeCount(int n) const { return S::recipeCount(n); }
    Q_INVOKABLE QString sauceUsedIn(int n) const { return S::sauceUsedIn(n); }
    Q_INVOKABLE QString addedToShopping(int n) const { return S::addedToShopping(n); }
    Q_INVOKABLE QString remaining(int n) const { return S::remaining(n); }
    Q_INVOKABLE QString itemsCleared(int n) const { return S::itemsCleared(n); }
    Q_INVOKABLE QString stepOf(int n, int m) const { return S::stepOf(n, m); }
    // The clock arrives as finished text, for example the result of formatClock() below, not as
    // seconds.
    Q_INVOKABLE QString stepTimerChip(int n, const QString &clock) const {
        return S::stepTimerChip(n, clock);
    }
    Q_INVOKABLE QString stepTimerChipFinished(int n) const { return S::stepTimerChipFinished(n); }
    Q_INVOKABLE QString stopRunningTimers(int n) const { return S::stopRunningTimers(n); }
    Q_INVOKABLE QString goToStep(int n) const { return S::goToStep(n); }
    Q_INVOKABLE QString timerFor(const QString &label) const { return S::timerFor(label); }
    Q_INVOKABLE QString alcoholWarningTitle(const QStringList &words) const {
        return S::alcoholWarningTitle(words);
    }
    Q_INVOKABLE QString alcoholAdvice() const { return S::alcoholAdvice(); }
    Q_INVOKABLE QString appVersion(const QString &version, const QString &build) const {
        return S::appVersion(version, build);
    }
    // Neither number is adjusted here, so a view that counts pages from 0 has to add 1 itself.
    Q_INVOKABLE QString pageOfPages(int page, int pages) const {
        return S::pageOfPages(page, pages);
    }
    Q_INVOKABLE QString saveToFavorites(const QString &name) const {
        return S::saveToFavorites(name);
    }
    Q_INVOKABLE QString removeFromFavorites(const QString &name) const {
        return S::removeFromFavorites(name);
    }
    Q_INVOKABLE QString numberedStep(int n, const QString &text) const {
        return S::numberedStep(n, text);
    }
    Q_INVOKABLE QString stepNumber(int n) const { return S::stepNumber(n); }
    // The clock format, for views that show a time left in seconds.
    Q_INVOKABLE QString formatClock(double seconds) const;
};
