// Share and print as a user does it, from a recipe's screen in the application window under
// Xvfb with the Linux host's own services: the X clipboard, the print dialog of the window and
// CUPS (a private server started by the test). Saves a picture of the print dialog and of the
// printed PDF's first page into build/screenshots/.
#include "../integration/private_cups_server.h"
#include "core/message_host.h"
#include "core/router.h"
#include "data/catalog_repository.h"
#include "entry.h"
#include "linux_platform.h"
#include "presentation/elements/print_dialog_host.h"
#include "services/fake_system_appearance.h"
#include "services/recipe_export.h"

#include <QApplication>
#include <QClipboard>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cups/cups.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The path is joined at compile time, so BROTHWELL_BINARY_DIR has to be defined as a string
// literal.
QString screenshotDir() {
    return QStringLiteral(BROTHWELL_BINARY_DIR "/screenshots");
}

// Depth-first search that tests an item before its children and returns the first match. Hidden
// items are passed over, so an existing but invisible button counts as not found; a null root
// gives nullptr.
QQuickItem *findNamed(QQuickItem *item, const QString &name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in declaration order, so both tests share one window, opened on
// recipe 5 by initTestCase().
class TestSharePrint final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shareCopiesTheExactText();
    void printReachesTheQueue();
    void cleanupTestCase();

private:
    void click(const QString &name);

    // Members are destroyed in reverse order, which keeps the print server alive until the app and
    // platform are gone.
    PrivateCupsServer m_cups;
    std::unique_ptr<LinuxPlatform> m_platform;
    std::unique_ptr<BrothwellApp> m_app;
    QQuickWindow *m_window = nullptr;
    std::shared_ptr<const Catalog> m_catalog;
};

void TestSharePrint::initTestCase() {
    QDir().mkpath(screenshotDir());
    // An empty string from the server helper means success; otherwise the text becomes the failure
    // message.
    const QString started = m_cups.start();
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QCOMPARE(m_cups.addQueue(u"Office"_s, u"Office printer"_s), QString());
    QCOMPARE(m_cups.addQueue(u"Kitchen"_s, u"Kitchen printer"_s), QString());
    // The default is the queue added second, so a job arriving there cannot be explained by the
    // order of adding.
    QCOMPARE(m_cups.setDefault(u"Kitchen"_s), QString());

    m_platform = std::make_unique<LinuxPlatform>();
    m_platform->registerWithApp();
    BrothwellApp::Options options;
    options.appearance = std::make_unique<FakeSystemAppearance>();
    BrothwellApp::StartError error;
    m_app = BrothwellApp::main(std::move(options), &error);
    QVERIFY2(m_app, qPrintable(error.message));

    m_window = m_app->window();
    QVERIFY(m_window);
    m_window->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    const auto loaded = CatalogRepository().load();
    QVERIFY(loaded.ok());
    m_catalog = loaded.catalog;
    m_app->router().open(u"/recipe/5"_s);
}

// Teardown runs opposite to the setup: app, platform, then server. m_window must not be used after
// the first reset.
void TestSharePrint::cleanupTestCase() {
    m_app.reset();
    m_platform.reset();
    m_cups.stop();
}

// Each step polls, because items may appear, become enabled or scroll late. By default a failed
// check returns only from click(), not from the calling test.
void TestSharePrint::click(const QString &name) {
    QQuickItem *item = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((item = findNamed(m_window->contentItem(), name)) != nullptr, 20000);
    QTRY_VERIFY(item->isEnabled());
    // The block sits at the end of the recipe: focusing it scrolls it into view.
    item->forceActiveFocus(Qt::TabFocusReason);
    // Waits until the item's bottom edge is inside the window: at height 800, a 40-high button at
    // y 900 ends at 940 and waits, while at y 740 it ends at 780 and passes. The centre is
    // computed afterwards because scrolling changes it.
    QTRY_VERIFY(item->mapToScene(QPointF(0, item->height())).y() <= m_window->height());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TestSharePrint::shareCopiesTheExactText() {
    // Known other text goes in first, so leftover clipboard content cannot satisfy the comparison.
    QGuiApplication::clipboard()->setText(u"something else"_s);
    click(u"shareButton"_s);
    const Recipe &recipe = *m_catalog->recipe(5);
    // The expectation follows any change in recipeShareText(); only the ending is pinned as a
    // literal below.
    const QString expected = recipeShareText(recipe, m_catalog->sauce(recipe.sauceId),
                                             m_catalog->alcoholForRecipe(recipe));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(expected.endsWith(u"https://quillfern.com/brothwell"_s));
    QTRY_VERIFY(m_app->messages().isVisible());
    QCOMPARE(m_app->messages().text(),
             u"Sharing is not available here, so the recipe was copied to the clipboard."_s);
}

void TestSharePrint::printReachesTheQueue() {
    click(u"printButton"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->printDialog().isOpen(), 30000);
    // Order matters in this comparison: Kitchen precedes Office although it was added later, and
    // the PDF entry is last.
    QCOMPARE(m_app->printDialog().destinationNames(),
             (QStringList{u"Kitchen printer"_s, u"Office printer"_s, u"Save as PDF"_s}));
    QTest::qWait(500); // the dialog's opening transition
    const QImage dialog = m_window->grabWindow();
    QVERIFY(dialog.save(screenshotDir() + u"/print-dialog.png"_s));
    // No destination is picked before confirming, so the job must go to the one already selected.
    click(u"confirmPrint"_s);

    // The job in the default queue, as a PDF.
    int id = 0;
    // The lambda runs again on each poll until exactly one PDF job is listed. CUPS_WHICHJOBS_ALL
    // includes finished jobs, so a quick one is not missed. The id is copied out before the array
    // is freed.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&id] {
            cups_job_t *jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Kitchen", 0, CUPS_WHICHJOBS_ALL);
            if (n == 1 && QByteArray(jobs[0].format) == "application/pdf")
                id = jobs[0].id;
            cupsFreeJobs(n, jobs);
            return id > 0;
        }(),
        30000);
    QTRY_VERIFY(!m_app->printDialog().isOpen());

    const QString pdf = m_cups.spooledDocument(id);
    QProcess text;
    // The final "-" sends the text to standard output, where it is read below.
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString body = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(body.contains(m_catalog->recipe(5)->name), qPrintable(body));
    QVERIFY(body.contains(u"Brothwell \u00B7 https://quillfern.com/brothwell"_s));

    QProcess page;
    // With -singlefile, pdftoppm adds ".png" but no page number, so the name is passed without an
    // extension.
    page.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                               u"-singlefile"_s, pdf, screenshotDir() + u"/recipe-pdf-page1"_s});
    QVERIFY(page.waitForFinished(30000));
    QCOMPARE(page.exitCode(), 0);
    QVERIFY(QFile::exists(screenshotDir() + u"/recipe-pdf-page1.png"_s));
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSharePrint)
#include "tst_share_print.moc"
