/*
 * Drives a router through its public calls and checks the location, the stack of pages above the
 * tabs, the emitted signals and the model rows that QML binds to. Parsing is tested on its own
 * through the static parseId() and match(); the navigation tests then play short text scripts with
 * run() and compare the end state through stackOf(). The last tests cover the leave guard, where a
 * step that would remove the guarded page is held until it is resumed or dropped, and the window's
 * close is held the same way. Tests that navigate make their own router, and the QML test also
 * installs its router as the shared instance and takes it out again.
 */
#include "core/router.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The bottom page comes first. The tab underneath is not part of the list, so an empty result
// means that the tab itself is showing.
QStringList stackOf(const Router &router) {
    QStringList locations;
    for (const auto &page : router.pages()->pages())
        locations << page.location;
    return locations;
}

// Runs "open:/x", "go:/x", "back" and "tab:N" against the router.
void run(Router &router, const QStringList &script) {
    // The prefix is cut off by its length: "open:" has 5 characters, so "open:/recipe/5" opens
    // "/recipe/5". The tab number may be negative, which the out-of-range row uses. An unknown
    // step marks the test as failed and leaves this function, but the calling test goes on.
    for (const QString &step : script) {
        if (step == u"back")
            router.back();
        else if (step.startsWith(u"open:"))
            router.open(step.mid(5));
        else if (step.startsWith(u"go:"))
            router.go(step.mid(3));
        else if (step.startsWith(u"tab:"))
            router.selectTab(step.mid(4).toInt());
        else
            QFAIL(qPrintable(QStringLiteral("bad step ") + step));
    }
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with the suffix _data fills the table for
// the slot of the same name.
class TestRouter final : public QObject {
    Q_OBJECT

private slots:
    void parseId_data();
    void parseId();
    void match_data();
    void match();
    void startsAtRecipesTab();
    void navigation_data();
    void navigation();
    void pagesCarryKindAndId_data();
    void pagesCarryKindAndId();
    void pageKeepsIdentityWhilePagesAboveComeAndGo();
    void goToBottomPageKeepsIt();
    void backAtShellRootDoesNothing();
    void signalsFollowChanges();
    void tabsAreBuiltOnFirstShowAndKept();
    void reselectingTabReturnsToItsStart();
    void leaveGuardHoldsWhatWouldRemoveItsPage_data();
    void leaveGuardHoldsWhatWouldRemoveItsPage();
    void leaveGuardGoesWithItsOwner();
    void closeIsHeldLikeALeave_data();
    void closeIsHeldLikeALeave();
    void qmlSeesSingleton();
};

// -1 is the answer for text that is no id. Negative numbers are read as they stand, so a negative
// result by itself is no sign of failure.
void TestRouter::parseId_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("id");

    QTest::newRow("plain") << "5" << qint64(5);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("plus sign") << "+5" << qint64(5);
    QTest::newRow("minus") << "-3" << qint64(-3);
    QTest::newRow("minus zero") << "-0" << qint64(0);
    QTest::newRow("leading zero") << "05" << qint64(5);
    // The text is longer than the 19 digits of the largest id, yet its value is small: the value
    // decides, not the number of characters.
    QTest::newRow("many leading zeros") << "0000000000000000000000042" << qint64(42);
    QTest::newRow("max") << "9223372036854775807" << kMax;
    // The smallest value lies one further from zero than the largest, so its digits do not fit as
    // a positive number that is negated afterwards.
    QTest::newRow("min") << "-9223372036854775808" << kMin;
    // One past the end is refused; it neither wraps around nor stops at the largest value.
    QTest::newRow("max + 1") << "9223372036854775808" << qint64(-1);
    QTest::newRow("min - 1") << "-9223372036854775809" << qint64(-1);
    QTest::newRow("20 digits") << "12345678901234567890" << qint64(-1);
    QTest::newRow("30 digits") << "999999999999999999999999999999" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("sign only +") << "+" << qint64(-1);
    QTest::newRow("sign only -") << "-" << qint64(-1);
    QTest::newRow("two signs") << "+-5" << qint64(-1);
    QTest::newRow("double minus") << "--5" << qint64(-1);
    // QString's own number conversion skips blanks at the ends, but an id with a blank has to be
    // refused.
    QTest::newRow("leading blank") << " 5" << qint64(-1);
    QTest::newRow("trailing blank") << "5 " << qint64(-1);
    QTest::newRow("trailing letters") << "5abc" << qint64(-1);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("decimal point") << "1.5" << qint64(-1);
    QTest::newRow("exponent") << "1e3" << qint64(-1);
    QTest::newRow("hex") << "0x10" << qint64(-1);
    // Unicode knows these two characters as the digits 3 and 5, but only ASCII digits are
    // accepted.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663") << qint64(-1);
    QTest::newRow("fullwidth digit") << QStringLiteral("\uFF15") << qint64(-1);
}

void TestRouter::parseId() {
    QFETCH(QString, text);
    QFETCH(qint64, id);
    QCOMPARE(Router::parseId(text), id);
}

void TestRouter::match_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tab");
    QTest::addColumn<qint64>("id");

    // The kind is stored as an int so that the column needs no enum type. A tab or id of -1 means
    // that the location has none, or that its id could not be read.
    const auto row = [](const char *name, const QString &location, Router::Kind kind, int tab,
                        qint64 id) { QTest::newRow(name) << location << int(kind) << tab << id; };
    row("recipes tab", "/", Router::Tab, 0, -1);
    row("sauces tab", "/sauces", Router::Tab, 1, -1);
    row("favorites tab", "/favorites", Router::Tab, 2, -1);
    row("shopping tab", "/shopping", Router::Tab, 3, -1);
    // One slash at the end is tolerated; two are not, as the row "/sauces//" shows.
    row("tab with trailing slash", "/shopping/", Router::Tab, 3, -1);
    // Query and fragment play no part in the match.
    row("tab with query", "/sauces?type=soy", Router::Tab, 1, -1);
    row("root with fragment", "/#top", Router::Tab, 0, -1);
    row("recipe", "/recipe/5", Router::Recipe, -1, 5);
    // An id that cannot be read does not make the location unknown: the kind stays Recipe and only
    // the id becomes -1, so the recipe page has to cope with that value.
    row("recipe unparsable id", "/recipe/abc", Router::Recipe, -1, -1);
    row("recipe id 5abc", "/recipe/5abc", Router::Recipe, -1, -1);
    row("recipe huge id", "/recipe/99999999999999999999", Router::Recipe, -1, -1);
    row("recipe trailing slash", "/recipe/5/", Router::Recipe, -1, 5);
    row("recipe with query", "/recipe/5?from=grid", Router::Recipe, -1, 5);
    // %35 is the encoded character "5", so the id is decoded before it is parsed.
    row("recipe percent-encoded id", "/recipe/%35", Router::Recipe, -1, 5);
    // A missing or empty id is treated differently from an unreadable one: here there is no match
    // at all.
    row("recipe without id", "/recipe", Router::NotFound, -1, -1);
    row("recipe with empty id", "/recipe/", Router::NotFound, -1, -1);
    row("cook", "/recipe/5/cook", Router::Cook, -1, 5);
    row("cook trailing slash", "/recipe/5/cook/", Router::Cook, -1, 5);
    row("cook unparsable id", "/recipe/x/cook", Router::Cook, -1, -1);
    row("cook without id", "/recipe//cook", Router::NotFound, -1, -1);
    row("cook with more", "/recipe/5/cook/2", Router::NotFound, -1, -1);
    row("recipe other child", "/recipe/5/edit", Router::NotFound, -1, -1);
    // Negative ids are passed on to the page, not replaced by -1.
    row("sauce negative id", "/sauce/-3", Router::Sauce, -1, -3);
    row("sauce", "/sauce/12", Router::Sauce, -1, 12);
    row("sauce without id", "/sauce", Router::NotFound, -1, -1);
    row("sauce cook", "/sauce/3/cook", Router::NotFound, -1, -1);
    row("settings", "/settings", Router::Settings, -1, -1);
    row("settings child", "/settings/theme", Router::NotFound, -1, -1);
    row("licences", "/settings/licenses", Router::Licenses, -1, -1);
    row("licences with more", "/settings/licenses/qt", Router::NotFound, -1, -1);
    row("unknown", "/foo", Router::NotFound, -1, -1);
    row("empty", "", Router::NotFound, -1, -1);
    row("no leading slash", "recipe/5", Router::NotFound, -1, -1);
    // This is not the root with a trailing slash.
    row("double slash", "//", Router::NotFound, -1, -1);
    row("double slash tab", "/sauces//", Router::NotFound, -1, -1);
    // Upper and lower case are told apart.
    row("upper case", "/Recipe/5", Router::NotFound, -1, -1);
    row("upper case tab", "/SAUCES", Router::NotFound, -1, -1);
    // The whole segment has to match; beginning with a tab's name is not enough.
    row("tab prefix", "/saucesx", Router::NotFound, -1, -1);
}

void TestRouter::match() {
    QFETCH(QString, location);
    QFETCH(int, kind);
    QFETCH(int, tab);
    QFETCH(qint64, id);
    const Router::Match m = Router::match(location);
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(m.tab, tab);
    QCOMPARE(m.id, id);
}

void TestRouter::startsAtRecipesTab() {
    Router router;
    QCOMPARE(router.location(), QStringLiteral("/"));
    QCOMPARE(router.currentTab(), 0);
    QCOMPARE(router.depth(), 0);
    QVERIFY(!router.canGoBack());
    // Only the tab on show counts as built at the start; tabsAreBuiltOnFirstShowAndKept() follows
    // the others.
    QCOMPARE(router.builtTabs(), (QList<bool>{true, false, false, false}));
}

void TestRouter::navigation_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("tab");
    // Bottom page first, as stackOf() returns it.
    QTest::addColumn<QStringList>("stack");

    QTest::newRow("open recipe") << QStringList{"open:/recipe/5"} << 0 << QStringList{"/recipe/5"};
    QTest::newRow("open cook above recipe") << QStringList{"open:/recipe/5", "open:/recipe/5/cook"}
                                            << 0 << QStringList{"/recipe/5", "/recipe/5/cook"};
    QTest::newRow("back pops one") << QStringList{"open:/recipe/5", "open:/recipe/5/cook", "back"}
                                   << 0 << QStringList{"/recipe/5"};
    QTest::newRow("back twice to shell")
        << QStringList{"open:/recipe/5", "open:/sauce/2", "back", "back"} << 0 << QStringList{};
    // go() replaces the pages above the tab, while open() puts a page on top of them.
    QTest::newRow("go top-level replaces the stack")
        << QStringList{"open:/recipe/5", "open:/recipe/5/cook", "go:/sauce/2"} << 0
        << QStringList{"/sauce/2"};
    QTest::newRow("go tab clears the stack")
        << QStringList{"open:/recipe/5", "open:/recipe/5/cook", "go:/shopping"} << 3
        << QStringList{};
    // A tab's location never becomes a page: open() switches to the tab and clears the stack, just
    // as go() does.
    QTest::newRow("open tab location goes there")
        << QStringList{"open:/recipe/5", "open:/favorites"} << 2 << QStringList{};
    // An unknown location is not refused. It takes its place on the stack as an error page under
    // its own location, so back and go work from there as usual.
    QTest::newRow("go unmatched shows error page")
        << QStringList{"go:/foo"} << 0 << QStringList{"/foo"};
    QTest::newRow("go unmatched replaces pages")
        << QStringList{"open:/recipe/1", "go:/recipe"} << 0 << QStringList{"/recipe"};
    QTest::newRow("open unmatched stacks error page")
        << QStringList{"open:/recipe/1", "open:/nope"} << 0 << QStringList{"/recipe/1", "/nope"};
    QTest::newRow("error page goes to root")
        << QStringList{"go:/foo", "go:/"} << 0 << QStringList{};
    // Only a repeat of the page on top is ignored. The next row has the same recipe twice with a
    // sauce between, and both stay.
    QTest::newRow("open same location twice stacks it once")
        << QStringList{"open:/recipe/5", "open:/recipe/5"} << 0 << QStringList{"/recipe/5"};
    QTest::newRow("same recipe again further up")
        << QStringList{"open:/recipe/5", "open:/sauce/1", "open:/recipe/5"} << 0
        << QStringList{"/recipe/5", "/sauce/1", "/recipe/5"};
    QTest::newRow("select other tab clears the stack")
        << QStringList{"open:/recipe/5", "tab:1"} << 1 << QStringList{};
    // Opening a page leaves the tab below it selected, so going back ends at that tab and not at
    // the first one.
    QTest::newRow("pages open above the current tab")
        << QStringList{"tab:2", "open:/settings"} << 2 << QStringList{"/settings"};
    QTest::newRow("back returns to the tab it was opened from")
        << QStringList{"tab:1", "open:/sauce/3", "back"} << 1 << QStringList{};
    // The tabs are numbered 0 to 3, so 4 and -1 lie just outside. Both are ignored and tab 1 stays
    // selected.
    QTest::newRow("tab out of range ignored")
        << QStringList{"tab:1", "tab:4", "tab:-1"} << 1 << QStringList{};
    QTest::newRow("back on error page")
        << QStringList{"tab:3", "go:/x/y", "back"} << 3 << QStringList{};
}

void TestRouter::navigation() {
    QFETCH(QStringList, script);
    QFETCH(int, tab);
    QFETCH(QStringList, stack);

    Router router;
    // Watches the model while the script runs and fails the test when its signals and rows
    // disagree, so it has to be in place before the first step.
    QAbstractItemModelTester tester(router.pages(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    run(router, script);

    QCOMPARE(router.currentTab(), tab);
    QCOMPARE(stackOf(router), stack);
    // Depth and the model's row count are two views of one stack and must agree after any script.
    QCOMPARE(router.depth(), stack.size());
    QCOMPARE(router.pages()->count(), stack.size());
    QCOMPARE(router.canGoBack(), !stack.isEmpty());
    // The location is that of the top page, or the tab's own when no page is open: tab 1 with an
    // empty stack gives "/sauces".
    QCOMPARE(router.location(), stack.isEmpty() ? Router::tabLocation(tab) : stack.last());
}

void TestRouter::pagesCarryKindAndId_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("id");

    QTest::newRow("recipe") << "/recipe/7" << int(Router::Recipe) << qint64(7);
    // The page opens all the same, with -1 as its id.
    QTest::newRow("recipe abc") << "/recipe/abc" << int(Router::Recipe) << qint64(-1);
    QTest::newRow("cook") << "/recipe/7/cook" << int(Router::Cook) << qint64(7);
    QTest::newRow("sauce") << "/sauce/-3" << int(Router::Sauce) << qint64(-3);
    QTest::newRow("settings") << "/settings" << int(Router::Settings) << qint64(-1);
    QTest::newRow("error page") << "/foo" << int(Router::NotFound) << qint64(-1);
}

void TestRouter::pagesCarryKindAndId() {
    QFETCH(QString, location);
    QFETCH(int, kind);
    QFETCH(qint64, id);

    Router router;
    router.open(location);
    const PageStackModel *pages = router.pages();
    QCOMPARE(pages->rowCount(), 1);
    const QModelIndex index = pages->index(0, 0);
    // The same values are read three ways, through the roles, through current() and through get(),
    // and must not differ.
    QCOMPARE(pages->data(index, PageStackModel::KindRole).toInt(), kind);
    QCOMPARE(pages->data(index, PageStackModel::RouteIdRole).toLongLong(), id);
    QCOMPARE(pages->data(index, PageStackModel::LocationRole).toString(), location);
    QCOMPARE(int(router.current().kind), kind);
    QCOMPARE(router.current().id, id);

    // The role names are what QML delegates bind to.
    const auto roles = pages->roleNames();
    QCOMPARE(roles.value(PageStackModel::KindRole), QByteArray("kind"));
    QCOMPARE(roles.value(PageStackModel::RouteIdRole), QByteArray("routeId"));
    QCOMPARE(roles.value(PageStackModel::LocationRole), QByteArray("location"));
    QCOMPARE(roles.value(PageStackModel::KeyRole), QByteArray("key"));
    // get() returns a row as a map under the same names as the roles.
    const QVariantMap row = pages->get(0);
    QCOMPARE(row.value("kind").toInt(), kind);
    QCOMPARE(row.value("routeId").toLongLong(), id);
    // A row past the end gives an empty map.
    QVERIFY(pages->get(1).isEmpty());
}

void TestRouter::pageKeepsIdentityWhilePagesAboveComeAndGo() {
    Router router;
    PageStackModel *pages = router.pages();
    QAbstractItemModelTester tester(pages, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies tell single row changes from a reset, which would make a view build all its pages
    // anew.
    QSignalSpy inserted(pages, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(pages, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(pages, &QAbstractItemModel::modelReset);

    router.open("/recipe/5");
    // The key tells one opened page from another even when both have the same location.
    const int recipeKey = pages->get(0).value("key").toInt();
    router.open("/recipe/5/cook");
    const int cookKey = pages->get(1).value("key").toInt();
    QVERIFY(cookKey != recipeKey);
    QCOMPARE(inserted.size(), 2);
    // rowsInserted carries the parent, the first row and the last row, so argument 1 is the first
    // new row.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1); // appended as row 1, row 0 untouched

    router.back();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(pages->get(0).value("key").toInt(), recipeKey);

    // A page opened again is a new page.
    router.open("/recipe/5/cook");
    QVERIFY(pages->get(1).value("key").toInt() != cookKey);
    // None of the steps above may reset the model, or the recipe page would lose its state below
    // the cook page.
    QCOMPARE(reset.size(), 0);
}

void TestRouter::goToBottomPageKeepsIt() {
    Router router;
    router.open("/recipe/5");
    const int key = router.pages()->get(0).value("key").toInt();
    router.open("/recipe/5/cook");
    router.open("/settings");
    // Created after the three pages were opened, so only the changes made by go() are counted.
    QSignalSpy removed(router.pages(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(router.pages(), &QAbstractItemModel::rowsInserted);

    // Going to the location of the bottom page uncovers that page instead of replacing it, which
    // the unchanged key proves.
    router.go("/recipe/5");
    QCOMPARE(stackOf(router), QStringList{"/recipe/5"});
    QCOMPARE(router.pages()->get(0).value("key").toInt(), key);
    // The two pages above go one by one, each with its own signal.
    QCOMPARE(removed.size(), 2);
    QCOMPARE(inserted.size(), 0);
}

void TestRouter::backAtShellRootDoesNothing() {
    Router router;
    // Selected before the spies exist, so that this change is not counted.
    router.selectTab(2);
    QSignalSpy location(&router, &Router::locationChanged);
    QSignalSpy tab(&router, &Router::currentTabChanged);
    QSignalSpy depth(&router, &Router::depthChanged);
    // back() returns false when there is no page to leave, so a caller can tell that nothing
    // happened.
    QVERIFY(!router.back());
    QCOMPARE(router.currentTab(), 2);
    QCOMPARE(location.size(), 0);
    QCOMPARE(tab.size(), 0);
    QCOMPARE(depth.size(), 0);

    router.open("/settings");
    QVERIFY(router.back());
    QVERIFY(!router.back());
}

void TestRouter::signalsFollowChanges() {
    Router router;
    QSignalSpy tab(&router, &Router::currentTabChanged);
    QSignalSpy location(&router, &Router::locationChanged);
    QSignalSpy back(&router, &Router::canGoBackChanged);
    QSignalSpy depth(&router, &Router::depthChanged);

    router.open("/recipe/5");
    QCOMPARE(location.size(), 1);
    // Announced when the answer turns from false to true, and not for each further page.
    QCOMPARE(back.size(), 1);
    QCOMPARE(depth.size(), 1);
    QCOMPARE(tab.size(), 0);

    router.open("/recipe/5/cook");
    QCOMPARE(location.size(), 2);
    QCOMPARE(back.size(), 1); // still able to go back
    QCOMPARE(depth.size(), 2);

    // Two pages are dropped and the tab changes, yet location and depth are each announced once:
    // other code sees one move, not its steps.
    router.go("/favorites");
    QCOMPARE(tab.size(), 1);
    // The signal carries the number of the new tab.
    QCOMPARE(tab.last().at(0).toInt(), 2);
    QCOMPARE(location.size(), 3);
    QCOMPARE(back.size(), 2);
    QVERIFY(!router.canGoBack());

    // Nothing changes: nothing is announced.
    router.go("/favorites");
    router.open("/favorites");
    QCOMPARE(tab.size(), 1);
    QCOMPARE(location.size(), 3);
    QCOMPARE(depth.size(), 3);
}

void TestRouter::tabsAreBuiltOnFirstShowAndKept() {
    Router router;
    QSignalSpy built(&router, &Router::builtTabsChanged);

    router.open("/recipe/1");
    router.open("/settings");
    // Pages opened above a tab do not build any other tab.
    QCOMPARE(router.builtTabs(), (QList<bool>{true, false, false, false}));
    QCOMPARE(built.size(), 0);

    router.selectTab(2);
    QCOMPARE(router.builtTabs(), (QList<bool>{true, false, true, false}));
    QCOMPARE(built.size(), 1);

    // This tab was built already, so going back to it announces nothing; the tab just left stays
    // built.
    router.selectTab(0);
    QVERIFY(router.tabBuilt(2));
    QCOMPARE(built.size(), 1);

    // A tab reached by its location is built the same way as one that is selected.
    router.go("/shopping");
    QCOMPARE(router.builtTabs(), (QList<bool>{true, false, true, true}));
    QCOMPARE(built.size(), 2);
    QVERIFY(!router.tabBuilt(1));
    // Numbers outside the tabs are answered with false, so callers need not check the range first.
    QVERIFY(!router.tabBuilt(-1));
    QVERIFY(!router.tabBuilt(4));
}

void TestRouter::reselectingTabReturnsToItsStart() {
    Router router;
    router.selectTab(1);
    router.open("/sauce/3");
    router.open("/recipe/9");
    // Set up only now, because selecting tab 1 and opening the pages are not part of what is
    // counted.
    QSignalSpy reselected(&router, &Router::tabReselected);
    QSignalSpy tab(&router, &Router::currentTabChanged);

    // Selecting the current tab again closes the pages above it and emits tabReselected with the
    // tab's number. The tab itself does not change, so currentTabChanged stays silent.
    router.selectTab(1);
    QCOMPARE(router.location(), QStringLiteral("/sauces"));
    QCOMPARE(router.depth(), 0);
    QCOMPARE(reselected.size(), 1);
    QCOMPARE(reselected.at(0).at(0).toInt(), 1);
    QCOMPARE(tab.size(), 0);

    // Selecting another tab shows it as it was; it is not a reselection.
    router.selectTab(3);
    router.selectTab(1);
    QCOMPARE(reselected.size(), 1);
    // Going to a tab location is not a reselection either.
    router.go("/sauces");
    QCOMPARE(reselected.size(), 1);
}

void TestRouter::qmlSeesSingleton() {
    Router router;
    // Has to come before the QML is created, since its Router is expected to be this object.
    Router::setInstance(&router);
    // Runs on an early return from a failed check too, and before the router is destroyed, so the
    // shared instance never points to a dead object.
    auto restore = qScopeGuard([] { Router::setInstance(nullptr); });
    {
        // The inner block ends the engine while the router is still alive, which the last check of
        // this test relies on.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Each property is bound to one part of the router, so reading them later shows whether
        // the change signals reach QML.
        component.setData(R"(
            import QtQml
            import Brothwell
            QtObject {
                property int tab: Router.currentTab
                property string location: Router.location
                property int depth: Router.pages.count
                property bool built: Router.builtTabs[2]
                property int cook: Router.Cook
                function openCook() { Router.open("/recipe/4/cook") }
            }
        )",
                          QUrl());
        // Declared after the engine, so the object is destroyed before the engine that made it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("cook").toInt(), int(Router::Cook));
        QVERIFY(QMetaObject::invokeMethod(object.get(), "openCook"));
        QCOMPARE(router.location(), QStringLiteral("/recipe/4/cook"));
        // The binding has followed the router's signal; nothing has set this property directly.
        QCOMPARE(object->property("location").toString(), QStringLiteral("/recipe/4/cook"));
        QCOMPARE(object->property("depth").toInt(), 1);
        // This also closes the cook page, which is why the location checked after the block is
        // that of the tab.
        router.selectTab(2);
        QCOMPARE(object->property("tab").toInt(), 2);
        QCOMPARE(object->property("built").toBool(), true);
    }
    // The engine must not have deleted the router it was given.
    QCOMPARE(router.location(), QStringLiteral("/favorites"));
}

void TestRouter::leaveGuardHoldsWhatWouldRemoveItsPage_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("held");
    // For a step that is not held, this is simply the stack after the script.
    QTest::addColumn<QStringList>("stackAfterResume");

    const QStringList cook{"/recipe/5", "/recipe/5/cook"};
    QTest::newRow("back") << QStringList{"back"} << true << QStringList{"/recipe/5"};
    QTest::newRow("tab switch") << QStringList{"tab:3"} << true << QStringList{};
    QTest::newRow("go to a tab") << QStringList{"go:/shopping"} << true << QStringList{};
    QTest::newRow("go elsewhere") << QStringList{"go:/settings"} << true
                                  << QStringList{"/settings"};
    // The guarded page stays on the stack under the new one, so there is nothing to hold.
    QTest::newRow("open above") << QStringList{"open:/settings"} << false
                                << cook + QStringList{"/settings"};
    // Going back here removes only the settings page above the guarded one.
    QTest::newRow("back from above") << QStringList{"open:/settings", "back"} << false << cook;
}

// Only navigations that would remove the guarded page are held; holding changes nothing, and
// resuming runs the navigation that was held.
void TestRouter::leaveGuardHoldsWhatWouldRemoveItsPage() {
    QFETCH(QStringList, script);
    QFETCH(bool, held);
    QFETCH(QStringList, stackAfterResume);

    Router router;
    router.open("/recipe/5");
    router.open("/recipe/5/cook");
    QObject owner;
    // The guard is tied to an owner and to one location. The function is asked whether to hold,
    // and here it answers yes every time.
    router.setLeaveGuard(&owner, "/recipe/5/cook", [] { return true; });
    QSignalSpy asked(&router, &Router::leaveHeld);

    run(router, script);
    QCOMPARE(asked.size(), held ? 1 : 0);
    QCOMPARE(router.leavePending(), held);
    if (held) {
        // While a step is held the stack is exactly as it was before.
        QCOMPARE(stackOf(router), (QStringList{"/recipe/5", "/recipe/5/cook"}));
        // Runs the held step without asking the guard again: it would still say yes, and the step
        // could never finish.
        router.resumeLeave();
        QCOMPARE(asked.size(), 1);
    }
    QCOMPARE(stackOf(router), stackAfterResume);
    QVERIFY(!router.leavePending());
}

void TestRouter::leaveGuardGoesWithItsOwner() {
    Router router;
    router.open("/recipe/5/cook");
    // The guard refers to this variable, so the test can change its answer without setting a new
    // guard.
    bool holds = true;
    auto owner = std::make_unique<QObject>();
    router.setLeaveGuard(owner.get(), "/recipe/5/cook", [&holds] { return holds; });

    // Dropped: the page stays, and the next attempt asks again.
    QVERIFY(router.back());
    // back() has just returned true although the page is still there: a held step counts as taken
    // up, unlike one at the root, which returns false.
    router.dropLeave();
    QVERIFY(!router.leavePending());
    QCOMPARE(router.depth(), 1);

    // A guard that does not hold lets the page go at once.
    holds = false;
    // The cook page was kept by the drop, so this open repeats the location on top and adds
    // nothing. One back therefore empties the stack.
    router.open("/recipe/5/cook");
    QVERIFY(router.back());
    QCOMPARE(router.depth(), 0);

    // Once its owner is gone, the guard holds nothing, whatever it would answer.
    holds = true;
    router.open("/recipe/5/cook");
    // The owner's end is enough to lift the guard; nobody has to remove it.
    owner.reset();
    QVERIFY(router.back());
    QCOMPARE(router.depth(), 0);
    QVERIFY(!router.leavePending());
}

void TestRouter::closeIsHeldLikeALeave_data() {
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<int>("guard"); // 0: none, 1: one that holds, 2: one that does not
    QTest::addColumn<bool>("held");

    const QStringList cook{"/recipe/5", "/recipe/5/cook"};
    QTest::newRow("holding guard") << cook << 1 << true;
    // Closing takes away every page, so a guard counts even when its page is covered by another.
    QTest::newRow("guarded page under another") << cook + QStringList{"/settings"} << 1 << true;
    QTest::newRow("guard that does not hold") << cook << 2 << false;
    // A guard for a page that is not on the stack has nothing to protect.
    QTest::newRow("guarded page not open") << QStringList{"/recipe/5"} << 1 << false;
    QTest::newRow("no guard") << cook << 0 << false;
}

// The window's close is held as a navigation that removes every page; resuming it asks the
// window to close, dropping it keeps everything.
void TestRouter::closeIsHeldLikeALeave() {
    QFETCH(QStringList, stack);
    QFETCH(int, guard);
    QFETCH(bool, held);

    Router router;
    for (const QString &location : stack)
        router.open(location);
    QObject owner;
    // With 0 no guard is set at all, which is a different case from 2, a guard that answers no.
    if (guard)
        router.setLeaveGuard(&owner, "/recipe/5/cook", [guard] { return guard == 1; });
    QSignalSpy asked(&router, &Router::leaveHeld);
    QSignalSpy closing(&router, &Router::closeResumed);

    QCOMPARE(router.holdClose(), held);
    QCOMPARE(asked.size(), held ? 1 : 0);
    // closeHeld() tells a held close from other held steps; leavePending() alone does not say
    // which it is.
    QCOMPARE(router.closeHeld(), held);
    QCOMPARE(stackOf(router), stack);
    // The rest is about resuming and dropping, which needs a held close.
    if (!held)
        return;
    router.dropLeave();
    QVERIFY(!router.closeHeld());
    QCOMPARE(closing.size(), 0);
    // Only with the guarded page on top does going back remove it; with the settings page above,
    // back() would just close that one.
    if (stack.last() == u"/recipe/5/cook") {
        // A leave held after it is no close.
        QVERIFY(router.back());
        QVERIFY(router.leavePending());
        QVERIFY(!router.closeHeld());
    }
    // In the first row a held back is still pending at this point. The close takes its place:
    // resuming emits closeResumed, and the cook page is not popped.
    QVERIFY(router.holdClose());
    router.resumeLeave();
    QCOMPARE(closing.size(), 1);
    // Resuming a close only emits the signal. The pages stay, and closing the window is left to
    // the receiver.
    QCOMPARE(stackOf(router), stack);
    QVERIFY(!router.leavePending());
}

QTEST_MAIN(TestRouter)
#include "tst_router.moc"
