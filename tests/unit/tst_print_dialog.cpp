/*
 * Runs normalizePageRanges() against a table of typed texts and takes PrintDialogHost through its
 * ways of ending a question, with no window shown. A test opens a question with ask(), which takes
 * a document name, the printers and a callback, and later reads what the callback received. That
 * is a PrintChoice after an accepted answer, and an empty optional after cancel(), a newer ask()
 * or the host's destruction. Each test builds its own host, so no state passes between them.
 */
#include "presentation/elements/print_dialog_host.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The print dialog's question and answers, and the page ranges it accepts.
class TstPrintDialog final : public QObject {
    Q_OBJECT

private slots:
    void pageRanges_data();
    void pageRanges();
    void answers_data();
    void answers();
    void newQuestionCancelsTheOpenOne();
    void destroyedHostCancels();
};

void TstPrintDialog::pageRanges_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("normalized");
    // No restriction is a valid result holding an empty string, which differs from the empty
    // optional that refused text gives.
    QTest::newRow("empty: every page") << u""_s << true << u""_s;
    QTest::newRow("blank: every page") << u"   "_s << true << u""_s;
    QTest::newRow("one page") << u"2"_s << true << u"2"_s;
    // Spaces around numbers, dashes and commas are dropped: " 1 - 3 , 5" comes back as "1-3,5".
    QTest::newRow("ranges with spaces") << u" 1 - 3 , 5"_s << true << u"1-3,5"_s;
    QTest::newRow("range of one page") << u"4-4"_s << true << u"4"_s;
    QTest::newRow("page 0") << u"0"_s << false << u""_s;
    QTest::newRow("descending range") << u"5-2"_s << false << u""_s;
    QTest::newRow("open range") << u"3-"_s << false << u""_s;
    QTest::newRow("empty item") << u"1,,2"_s << false << u""_s;
    QTest::newRow("words") << u"all"_s << false << u""_s;
    QTest::newRow("sign") << u"+2"_s << false << u""_s;
    QTest::newRow("two dashes") << u"1-2-3"_s << false << u""_s;
    QTest::newRow("option injection") << u"1 copies=5"_s << false << u""_s;
}

void TstPrintDialog::pageRanges() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, normalized);
    const std::optional<QString> result = normalizePageRanges(typed);
    QCOMPARE(result.has_value(), valid);
    // Refused input has no value to dereference, so the normalized column counts only in valid
    // rows.
    if (valid)
        QCOMPARE(*result, normalized);
}

// The destination column indexes the list that answers() sets up: 0 is Kitchen, 1 is Office and 2
// is "Save as PDF".
void TstPrintDialog::answers_data() {
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("chosen"); // empty: "Save as PDF"
    QTest::newRow("default printer") << 0 << 1 << u""_s << true << u"Kitchen"_s;
    QTest::newRow("save as PDF, whatever the copies and pages say")
        << 2 << 0 << u"x"_s << true << u""_s;
    QTest::newRow("second printer, copies and pages") << 1 << 3 << u"1-2"_s << true << u"Office"_s;
    QTest::newRow("no such destination") << 3 << 1 << u""_s << false << u""_s;
    QTest::newRow("negative index") << -1 << 1 << u""_s << false << u""_s;
    QTest::newRow("no copies") << 0 << 0 << u""_s << false << u""_s;
    QTest::newRow("too many copies") << 0 << 100 << u""_s << false << u""_s;
    QTest::newRow("bad pages") << 0 << 1 << u"x"_s << false << u""_s;
}

void TstPrintDialog::answers() {
    QFETCH(int, destination);
    QFETCH(int, copies);
    QFETCH(QString, pages);
    QFETCH(bool, accepted);
    QFETCH(QString, chosen);

    PrintDialogHost host;
    QSignalSpy changes(&host, &PrintDialogHost::requestChanged);
    int calls = 0;
    std::optional<PrintChoice> answer;
    // In a printer entry the first text is the name the answer carries, and the second is the
    // label shown. Office has an empty label, so its name is shown instead.
    host.ask(u"Miso Ramen.pdf"_s,
             {{u"Kitchen"_s, u"Kitchen laser"_s, true}, {u"Office"_s, QString(), false}},
             [&](std::optional<PrintChoice> choice) {
                 ++calls;
                 answer = choice;
             });
    QVERIFY(host.isOpen());
    QCOMPARE(host.documentName(), u"Miso Ramen.pdf"_s);
    // Every printer, then "Save as PDF".
    QCOMPARE(host.destinationNames(),
             (QStringList{u"Kitchen laser"_s, u"Office"_s, u"Save as PDF"_s}));
    QCOMPARE(host.saveAsPdfIndex(), 2);

    QCOMPARE(host.accept(destination, copies, pages), accepted);
    if (!accepted) {
        // Still open: the user may correct the answer or cancel.
        QVERIFY(host.isOpen());
        QCOMPARE(calls, 0);
        host.cancel();
        QCOMPARE(calls, 1);
        QVERIFY(!answer);
    } else {
        QCOMPARE(calls, 1);
        QVERIFY(answer);
        QCOMPARE(answer->destination, chosen);
        QCOMPARE(answer->saveAsPdf, chosen.isEmpty());
        // Copies and pages count only for a printer. The PDF row passes the pages text "x", which
        // has no normalized form to compare with.
        if (!answer->saveAsPdf) {
            QCOMPARE(answer->copies, copies);
            QCOMPARE(answer->pageRanges, *normalizePageRanges(pages));
        }
    }
    QVERIFY(!host.isOpen());
    // Answered once only.
    host.cancel();
    // These values would be accepted for Kitchen while a question is open, so the refusal comes
    // from the host being closed.
    QVERIFY(!host.accept(0, 1, {}));
    QCOMPARE(calls, 1);
    QVERIFY(changes.size() >= 2);
}

void TstPrintDialog::newQuestionCancelsTheOpenOne() {
    PrintDialogHost host;
    QList<bool> first;
    host.ask(u"a.pdf"_s, {}, [&](std::optional<PrintChoice> c) { first.append(c.has_value()); });
    // No printer: "Save as PDF" is the one destination, so the first.
    QVERIFY(!host.hasPrinters());
    QCOMPARE(host.destinationNames(), QStringList{u"Save as PDF"_s});
    QCOMPARE(host.saveAsPdfIndex(), 0);
    host.ask(u"b.pdf"_s, {{u"P"_s, u"P"_s, true}}, [](std::optional<PrintChoice>) {});
    // Checked straight after the second ask(), so the first callback has already run by the time
    // ask() returns, once and without a choice.
    QCOMPARE(first, QList<bool>{false});
    QCOMPARE(host.documentName(), u"b.pdf"_s);
    QVERIFY(host.hasPrinters());
}

void TstPrintDialog::destroyedHostCancels() {
    // Declared outside the block because the callback still writes to it while the host is being
    // destroyed.
    QList<bool> answers;
    {
        PrintDialogHost host;
        host.ask(u"a.pdf"_s, {},
                 [&](std::optional<PrintChoice> c) { answers.append(c.has_value()); });
    }
    QCOMPARE(answers, QList<bool>{false});
}

QTEST_GUILESS_MAIN(TstPrintDialog)
#include "tst_print_dialog.moc"
