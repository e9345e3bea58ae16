// The recipe detail screen in the real application window under a real X server: open a bowl
// from the grid, run a step's timer, keep a note across a restart, heart it; screenshots of
// the detail at 1280 and 700 px in both themes and of the timer dialog in build/screenshots/.
#include "app_window.h"
#include "application/app_container.h"
#include "application/favorites_controller.h"
#include "application/notes_controller.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "entry.h"
#include "services/fake_system_appearance.h"
#include "window_items.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using windowitems::collect;
using windowitems::screenshotDir;
using windowitems::shown;

} // namespace

class TestRecipeDetail final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openTimerNoteAndHeart();
    void screenshotsInBothThemesAndWidths();
    void draftOutlivesClosingTheWindow();
    void cleanup();

private:
    void start();
    void stop() { m_app.reset(); }
    [[nodiscard]] QList<QQuickItem *> find(const std::function<bool(QQuickItem *)> &match) const {
        QList<QQuickItem *> out;
        collect(m_app->window()->contentItem(), match, out);
        return out;
    }
    [[nodiscard]] QQuickItem *shownNamed(const QString &name) const {
        return windowitems::shownNamed(m_app->window(), name);
    }
    // Brings `item` into view the way a keyboard user does: by giving it the focus.
    void reveal(QQuickItem *item);
    void click(QQuickItem *item);
    void openFirstCard();
    void screenshot(const QString &name);

    QTemporaryDir m_home;
    std::unique_ptr<BrothwellApp> m_app;
};

void TestRecipeDetail::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    // The window is closed and opened again within one process.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QDir().mkpath(screenshotDir());
}

void TestRecipeDetail::cleanup() {
    stop();
}

void TestRecipeDetail::start() {
    BrothwellApp::Options options;
    options.appearance = std::make_unique<FakeSystemAppearance>();
    startAppWindow(m_app, std::move(options));
}

void TestRecipeDetail::reveal(QQuickItem *item) {
    QVERIFY(item);
    item->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(shown(item));
    // Let the scroll settle before pointing at it: all of it inside the window.
    QTRY_VERIFY(item->mapToScene(QPointF(0, 0)).y() >= 0 &&
                item->mapToScene(QPointF(0, item->height())).y() <= m_app->window()->height());
}

void TestRecipeDetail::click(QQuickItem *item) {
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestRecipeDetail::openFirstCard() {
    QTRY_VERIFY_WITH_TIMEOUT(
        !find([](QQuickItem *i) {
             return QByteArray(i->metaObject()->className()).startsWith("RecipeCard") && shown(i);
         }).isEmpty(),
        10000);
    QQuickItem *card =
        find([](QQuickItem *i) {
            return QByteArray(i->metaObject()->className()).startsWith("RecipeCard") && shown(i);
        }).first();
    const QString name = card->property("name").toString();
    click(card);
    QTRY_VERIFY(m_app->router().location().startsWith(QStringLiteral("/recipe/")));
    QTRY_VERIFY(shownNamed(QStringLiteral("recipeName")));
    if (!name.isEmpty())
        QCOMPARE(shownNamed(QStringLiteral("recipeName"))->property("text").toString(), name);
}

void TestRecipeDetail::screenshot(const QString &name) {
    // The photo decodes off the UI thread; wait for it, then for a quiet frame.
    QTRY_VERIFY_WITH_TIMEOUT(
        shownNamed(QStringLiteral("recipePhoto")) &&
            shownNamed(QStringLiteral("recipePhoto"))->property("ready").toBool(),
        10000);
    QTest::qWait(300);
    const QImage image = m_app->window()->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestRecipeDetail::openTimerNoteAndHeart() {
    start();
    openFirstCard();
    const QString location = m_app->router().location();
    const qint64 id = location.mid(QStringLiteral("/recipe/").size()).toLongLong();

    // A step's timer: the dialog opens running; "Close" stops it and takes it away.
    const auto chips = find([](QQuickItem *i) {
        return i->objectName() == QStringLiteral("stepTimerChip") && i->isVisible();
    });
    QVERIFY(!chips.isEmpty());
    reveal(chips.first());
    const QString chipText = chips.first()->property("text").toString();
    click(chips.first());
    QTRY_VERIFY(shownNamed(QStringLiteral("stepTimerPanel")));
    QQuickItem *title = shownNamed(QStringLiteral("stepTimerTitle"));
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), chipText);
    QObject *countdown =
        shownNamed(QStringLiteral("stepTimerPanel"))->property("controller").value<QObject *>();
    QVERIFY(countdown);
    QVERIFY(countdown->property("running").toBool());
    const QString before =
        shownNamed(QStringLiteral("countdownClock"))->property("text").toString();
    QTRY_VERIFY_WITH_TIMEOUT(
        shownNamed(QStringLiteral("countdownClock"))->property("text").toString() != before, 5000);
    QTest::qWait(300);
    const QImage dialog = m_app->window()->grabWindow();
    QVERIFY(dialog.save(screenshotDir() + QStringLiteral("/step-timer-dialog.png")));
    click(shownNamed(QStringLiteral("stepTimerClose")));
    QTRY_VERIFY(!shownNamed(QStringLiteral("stepTimerPanel")));

    // A note, saved, with its message.
    QQuickItem *field =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("noteField"); }).value(0);
    reveal(field);
    for (const QChar c : QStringLiteral("  extra chili "))
        QTest::keyClick(m_app->window(), c.toLatin1());
    QQuickItem *save = shownNamed(QStringLiteral("saveNote"));
    QVERIFY(save && save->isEnabled());
    // The button sits below the field, which may leave it under the window's lower edge.
    reveal(save);
    click(save);
    QTRY_COMPARE(m_app->messages().text(), QStringLiteral("Note saved"));
    QVERIFY(!save->isEnabled());

    // The heart, with its message.
    QQuickItem *heart = shownNamed(QStringLiteral("favoriteAction"));
    const bool wasFavorite = m_app->container().favoritesProvider()->contains(id);
    click(heart);
    QTRY_COMPARE(m_app->container().favoritesProvider()->contains(id), !wasFavorite);
    QCOMPARE(m_app->messages().text(), wasFavorite ? QStringLiteral("Removed from favorites")
                                                   : QStringLiteral("Saved to favorites"));
    QTRY_VERIFY(!find([](QQuickItem *i) {
                     return i->property("text").toString() ==
                                QStringLiteral("Saved to favorites") &&
                            shown(i);
                 }).isEmpty());
    // Back to the top, where the photo is, for the picture of the message.
    QQuickItem *detail = shownNamed(QStringLiteral("recipeDetail"));
    QVERIFY(detail);
    detail->setProperty("contentY", 0);
    screenshot(QStringLiteral("recipe-detail-saved-to-favorites"));

    // After a restart the note is there, trimmed, and the heart is still filled.
    stop();
    start();
    m_app->router().open(location);
    QTRY_VERIFY(shownNamed(QStringLiteral("recipeName")));
    field =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("noteField"); }).value(0);
    QVERIFY(field);
    QTRY_COMPARE(field->property("text").toString(), QStringLiteral("extra chili"));
    QCOMPARE(shownNamed(QStringLiteral("favoriteAction"))->property("checked").toBool(),
             !wasFavorite);
}

void TestRecipeDetail::screenshotsInBothThemesAndWidths() {
    start();
    openFirstCard();
    for (const bool dark : {false, true}) {
        m_app->container().themeModeProvider()->set(dark ? ThemeMode::Dark : ThemeMode::Light);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        for (const int width : {1280, 700}) {
            m_app->window()->resize(width, 800);
            QTRY_COMPARE(m_app->window()->width(), width);
            screenshot(
                QStringLiteral("recipe-detail-%1-%2").arg(width).arg(dark ? "dark" : "light"));
        }
        m_app->window()->resize(1280, 800);
    }
}

// Text typed in "My notes" and not saved, then the window closed: the next run shows it in the
// field with "Save note" enabled, while the saved note has not changed.
void TestRecipeDetail::draftOutlivesClosingTheWindow() {
    start();
    openFirstCard();
    const QString location = m_app->router().location();
    const qint64 id = location.mid(QStringLiteral("/recipe/").size()).toLongLong();
    const QString savedBefore = m_app->container().notesProvider()->note(id);
    QQuickItem *field =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("noteField"); }).value(0);
    reveal(field);
    field->setProperty("cursorPosition", field->property("length"));
    const QString typed = QStringLiteral(" then a squeeze of lime");
    for (const QChar c : typed)
        QTest::keyClick(m_app->window(), c.toLatin1());
    const QString draft = savedBefore + typed;
    QTRY_COMPARE(field->property("text").toString(), draft);
    QVERIFY(shownNamed(QStringLiteral("saveNote"))->isEnabled());
    // Closed as a user closes it, at once: the typing has not paused long enough to be written.
    QVERIFY(m_app->window()->close());
    stop();

    start();
    QCOMPARE(m_app->container().notesProvider()->note(id), savedBefore);
    m_app->router().open(location);
    QTRY_VERIFY(shownNamed(QStringLiteral("recipeName")));
    field =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("noteField"); }).value(0);
    QVERIFY(field);
    QTRY_COMPARE(field->property("text").toString(), draft);
    QQuickItem *save =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("saveNote"); }).value(0);
    QVERIFY(save);
    QVERIFY(save->isEnabled());
    // Once the photo is in, so that the page's height no longer changes.
    QTRY_VERIFY_WITH_TIMEOUT(
        shownNamed(QStringLiteral("recipePhoto")) &&
            shownNamed(QStringLiteral("recipePhoto"))->property("ready").toBool(),
        10000);
    reveal(save);
    reveal(field);
    for (const bool dark : {false, true}) {
        m_app->container().themeModeProvider()->set(dark ? ThemeMode::Dark : ThemeMode::Light);
        QTRY_COMPARE(m_app->theme().dark(), dark);
        QTRY_VERIFY(!shownNamed(QStringLiteral("themeFade")));
        QTest::qWait(300);
        QVERIFY(m_app->window()->grabWindow().save(
            screenshotDir() +
            QStringLiteral("/note-draft-restored-%1.png").arg(dark ? "dark" : "light")));
    }
    m_app->container().themeModeProvider()->set(ThemeMode::System);
    // Saved now, the draft is gone: the next run shows the note and nothing to save.
    reveal(save);
    QTest::keyClick(m_app->window(), Qt::Key_Space);
    QTRY_COMPARE(m_app->container().notesProvider()->note(id), draft.trimmed());
    stop();
    start();
    m_app->router().open(location);
    QTRY_VERIFY(shownNamed(QStringLiteral("recipeName")));
    field =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("noteField"); }).value(0);
    QTRY_COMPARE(field->property("text").toString(), draft.trimmed());
    save =
        find([](QQuickItem *i) { return i->objectName() == QStringLiteral("saveNote"); }).value(0);
    QVERIFY(save);
    QVERIFY(!save->isEnabled());
}

QTEST_MAIN(TestRecipeDetail)
#include "tst_recipe_detail.moc"
