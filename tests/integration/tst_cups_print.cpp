/*
 * Checks which outcome the print service reports and which jobs really reach the server. One
 * server and one recipe PDF are made at the start and shared by all tests. A print test puts an
 * answer into the dialog, calls print(), then looks at the outcome, at what the dialog was offered
 * or at the job counts. The order of the tests matters: the first needs a server without queues,
 * and printsThePdfUnchanged() adds the two queues that later tests count on.
 */
#include "cups_print_service.h"
#include "data/catalog_repository.h"
#include "private_cups_server.h"
#include "services/recipe_export.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cups/cups.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the print dialog as the test says, and remembers what it was shown.
class AnsweringDialog final : public PrintDialog {
public:
    // Calls `done` before it returns, so the service gets its answer while still inside its own
    // call to ask().
    void ask(const QString &documentName, const QList<PrintDestination> &destinations,
             std::function<void(std::optional<PrintChoice>)> done) override {
        shownName = documentName;
        shown = destinations;
        ++asked;
        done(answer);
    }
    // Left empty, it stands for a user who closes the dialog.
    std::optional<PrintChoice> answer;
    QString shownName;
    QList<PrintDestination> shown;
    int asked = 0;
};

} // namespace

// Prints a recipe for real: a private CUPS server on a Unix socket in a temporary folder,
// two queues, the print service with a dialog answered by the test, and the job checked as
// the server keeps it.
class TstCupsPrint final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noPrinterCloseIsACancel();
    void printsThePdfUnchanged();
    void cancelSendsNothing();
    void vanishedQueueIsAFailure();
    void saveAsPdfSendsNothing();
    void successfulStatusClass_data();
    void successfulStatusClass();
    void refusedDocumentIsAFailure();

private:
    PrintService::Outcome print(AnsweringDialog &dialog);
    [[nodiscard]] static int jobCount(const char *queue);

    PrivateCupsServer m_cups;
    // Handed to the service for each print and later compared with the file in the spool.
    QByteArray m_pdf;
    QString m_name;
};

void TstCupsPrint::initTestCase() {
    // Comes first because it points CUPS clients at the private server; a CUPS call made earlier
    // could reach the machine's own.
    const QString started = m_cups.start();
    QVERIFY2(started.isEmpty(), qPrintable(started));

    const CatalogLoadResult loaded = CatalogRepository().load();
    QVERIFY(loaded.ok());
    const Recipe &recipe = loaded.catalog->recipes().first();
    const RecipePdfResult pdf = buildRecipePdf(recipe, loaded.catalog->sauce(recipe.sauceId),
                                               loaded.catalog->alcoholForRecipe(recipe));
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    m_pdf = pdf.bytes;
    m_name = recipePdfName(recipe);
}

void TstCupsPrint::cleanupTestCase() {
    m_cups.stop();
}

// Counts finished jobs as well as waiting ones, and those of all users, so a job that has already
// been printed still shows.
int TstCupsPrint::jobCount(const char *queue) {
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

// Runs one print from dialog to outcome. The service and the variables its callbacks write to live
// only in this call, so it waits here with the event loop running. If no outcome arrives within 60
// seconds, the result is Failed.
PrintService::Outcome TstCupsPrint::print(AnsweringDialog &dialog) {
    CupsPrintService service([&dialog]() -> PrintDialog * { return &dialog; });
    std::optional<PrintService::Outcome> outcome;
    int documentCalls = 0;
    service.layoutPdf(
        m_name,
        [this, &documentCalls](const QPageSize &) {
            ++documentCalls;
            return m_pdf;
        },
        [&outcome](PrintService::Outcome o) { outcome = o; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
        return PrintService::Outcome::Failed;
    return *outcome;
}

// Has to run before any queue is added, as it expects an empty list of printers.
void TstCupsPrint::noPrinterCloseIsACancel() {
    AnsweringDialog dialog; // no printer: only "Save as PDF" is offered; the user closes it
    QCOMPARE(print(dialog), PrintService::Outcome::Cancelled);
    QCOMPARE(dialog.asked, 1);
    QVERIFY(dialog.shown.isEmpty());
    QCOMPARE(dialog.shownName, m_name);
}

void TstCupsPrint::printsThePdfUnchanged() {
    // The default queue is added second, so its first place in the dialog cannot come from the
    // order of adding.
    QCOMPARE(m_cups.addQueue(u"Office"_s, u"Office printer"_s), QString());
    QCOMPARE(m_cups.addQueue(u"Kitchen"_s), QString());
    QCOMPARE(m_cups.setDefault(u"Kitchen"_s), QString());

    AnsweringDialog dialog;
    // Two copies of pages 1 to 2, sent to the queue that is not the default. The same numbers are
    // read back from the job below.
    dialog.answer = PrintChoice{u"Office"_s, 2, u"1-2"_s};
    QCOMPARE(print(dialog), PrintService::Outcome::Printed);

    // The default queue first, then the others.
    QCOMPARE(dialog.shown.size(), 2);
    QCOMPARE(dialog.shown[0].name, u"Kitchen"_s);
    QVERIFY(dialog.shown[0].isDefault);
    QCOMPARE(dialog.shown[1].name, u"Office"_s);
    QCOMPARE(dialog.shown[1].description, u"Office printer"_s);

    // The job as the server holds it.
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Office", 0, CUPS_WHICHJOBS_ALL);
    QCOMPARE(n, 1);
    const int id = jobs[0].id;
    // Title and format are copied because cupsFreeJobs() releases the strings they come from.
    const QString title = QString::fromUtf8(jobs[0].title);
    const QString format = QString::fromUtf8(jobs[0].format);
    cupsFreeJobs(n, jobs);
    QCOMPARE(title, m_name);
    QCOMPARE(format, u"application/pdf"_s);
    // Nothing may go to the default queue when another was chosen.
    QCOMPARE(jobCount("Kitchen"), 0);

    // Copies and pages went with it.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/printers/Office");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // cupsDoRequest() frees the request itself, so only the response is left to delete.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QVERIFY2(response, cupsLastErrorString());
    ipp_attribute_t *copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    ipp_attribute_t *pages = ippFindAttribute(response, "page-ranges", IPP_TAG_RANGE);
    // The value -1 marks an attribute the server did not return, so the comparison below fails
    // with a clear number.
    const int copyCount = copies ? ippGetInteger(copies, 0) : -1;
    int upper = -1;
    const int lower = pages ? ippGetRange(pages, 0, &upper) : -1;
    // Deleted before the comparisons, since a failing QCOMPARE returns at once and would skip it.
    ippDelete(response);
    QCOMPARE(copyCount, 2);
    QCOMPARE(lower, 1);
    QCOMPARE(upper, 2);

    // The spooled document is our PDF, byte for byte.
    QFile spooled(m_cups.spooledDocument(id));
    QVERIFY2(spooled.open(QIODevice::ReadOnly), qPrintable(spooled.fileName()));
    const QByteArray bytes = spooled.readAll();
    // The sizes are compared first because that gives a readable message; the check of the bytes
    // reports only true or false.
    QCOMPARE(bytes.size(), m_pdf.size());
    QVERIFY(bytes == m_pdf);

    // And reads as the recipe: its pages and its text.
    QProcess info;
    info.start(u"pdfinfo"_s, {spooled.fileName()});
    QVERIFY(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // Any page count that does not begin with zero will do. The run of spaces in the author check
    // is part of how pdfinfo lines up its columns.
    QVERIFY2(infoText.contains(QRegularExpression(u"Pages: +[1-9]"_s)), qPrintable(infoText));
    QVERIFY(infoText.contains(u"Author:          Brothwell"_s));
    QProcess text;
    text.start(u"pdftotext"_s, {spooled.fileName(), u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString body = QString::fromUtf8(text.readAllStandardOutput());
    // The name without its last four characters, the length of ".pdf", has to appear in the text
    // of the document.
    QVERIFY2(body.contains(m_name.chopped(4)), qPrintable(body));
    QVERIFY(body.contains(u"Ingredients"_s));
}

void TstCupsPrint::cancelSendsNothing() {
    // Office already holds a job from the earlier test, so the count is compared with its value
    // before and not with zero.
    const int before = jobCount("Office") + jobCount("Kitchen");
    AnsweringDialog dialog; // cancelled
    QCOMPARE(print(dialog), PrintService::Outcome::Cancelled);
    QCOMPARE(dialog.shown.size(), 2);
    QCOMPARE(jobCount("Office") + jobCount("Kitchen"), before);
}

// No test adds a queue called "Gone". It stands for a printer that was removed while the dialog
// was open.
void TstCupsPrint::vanishedQueueIsAFailure() {
    AnsweringDialog dialog;
    dialog.answer = PrintChoice{u"Gone"_s, 1, QString()};
    QCOMPARE(print(dialog), PrintService::Outcome::Failed);
}

void TstCupsPrint::saveAsPdfSendsNothing() {
    const int before = jobCount("Office") + jobCount("Kitchen");
    AnsweringDialog dialog;
    // The choice names no queue, so only the flag can decide the outcome.
    dialog.answer = PrintChoice{};
    dialog.answer->saveAsPdf = true;
    QCOMPARE(print(dialog), PrintService::Outcome::SaveAsPdf);
    QCOMPARE(jobCount("Office") + jobCount("Kitchen"), before);
}

void TstCupsPrint::successfulStatusClass_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::newRow("successful-ok") << int(IPP_STATUS_OK) << true;
    QTest::newRow("successful-ok-ignored-or-substituted-attributes")
        << int(IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED) << true;
    QTest::newRow("successful-ok-conflicting-attributes") << int(IPP_STATUS_OK_CONFLICTING) << true;
    QTest::newRow("successful-ok-events-complete") << int(IPP_STATUS_OK_EVENTS_COMPLETE) << true;
    // The last value of the class, written as a number to test its upper edge. The rows after it
    // must all count as failures.
    QTest::newRow("top of the successful class") << 0x00FF << true;
    QTest::newRow("redirection") << int(IPP_STATUS_REDIRECTION_OTHER_SITE) << false;
    QTest::newRow("client-error-bad-request") << int(IPP_STATUS_ERROR_BAD_REQUEST) << false;
    QTest::newRow("server-error-internal-error") << int(IPP_STATUS_ERROR_INTERNAL) << false;
    QTest::newRow("cups authentication canceled")
        << int(IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED) << false;
}

// Any status of the successful class (0x0000-0x00FF) is a document the server took.
void TstCupsPrint::successfulStatusClass() {
    QFETCH(int, status);
    QFETCH(bool, success);
    QCOMPARE(CupsPrintService::ippStatusIsSuccess(status), success);
}

// The server takes the job and then refuses its document: printing fails, however far the
// job got.
void TstCupsPrint::refusedDocumentIsAFailure() {
    QCOMPARE(m_cups.addTextOnlyQueue(u"Plain"_s), QString());
    // Removes the queue even when a check below fails and the test returns early.
    const auto removeQueue = qScopeGuard([this] { m_cups.removeQueue(u"Plain"_s); });
    AnsweringDialog dialog;
    dialog.answer = PrintChoice{u"Plain"_s, 1, QString()};
    // Has to be set before printing. The test also fails if the warning never comes, so this
    // checks that the reason is reported and names the PDF format.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(u"^Printing failed: the print system did not accept the document: "
                           u".*application/pdf"_s));
    QCOMPARE(print(dialog), PrintService::Outcome::Failed);
    QCOMPARE(jobCount("Plain"), 1); // created before the document was refused
}

// Needs no display: the dialog is a plain object, and an application without a user interface is
// enough for the event loop that print() waits in.
QTEST_GUILESS_MAIN(TstCupsPrint)
#include "tst_cups_print.moc"
