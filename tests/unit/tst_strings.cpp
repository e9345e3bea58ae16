/*
 * Checks the English texts that S builds, once through direct C++ calls and once through the QML
 * singleton of the same name. Both tests are table driven: Qt Test runs the _data function first
 * and then the test body once per row, so covering another text takes one more row. In
 * texts_data() the S functions already run while the table is filled, and texts() just compares
 * two strings. The QML rows hold source text instead, which qmlSingleton() compiles and evaluates
 * row by row.
 */
#include "core/strings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TstStrings final : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void qmlSingleton_data();
    void qmlSingleton();
};

void TstStrings::texts_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The counts 0, 1, 2 and 5 pin the plural rule: the singular belongs to 1 alone, and 0 takes
    // the plural form.
    QTest::newRow("recipeCount 0") << S::recipeCount(0) << u"0 bowls"_s;
    QTest::newRow("recipeCount 1") << S::recipeCount(1) << u"1 bowl"_s;
    QTest::newRow("recipeCount 2") << S::recipeCount(2) << u"2 bowls"_s;
    QTest::newRow("recipeCount 5") << S::recipeCount(5) << u"5 bowls"_s;

    QTest::newRow("sauceUsedIn 0") << S::sauceUsedIn(0) << u"Used in 0 bowls"_s;
    QTest::newRow("sauceUsedIn 1") << S::sauceUsedIn(1) << u"Used in 1 bowl"_s;
    QTest::newRow("sauceUsedIn 2") << S::sauceUsedIn(2) << u"Used in 2 bowls"_s;
    QTest::newRow("sauceUsedIn 5") << S::sauceUsedIn(5) << u"Used in 5 bowls"_s;

    // Zero gets a sentence of its own here instead of "Added 0 items".
    QTest::newRow("addedToShopping 0")
        << S::addedToShopping(0) << u"Everything is already on your shopping list"_s;
    QTest::newRow("addedToShopping 1")
        << S::addedToShopping(1) << u"Added 1 item to your shopping list"_s;
    QTest::newRow("addedToShopping 2")
        << S::addedToShopping(2) << u"Added 2 items to your shopping list"_s;
    QTest::newRow("addedToShopping 5")
        << S::addedToShopping(5) << u"Added 5 items to your shopping list"_s;

    // There is no noun to inflect, so 1 reads like the other counts.
    QTest::newRow("remaining 0") << S::remaining(0) << u"0 to buy"_s;
    QTest::newRow("remaining 1") << S::remaining(1) << u"1 to buy"_s;
    QTest::newRow("remaining 2") << S::remaining(2) << u"2 to buy"_s;
    QTest::newRow("remaining 5") << S::remaining(5) << u"5 to buy"_s;

    QTest::newRow("itemsCleared 0") << S::itemsCleared(0) << u"0 items cleared"_s;
    QTest::newRow("itemsCleared 1") << S::itemsCleared(1) << u"1 item cleared"_s;
    QTest::newRow("itemsCleared 2") << S::itemsCleared(2) << u"2 items cleared"_s;
    QTest::newRow("itemsCleared 5") << S::itemsCleared(5) << u"5 items cleared"_s;

    QTest::newRow("stepOf 1 of 1") << S::stepOf(1, 1) << u"Step 1 of 1"_s;
    QTest::newRow("stepOf 2 of 5") << S::stepOf(2, 5) << u"Step 2 of 5"_s;
    QTest::newRow("stepOf 12 of 12") << S::stepOf(12, 12) << u"Step 12 of 12"_s;

    QTest::newRow("saveToFavorites")
        << S::saveToFavorites(u"Tantanmen"_s) << u"Save Tantanmen to favorites"_s;
    QTest::newRow("removeFromFavorites")
        << S::removeFromFavorites(u"Tantanmen"_s) << u"Remove Tantanmen from favorites"_s;
    QTest::newRow("saveFailed")
        << S::saveFailed()
        << u"Could not save your changes. Brothwell keeps them and tries again with your next "
           u"change and when it closes."_s;
    QTest::newRow("stepTimerChip") << S::stepTimerChip(2, u"9:55"_s) << u"Step 2: 9:55"_s;
    QTest::newRow("stepTimerChipFinished") << S::stepTimerChipFinished(3) << u"Step 3: Time's up"_s;
    QTest::newRow("stopRunningTimers 1") << S::stopRunningTimers(1) << u"Stop 1 running timer?"_s;
    QTest::newRow("stopRunningTimers 0") << S::stopRunningTimers(0) << u"Stop 0 running timers?"_s;
    QTest::newRow("stopRunningTimers 3") << S::stopRunningTimers(3) << u"Stop 3 running timers?"_s;
    QTest::newRow("goToStep") << S::goToStep(4) << u"Go to step 4"_s;
    QTest::newRow("timerFor") << S::timerFor(u"2\u20133 minutes"_s) << u"Timer: 2\u20133 minutes"_s;

    // Names are joined with ", " in the order given. A single name, as in the next row, gets no
    // separator.
    QTest::newRow("alcoholWarningTitle 3")
        << S::alcoholWarningTitle({u"shaoxing"_s, u"wine"_s, u"mirin"_s})
        << u"Contains alcohol: shaoxing, wine, mirin"_s;
    QTest::newRow("alcoholWarningTitle 1")
        << S::alcoholWarningTitle({u"beer"_s}) << u"Contains alcohol: beer"_s;

    QTest::newRow("appVersion") << S::appVersion(u"1.0.0"_s, u"1"_s) << u"Version 1.0.0 (1)"_s;
    // With both parts empty the bracketed build number is dropped, but the space after "Version"
    // stays.
    QTest::newRow("appVersion unknown") << S::appVersion({}, {}) << u"Version "_s;
    QTest::newRow("pageOfPages") << S::pageOfPages(1, 2) << u"1/2"_s;
    QTest::newRow("numberedStep") << S::numberedStep(10, u"Boil."_s) << u"10. Boil."_s;
    QTest::newRow("stepNumber") << S::stepNumber(3) << u"3."_s;
}

void TstStrings::texts() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TstStrings::qmlSingleton_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // These expressions are JavaScript, so a row also covers the conversion of its arguments and
    // result between QML and C++.
    QTest::newRow("recipeCount") << u"S.recipeCount(1)"_s << u"1 bowl"_s;
    QTest::newRow("sauceUsedIn") << u"S.sauceUsedIn(0)"_s << u"Used in 0 bowls"_s;
    QTest::newRow("addedToShopping")
        << u"S.addedToShopping(5)"_s << u"Added 5 items to your shopping list"_s;
    QTest::newRow("remaining") << u"S.remaining(0)"_s << u"0 to buy"_s;
    QTest::newRow("itemsCleared") << u"S.itemsCleared(1)"_s << u"1 item cleared"_s;
    QTest::newRow("stepOf") << u"S.stepOf(2, 7)"_s << u"Step 2 of 7"_s;
    QTest::newRow("saveToFavorites")
        << u"S.saveToFavorites('Tantanmen')"_s << u"Save Tantanmen to favorites"_s;
    QTest::newRow("removeFromFavorites")
        << u"S.removeFromFavorites('Tantanmen')"_s << u"Remove Tantanmen from favorites"_s;
    // 65.7 seconds is cut to 65, not rounded to 66, and gives 1:05. Minutes have no leading zero
    // while there are no hours.
    QTest::newRow("stepTimerChip")
        << u"S.stepTimerChip(4, S.formatClock(65.7))"_s << u"Step 4: 1:05"_s;
    QTest::newRow("stepTimerChipFinished")
        << u"S.stepTimerChipFinished(1)"_s << u"Step 1: Time's up"_s;
    QTest::newRow("timerFor") << u"S.timerFor('8 to 10 mins')"_s << u"Timer: 8 to 10 mins"_s;
    QTest::newRow("alcoholWarningTitle from a JS array")
        << u"S.alcoholWarningTitle(['sake', 'rum'])"_s << u"Contains alcohol: sake, rum"_s;
    QTest::newRow("appVersion") << u"S.appVersion('2.1.0', '7')"_s << u"Version 2.1.0 (7)"_s;
    QTest::newRow("pageOfPages") << u"S.pageOfPages(2, 3)"_s << u"2/3"_s;
    QTest::newRow("numberedStep") << u"S.numberedStep(1, 'Boil')"_s << u"1. Boil"_s;
    QTest::newRow("stepNumber") << u"S.stepNumber(4)"_s << u"4."_s;
    // 3725 = 1 * 3600 + 2 * 60 + 5. Once hours are shown, the minutes are padded to two digits.
    QTest::newRow("formatClock") << u"S.formatClock(3725)"_s << u"1:02:05"_s;
}

void TstStrings::qmlSingleton() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);

    // Declared first so that it is destroyed last, after the probe object and the component that
    // depend on it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The expression becomes the binding of a string property in a document compiled from memory.
    // The URL names that document in error messages; no file is loaded from it.
    component.setData(
        ("import QtQml\nimport Brothwell\nQtObject { property string text: " + expression + " }")
            .toUtf8(),
        QUrl(u"qrc:/tst_strings/Probe.qml"_s));
    // create() passes ownership to the caller and returns null if the document did not compile,
    // for example when an import cannot be resolved. The component's error text then explains the
    // failure.
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(probe->property("text").toString(), expected);
}

// A QCoreApplication is enough because the probe is a plain QtObject, so the test needs no
// display.
QTEST_GUILESS_MAIN(TstStrings)
#include "tst_strings.moc"
