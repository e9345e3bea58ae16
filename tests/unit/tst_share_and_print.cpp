/*
 * Drives ShareAndPrintState against fake platform services and checks what it hands them, which
 * messages it shows and when it is busy. A test declares its fakes, installs them through
 * ScopedPlatform and then gets a state from makeState(), so the state is destroyed before the
 * services it uses. Sharing is checked straight after the call. Printing takes two steps: print()
 * raises the busy flag and starts a document build, and the print service gets its request once
 * the event loop has run, which is why the tests wait with the QTRY macros before they answer. The
 * answer then ends the job, or leads on to the file chooser for a save as PDF.
 */
#include "application/recipe_scales_controller.h"
#include "core/message_host.h"
#include "data/user_data_repository.h"
#include "domain/catalog.h"
#include "presentation/screens/share_and_print_state.h"
#include "services/recipe_export.h"
#include "unit/fakes/fake_platform.h"
#include "unit/recipes_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// These types travel through test table columns. QFETCH reads a column back by its exact type, so
// the type in addColumn and the one in QFETCH have to stay the same, including the std::optional
// around the share outcome.
Q_DECLARE_METATYPE(std::optional<ShareSheet::Outcome>)
Q_DECLARE_METATYPE(PrintService::Outcome)

// Share and print against fake platform services: what reaches the share sheet, the clipboard
// and the print dialog, which messages show, and the busy flag in every outcome.
// A print service of a platform that prints drawn pages: it keeps the document it was given
// and ends with the outcome and reason the test sets.
class DrawingPrintService final : public PrintService {
public:
    // Ends at once without asking for a document. If the state took this path, documents would
    // stay empty and the check for one document in printedDocumentAndFailureReason() would fail.
    void layoutPdf(const QString &, std::function<QByteArray(const QPageSize &)>,
                   std::function<void(Outcome)> done) override {
        done(Outcome::Failed); // not the way this platform prints
    }
    // Answers before it returns, so a test with this service has no separate answer step. The
    // document is copied into the list first, because the parameter is a reference that need not
    // outlive the call.
    void print(const PrintableDocument &document,
               std::function<void(Outcome, const QString &)> done) override {
        documents.append(document);
        done(outcome, reason);
    }
    // Read at the moment print() is called, so a test sets outcome and reason before it starts
    // printing.
    Outcome outcome = Outcome::Printed;
    QString reason;
    QList<PrintableDocument> documents;
};

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot named before the suffix, and init() and cleanup() run around each row, not once per table.
class TstShareAndPrint final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shareOutcomes_data();
    void shareOutcomes();
    void shareWithoutShareSheetCopies();
    void shareRunsWhilePrinting();
    void shareAndPrintAtTheRecipesFactor();
    void printOutcomes_data();
    void printOutcomes();
    void printedDocumentAndFailureReason_data();
    void printedDocumentAndFailureReason();
    void printIgnoresPaperAndKeepsTheBytes();
    void secondPrintWhileBusyIsIgnored();
    void printWithoutRecipeOrServiceFails_data();
    void printWithoutRecipeOrServiceFails();
    void leavingTheScreenDuringTheDialog();
    void saveAsPdf_data();
    void saveAsPdf();

private:
    std::unique_ptr<ShareAndPrintState> makeState(const QString &id = u"1"_s);

    // Shared by the whole run; it is const, so one test cannot change the recipes another one
    // reads.
    std::shared_ptr<const Catalog> m_catalog = recipesfixture::catalog();
    // New for each row, so a message left visible by one row cannot satisfy or spoil the check of
    // the next.
    std::unique_ptr<MessageHost> m_messages;
};

void TstShareAndPrint::init() {
    m_messages = std::make_unique<MessageHost>();
}

void TstShareAndPrint::cleanup() {
    m_messages.reset();
}

// The state gets the message host as a plain pointer while m_messages keeps ownership, so the
// state has to be gone before cleanup() drops the host. Tests ensure this by holding the state in
// a local variable.
std::unique_ptr<ShareAndPrintState> TstShareAndPrint::makeState(const QString &id) {
    auto state = std::make_unique<ShareAndPrintState>();
    state->setCatalog(m_catalog);
    state->setMessages(m_messages.get());
    state->setRecipeId(id);
    return state;
}

// An empty optional stands for a share sheet that fails, and it is the one row that falls back to
// the clipboard. Unavailable is still an answer, so like Dismissed it copies nothing and shows
// nothing.
void TstShareAndPrint::shareOutcomes_data() {
    QTest::addColumn<std::optional<ShareSheet::Outcome>>("answer");
    QTest::addColumn<bool>("copied");
    QTest::newRow("shared") << std::optional(ShareSheet::Outcome::Shared) << false;
    QTest::newRow("dismissed") << std::optional(ShareSheet::Outcome::Dismissed) << false;
    QTest::newRow("unavailable") << std::optional(ShareSheet::Outcome::Unavailable) << false;
    QTest::newRow("sharing fails") << std::optional<ShareSheet::Outcome>() << true;
}

void TstShareAndPrint::shareOutcomes() {
    QFETCH(std::optional<ShareSheet::Outcome>, answer);
    QFETCH(bool, copied);

    FakeShareSheet sheet(answer);
    FakeClipboard clipboard;
    ScopedPlatform platform({.shareSheet = &sheet, .clipboard = &clipboard});
    auto state = makeState();
    // Miso Ramen with its sauce and the alcohol warning its mirin calls for.
    const QString expected =
        u"Miso Ramen\nAsian Classics \u00B7 Pork\n\n"
        u"\u26A0 Contains alcohol: mirin. Alcohol does not always cook off completely. If you "
        u"avoid alcohol, are pregnant, or are cooking for children, leave it out or use a "
        u"non-alcoholic substitute.\n"
        u"\nINGREDIENTS\n\u2022 ramen noodles\n\u2022 chashu pork belly\n\u2022 1 soft egg\n"
        u"\u2022 1 tbsp mirin\n"
        u"\nMASTER SAUCE: Sesame Miso Tare\n\u2022 white miso\n\u2022 yuzu kosho\nWhisk together.\n"
        u"\nSTEPS\n\nFrom Brothwell \u2014 https://quillfern.com/brothwell"_s;

    state->share(QRectF(10, 20, 160, 48));

    // QCOMPARE leaves the test function when it fails, so checking the size first keeps calls[0]
    // from reading an empty list.
    QCOMPARE(sheet.calls.size(), 1);
    QCOMPARE(sheet.calls[0].text, expected);
    QCOMPARE(sheet.calls[0].subject, u"Miso Ramen"_s);
    QCOMPARE(sheet.calls[0].anchor, QRectF(10, 20, 160, 48));
    // The clipboard must hold exactly the text the sheet was offered, once, or nothing at all.
    QCOMPARE(clipboard.texts, copied ? QStringList{expected} : QStringList{});
    QCOMPARE(m_messages->isVisible(), copied);
    if (copied)
        QCOMPARE(m_messages->text(),
                 u"Sharing is not available here, so the recipe was copied to the clipboard."_s);
    QVERIFY(!state->busy());
}

// With no share sheet named in the platform, the state goes straight to the same clipboard
// fallback as after a failed share. The start of the text is enough here, since shareOutcomes()
// compares a whole one.
void TstShareAndPrint::shareWithoutShareSheetCopies() {
    FakeClipboard clipboard;
    ScopedPlatform platform({.clipboard = &clipboard});
    auto state = makeState(u"2"_s);
    state->share({});
    QCOMPARE(clipboard.texts.size(), 1);
    QVERIFY(clipboard.texts[0].startsWith(u"Dan Dan Noodles\n"_s));
    QVERIFY(m_messages->isVisible());
}

void TstShareAndPrint::shareAndPrintAtTheRecipesFactor() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The factor is kept in a store inside the temporary folder, so the test does not touch real
    // user data. The folder is declared before the repository and is therefore removed after it.
    UserDataRepository repo(dir.filePath(u"Brothwell.ini"_s));
    QVERIFY(repo.init().ok);
    RecipeScalesController scales(repo);
    // fromHalves() counts in halves: 4 halves are the factor 2. It is set for recipe 1, the one
    // makeState() opens by default.
    scales.setFactor(1, *ScaleFactor::fromHalves(4));
    FakeShareSheet sheet(std::optional(ShareSheet::Outcome::Shared));
    FakePrintService printer;
    ScopedPlatform platform({.shareSheet = &sheet, .printService = &printer});
    auto state = makeState();
    // The other tests leave this out, and their share text then has no line for the amounts.
    state->setRecipeScales(&scales);

    state->share({});
    const Recipe &recipe = *m_catalog->recipe(1);
    QCOMPARE(sheet.calls.size(), 1);
    QCOMPARE(sheet.calls[0].text,
             recipeShareText(recipe, m_catalog->sauce(recipe.sauceId),
                             m_catalog->alcoholForRecipe(recipe), *ScaleFactor::fromHalves(4)));
    // The comparison above would also hold if the exporter ignored the factor on both sides. These
    // literals pin the result: a line with the factor 2, and the fixture's "1 soft egg" turned
    // into "2 soft eggs".
    QVERIFY(sheet.calls[0].text.contains(u"\nAmounts \u00D72\n"_s));
    QVERIFY(sheet.calls[0].text.contains(u"\u2022 2 soft eggs\n"_s));

    state->print();
    QTRY_COMPARE(printer.requests.size(), 1);
    const QString path = dir.filePath(u"printed.pdf"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(printer.requests[0].document(QPageSize(QPageSize::Letter)));
    // Closing writes out what QFile still buffers, so pdftotext finds the complete document when
    // it opens the path.
    file.close();
    QProcess text;
    text.start(u"pdftotext"_s, {u"-raw"_s, path, u"-"_s});
    // Also false when the program could not be started, so this test needs pdftotext on the search
    // path.
    QVERIFY(text.waitForFinished(60000));
    // Line breaks and runs of spaces become single spaces, so a phrase that wraps on the page is
    // still found.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(words.contains(u"Amounts \u00D72"_s) && words.contains(u"2 soft eggs"_s),
             qPrintable(words));
    printer.answer(PrintService::Outcome::Printed);
}

void TstShareAndPrint::shareRunsWhilePrinting() {
    // The second argument holds the answers back until answerPending(); the empty optional makes
    // each of them a failure, which shows up as a clipboard copy.
    FakeShareSheet sheet(std::nullopt, true);
    FakeClipboard clipboard;
    FakePrintService printer;
    ScopedPlatform platform(
        {.shareSheet = &sheet, .clipboard = &clipboard, .printService = &printer});
    auto state = makeState();
    state->print();
    QVERIFY(state->busy());
    // Unlike a second print, a share is not dropped while the state is busy: both calls reach the
    // sheet.
    state->share({});
    state->share({});
    QCOMPARE(sheet.calls.size(), 2);
    sheet.answerPending();
    QCOMPARE(clipboard.texts.size(), 2);
    // The busy flag belongs to the print job, so the end of the two shares must not clear it.
    QVERIFY(state->busy());
    QTRY_COMPARE(printer.requests.size(), 1);
    printer.answer(PrintService::Outcome::Printed);
    QVERIFY(!state->busy());
}

void TstShareAndPrint::printOutcomes_data() {
    QTest::addColumn<PrintService::Outcome>("outcome");
    QTest::addColumn<bool>("message");
    QTest::newRow("printed") << PrintService::Outcome::Printed << false;
    QTest::newRow("cancelled") << PrintService::Outcome::Cancelled << false;
    QTest::newRow("dialog fails") << PrintService::Outcome::Failed << true;
}

void TstShareAndPrint::printOutcomes() {
    QFETCH(PrintService::Outcome, outcome);
    QFETCH(bool, message);

    FakePrintService printer;
    ScopedPlatform platform({.printService = &printer});
    auto state = makeState();
    // Connected before print() so that it sees both changes: to busy at the press and back at the
    // answer, which makes the 2 checked below. A third would mean the flag flickered in between.
    QSignalSpy busyChanges(state.get(), &ShareAndPrintState::busyChanged);

    state->print();
    // Busy at once, before the document exists.
    QVERIFY(state->busy());
    // The event loop has not run since print(), so the request cannot have been made yet; the next
    // line runs the loop until it is.
    QCOMPARE(printer.requests.size(), 0);
    QTRY_COMPARE(printer.requests.size(), 1);
    QCOMPARE(printer.requests[0].name, u"Miso Ramen.pdf"_s);
    QVERIFY(state->busy());

    printer.answer(outcome);
    QVERIFY(!state->busy());
    QCOMPARE(busyChanges.size(), 2);
    QCOMPARE(m_messages->isVisible(), message);
    if (message)
        QCOMPARE(m_messages->text(), u"Could not open printing. Please try again."_s);
}

// A reason from the service is shown after the document's file name. An empty reason falls back to
// the general message, and an empty message column means that nothing may be shown.
void TstShareAndPrint::printedDocumentAndFailureReason_data() {
    QTest::addColumn<PrintService::Outcome>("outcome");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::newRow("printed") << PrintService::Outcome::Printed << QString() << QString();
    QTest::newRow("job failed") << PrintService::Outcome::Failed
                                << u"the printer did not take page 2: Access is denied"_s
                                << u"Could not print Miso Ramen.pdf: the printer did not take "
                                   "page 2: Access is denied"_s;
    QTest::newRow("no reason") << PrintService::Outcome::Failed << QString()
                               << u"Could not open printing. Please try again."_s;
}

void TstShareAndPrint::printedDocumentAndFailureReason() {
    QFETCH(PrintService::Outcome, outcome);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    DrawingPrintService printer;
    printer.outcome = outcome;
    printer.reason = reason;
    ScopedPlatform platform({.printService = &printer});
    auto state = makeState();
    state->print();
    // Waits for the build and the answer together, because DrawingPrintService answers inside its
    // print().
    QTRY_VERIFY(!state->busy());
    QCOMPARE(printer.documents.size(), 1);
    const PrintableDocument &document = printer.documents[0];
    QCOMPARE(document.name, u"Miso Ramen.pdf"_s);
    QVERIFY(document.pdf.startsWith("%PDF-"));
    // The page count the dialog offers is the document's own.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"d.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(document.pdf) == document.pdf.size());
    file.close();
    QProcess info;
    info.start(u"pdfinfo"_s, {file.fileName()});
    QVERIFY(info.waitForFinished());
    QVERIFY(document.pages > 0);
    // The line break in the pattern ends the number: with 1 page, "Pages: 12" must not match.
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput())
                 .contains(QRegularExpression(u"Pages: +%1\n"_s.arg(document.pages))),
             "pdfinfo counts the pages the document reports");
    // Drawing onto a device is the Windows builder's; here it says so instead of drawing.
    QVERIFY(document.drawPages);
    QCOMPARE(document.drawPages(DevicePrintJob{}),
             u"this document builder cannot draw onto a printer"_s);

    QCOMPARE(m_messages->isVisible(), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(m_messages->text(), message);
}

// Asks the same request for its document twice, with different paper. The bytes must be identical,
// so the paper chosen in the dialog has no influence on the layout.
void TstShareAndPrint::printIgnoresPaperAndKeepsTheBytes() {
    FakePrintService printer;
    ScopedPlatform platform({.printService = &printer});
    auto state = makeState();
    state->print();
    QTRY_COMPARE(printer.requests.size(), 1);
    const QByteArray letter = printer.requests[0].document(QPageSize(QPageSize::Letter));
    const QByteArray a4 = printer.requests[0].document(QPageSize(QPageSize::A4));
    QVERIFY(letter.startsWith("%PDF-"));
    QCOMPARE(a4, letter);
    // 612 by 792 points at 72 points an inch are 8.5 by 11 inches, US Letter. The raw bytes are
    // searched, so the check depends on this exact spacing in the PDF.
    QVERIFY(letter.contains("/MediaBox [ 0 0 612 792 ]"));
    printer.answer(PrintService::Outcome::Printed);
}

void TstShareAndPrint::secondPrintWhileBusyIsIgnored() {
    FakePrintService printer;
    ScopedPlatform platform({.printService = &printer});
    auto state = makeState();
    // Each press that prints starts one document build, watched by the state.
    const auto builds = [&state] {
        // Counts the future watchers that are direct children of the state, which relies on the
        // state being the parent of the watcher of its build.
        return state->findChildren<QFutureWatcherBase *>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    state->print();
    state->print();
    // No event loop has run since the first press, so its build is still being watched, and a
    // second build would make this 2.
    QCOMPARE(builds(), 1);
    QTRY_COMPARE(printer.requests.size(), 1);
    printer.answer(PrintService::Outcome::Cancelled);
    QVERIFY(!state->busy());
    // The cancelled job has cleared the busy flag, so this press counts as a new one and is not
    // ignored.
    state->print();
    QTRY_COMPARE(printer.requests.size(), 1);
    printer.answer(PrintService::Outcome::Cancelled);
}

void TstShareAndPrint::printWithoutRecipeOrServiceFails_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("service");
    QTest::newRow("unknown recipe") << u"999"_s << true;
    QTest::newRow("id that is no number") << u"abc"_s << true;
    QTest::newRow("no print service") << u"1"_s << false;
}

void TstShareAndPrint::printWithoutRecipeOrServiceFails() {
    QFETCH(QString, id);
    QFETCH(bool, service);
    FakePrintService printer;
    ScopedPlatform platform({.printService = service ? &printer : nullptr});
    auto state = makeState(id);
    state->print();
    // Checked without waiting: these failures are known before a build starts, so the flag is down
    // and the message is up by the time print() returns.
    QVERIFY(!state->busy());
    QCOMPARE(printer.requests.size(), 0);
    QCOMPARE(m_messages->text(), u"Could not open printing. Please try again."_s);
}

void TstShareAndPrint::leavingTheScreenDuringTheDialog() {
    FakePrintService printer;
    ScopedPlatform platform({.printService = &printer});
    auto state = makeState();
    state->print();
    QTRY_COMPARE(printer.requests.size(), 1);
    // Destroys the state while the print service still holds its callback, which must cope with
    // its owner being gone. The message host lives on, so a message shown by mistake would be
    // noticed.
    state.reset();
    // The dialog ends after the screen is gone: nothing is touched, nothing breaks.
    printer.answer(PrintService::Outcome::Cancelled);
    QVERIFY(!m_messages->isVisible());
}

void TstShareAndPrint::saveAsPdf_data() {
    QTest::addColumn<QString>("chosen");  // relative to a temporary folder; empty: cancelled
    QTest::addColumn<QString>("message"); // the start of the message; empty: none
    QTest::newRow("saved") << u"bowl.pdf"_s << u"Saved bowl.pdf"_s;
    QTest::newRow("an older file is replaced") << u"old.pdf"_s << u"Saved old.pdf"_s;
    QTest::newRow("file chooser cancelled") << QString() << QString();
    QTest::newRow("a folder") << u"folder"_s << u"Could not save folder: it is a folder"_s;
    // Stops after the colon because the rest is a reason this table does not fix; the test
    // compares the start of the message. The folder "gone" is never created by the test.
    QTest::newRow("missing folder") << u"gone/bowl.pdf"_s << u"Could not save bowl.pdf: "_s;
}

void TstShareAndPrint::saveAsPdf() {
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    // Present in every row. Saving over it leaves one file in the folder, while saving bowl.pdf
    // leaves two. Its content differs from a PDF, so a file that was not replaced fails the byte
    // comparison at the end.
    QFile old(dir.filePath(u"old.pdf"_s));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();

    FakePrintService printer;
    FakeFileChooser chooser;
    FakeUrlOpener opener;
    // Left alone for the cancelled row, where the fake's untouched answer stands for a chooser
    // closed without a choice.
    if (!chosen.isEmpty())
        chooser.answer = dir.filePath(chosen);
    ScopedPlatform platform(
        {.urlOpener = &opener, .printService = &printer, .fileChooser = &chooser});
    auto state = makeState();
    state->print();
    QTRY_COMPARE(printer.requests.size(), 1);
    // Taken before the answer, to be compared later with the bytes that reach the disk.
    const QByteArray pdf = printer.requests[0].document(QPageSize(QPageSize::Letter));
    printer.answer(PrintService::Outcome::SaveAsPdf);

    // The recipe's document name is what the chooser offers.
    QCOMPARE(chooser.suggestedNames, QStringList{u"Miso Ramen.pdf"_s});
    // SaveAsPdf does not end the job by itself: the flag may stay up until the file is written,
    // the save has failed or the chooser was cancelled.
    QTRY_VERIFY(!state->busy());
    QCOMPARE(m_messages->isVisible(), !message.isEmpty());
    if (message.isEmpty())
        return;
    QVERIFY2(m_messages->text().startsWith(message), qPrintable(m_messages->text()));
    const bool saved = message.startsWith(u"Saved"_s);
    QCOMPARE(m_messages->actionLabel(), saved ? u"Open"_s : QString());
    if (!saved) {
        // A failed save must not create the missing folder on its way.
        QVERIFY(!QFile::exists(dir.filePath(u"gone"_s)));
        return;
    }
    QFile file(dir.filePath(chosen));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pdf);
    // Nothing but the document beside the folder and the older file (no temporary file).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             chosen == u"old.pdf"_s ? 1 : 2);
    // "Open" shows the document in the desktop's viewer.
    m_messages->trigger();
    QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(chosen))});
}

// Supplies the application object and the event loop the QTRY waits run. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstShareAndPrint)
#include "tst_share_and_print.moc"
