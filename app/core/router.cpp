/*
 * Turns location texts into routes and holds the navigation state they lead to: the current tab
 * and a stack of pages above it. Requests that can remove pages first pass holdLeave(), which may
 * park them for the guard's owner; those let through mutate the state inside change(), which
 * compares before and after to decide what to signal. A parked request is stored as a call to the
 * same method, so resumeLeave() resolves it again against the stack as it is by then.
 */
#include "router.h"

#include "domain/json_value.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QStringView>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

// The position is the tab index: match() returns it and tabLocation() reads it back, so reordering
// the entries renumbers the tabs.
constexpr std::array<QStringView, Router::kTabCount> kTabLocations = {u"/", u"/sauces",
                                                                      u"/favorites", u"/shopping"};

// Turns null when the router is destroyed, so instance() never hands out a dangling pointer and
// create() can build a new one.
QPointer<Router> s_instance;

// The path of a location: without query or fragment, and without a trailing slash (except
// for the root itself).
QStringView pathOf(QStringView location) {
    qsizetype cut = location.size();
    for (qsizetype i = 0; i < location.size(); ++i) {
        if (location[i] == u'?' || location[i] == u'#') {
            cut = i;
            break;
        }
    }
    // A view into the caller's text, valid only as long as that text. "/recipe/5/?a=1" is cut to
    // "/recipe/5/" here and ends as "/recipe/5".
    QStringView path = location.first(cut);
    // Only a single trailing slash goes: "//" must not become the root.
    if (path.size() > 1 && path.endsWith(u'/') && path[path.size() - 2] != u'/')
        path.chop(1);
    return path;
}

} // namespace

// --- PageStackModel -------------------------------------------------------------------------

PageStackModel::PageStackModel(QObject *parent) : QAbstractListModel(parent) {}

int PageStackModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant PageStackModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Page &page = m_pages.at(index.row());
    switch (role) {
    case KindRole:
        return page.kind;
    case RouteIdRole:
        return page.routeId;
    case LocationRole:
    case Qt::DisplayRole:
        return page.location;
    case KeyRole:
        return page.key;
    case RouteIdTextRole:
        // JavaScript numbers are doubles, exact only up to 2^53: 9007199254740993 read as a number
        // would become 9007199254740992.
        return QString::number(page.routeId);
    default:
        return {};
    }
}

QHash<int, QByteArray> PageStackModel::roleNames() const {
    return {{KindRole, "kind"},
            {RouteIdRole, "routeId"},
            {LocationRole, "location"},
            {KeyRole, "key"},
            {RouteIdTextRole, "routeIdText"}};
}

QVariantMap PageStackModel::get(int row) const {
    if (row < 0 || row >= m_pages.size())
        return {};
    const Page &page = m_pages.at(row);
    return {{QStringLiteral("kind"), page.kind},
            {QStringLiteral("routeId"), page.routeId},
            {QStringLiteral("location"), page.location},
            {QStringLiteral("key"), page.key},
            {QStringLiteral("routeIdText"), QString::number(page.routeId)}};
}

void PageStackModel::push(Page page) {
    // The new row's index is the size before the append. The list may change only between the
    // begin and end calls, and countChanged follows them so that its listeners find the model
    // consistent.
    const int row = int(m_pages.size());
    beginInsertRows({}, row, row);
    m_pages.append(std::move(page));
    endInsertRows();
    emit countChanged();
}

void PageStackModel::pop() {
    if (m_pages.isEmpty())
        return;
    const int row = int(m_pages.size()) - 1;
    beginRemoveRows({}, row, row);
    m_pages.removeLast();
    endRemoveRows();
    emit countChanged();
}

void PageStackModel::truncate(int row) {
    // With three pages, truncate(1) removes row 2, then row 1, each with its own signals. A
    // negative row empties the stack; one at or past the end removes nothing.
    while (m_pages.size() > qMax(row, 0))
        pop();
}

// --- Router ---------------------------------------------------------------------------------

Router::Router(QObject *parent)
    : QObject(parent), m_pages(new PageStackModel(this)), m_builtTabs(kTabCount, false) {
    // The application starts at "/", so the first tab is shown (and built) from the start.
    m_builtTabs[0] = true;
}

Router::~Router() = default;

qint64 Router::parseId(const QString &text) {
    return json::parseDecimal(text).value_or(-1);
}

// A bad id does not make the route NotFound: "/recipe/abc" gives Recipe with id -1. NotFound is
// itself a page kind, which go() and open() stack like any other.
Router::Match Router::match(const QString &location) {
    const QStringView path = pathOf(location);
    for (int i = 0; i < kTabCount; ++i) {
        if (path == kTabLocations[i])
            return {Tab, i, -1};
    }
    if (path == u"/settings")
        return {Settings, -1, -1};
    if (path == u"/settings/licenses")
        return {Licenses, -1, -1};
    if (!path.startsWith(u'/'))
        return {};

    const QList<QStringView> parts = path.sliced(1).split(u'/');
    // An empty segment would be a missing ":id" ("/recipe//cook"), which no route matches.
    for (const QStringView part : parts) {
        if (part.isEmpty())
            return {};
    }
    // Decoding comes after the split, so an encoded slash cannot add a segment: "/recipe/%37" has
    // id 7, while "/recipe/7%2Fcook" stays a Recipe whose id "7/cook" fails to parse.
    const auto idOf = [](QStringView segment) {
        return parseId(QUrl::fromPercentEncoding(segment.toUtf8()));
    };
    if (parts.size() == 2 && parts[0] == u"recipe")
        return {Recipe, -1, idOf(parts[1])};
    if (parts.size() == 3 && parts[0] == u"recipe" && parts[2] == u"cook")
        return {Cook, -1, idOf(parts[1])};
    if (parts.size() == 2 && parts[0] == u"sauce")
        return {Sauce, -1, idOf(parts[1])};
    return {};
}

QString Router::tabLocation(int index) {
    if (index < 0 || index >= kTabCount)
        return {};
    return kTabLocations[index].toString();
}

QString Router::location() const {
    // A page reports the text it was reached by, query included; a tab reports its table entry, so
    // go("/sauces?x=1") leaves "/sauces" here.
    const auto &pages = m_pages->pages();
    return pages.isEmpty() ? tabLocation(m_currentTab) : pages.last().location;
}

bool Router::tabBuilt(int index) const {
    return index >= 0 && index < kTabCount && m_builtTabs[index];
}

Router::Match Router::current() const {
    const auto &pages = m_pages->pages();
    if (pages.isEmpty())
        return {Tab, m_currentTab, -1};
    return match(pages.last().location);
}

// The old state is copied first and the router's signals wait until mutate() is done, so no
// handler of theirs sees a half-made change. The model's own row signals come earlier, during
// mutate().
template <typename F> void Router::change(F &&mutate) {
    const int tab = m_currentTab;
    const int oldDepth = depth();
    const QString oldLocation = location();
    const QList<bool> built = m_builtTabs;

    mutate();

    if (m_builtTabs != built)
        emit builtTabsChanged();
    if (m_currentTab != tab)
        emit currentTabChanged(m_currentTab);
    if (depth() != oldDepth)
        emit depthChanged();
    // Only crossing zero counts: going from two pages to one emits depthChanged but not this.
    if ((depth() > 0) != (oldDepth > 0))
        emit canGoBackChanged();
    if (location() != oldLocation)
        emit locationChanged();
}

// Needs an index already checked to be a valid tab, and must run inside change() or nobody hears
// of the switch. A built flag is never cleared again.
void Router::switchTab(int index) {
    m_pages->truncate(0);
    m_currentTab = index;
    m_builtTabs[index] = true;
}

void Router::pushPage(const QString &location, const Match &match) {
    m_pages->push({int(match.kind), match.id, location, m_nextKey++});
}

void Router::go(const QString &location) {
    const Match target = match(location);
    const auto &stack = m_pages->pages();
    // Must agree with what the change below leaves in place. With "/recipe/1" under
    // "/recipe/1/cook", go("/recipe/1") keeps one row, so a guard on the cook page is asked and
    // one on the recipe is not.
    const int kept =
        target.kind != Tab && !stack.isEmpty() && stack.first().location == location ? 1 : 0;
    if (holdLeave(kept, [this, location] { go(location); }))
        return;
    change([&] {
        if (target.kind == Tab) {
            switchTab(target.tab);
            return;
        }
        // The page already at the bottom with this location stays (with its state); the
        // pages above it go.
        const auto &pages = m_pages->pages();
        if (!pages.isEmpty() && pages.first().location == location) {
            m_pages->truncate(1);
            return;
        }
        m_pages->truncate(0);
        pushPage(location, target);
    });
}

void Router::open(const QString &location) {
    const Match target = match(location);
    if (target.kind == Tab) {
        go(location);
        return;
    }
    // A double activation (two clicks on a card) must not stack the same screen twice.
    const auto &pages = m_pages->pages();
    if (!pages.isEmpty() && pages.last().location == location)
        return;
    // No guard is consulted, as stacking a page removes none.
    change([&] { pushPage(location, target); });
}

bool Router::back() {
    if (depth() == 0)
        return false;
    // A held request still returns true: there was a page to leave, and the caller must not take
    // this for the shell's root.
    if (holdLeave(depth() - 1, [this] { back(); }))
        return true;
    change([&] { m_pages->pop(); });
    return true;
}

void Router::selectTab(int index) {
    if (index < 0 || index >= kTabCount)
        return;
    if (holdLeave(0, [this, index] { selectTab(index); }))
        return;
    // Read before switchTab() overwrites the current tab.
    const bool reselected = index == m_currentTab;
    change([&] { switchTab(index); });
    if (reselected)
        emit tabReselected(index);
}

// The new guard replaces any earlier one, and a navigation parked for that one is forgotten with
// it.
void Router::setLeaveGuard(QObject *owner, const QString &location, std::function<bool()> holds) {
    m_guardOwner = owner;
    m_guardLocation = location;
    m_guardHolds = std::move(holds);
    m_heldLeave = nullptr;
    m_closeHeld = false;
}

void Router::clearLeaveGuard(QObject *owner) {
    // A page torn down after another has set its guard must not remove the newer guard.
    if (m_guardOwner != owner)
        return;
    m_guardOwner = nullptr;
    m_guardLocation.clear();
    m_guardHolds = nullptr;
    m_heldLeave = nullptr;
    m_closeHeld = false;
}

void Router::closeWindow(QWindow *window) {
    if (m_windowCloser)
        m_windowCloser();
    else if (window)
        window->close();
}

bool Router::holdClose() {
    // Resuming only emits the signal; closing is left to its listener. The guard is suspended
    // meanwhile, so a holdClose() called directly from the handler returns false.
    const auto resume = [this] { emit closeResumed(); };
    return holdLeave(0, resume, true);
}

bool Router::holdLeave(int keptRows, std::function<void()> retry, bool close) {
    if (!m_guardOwner || !m_guardHolds)
        return false;
    const auto &pages = m_pages->pages();
    bool removed = false;
    for (int row = std::max(keptRows, 0); row < int(pages.size()); ++row)
        removed = removed || pages.at(row).location == m_guardLocation;
    // The order matters: holds() is called only when the guarded page is among the rows to go.
    // With that page at row 1, keeping one row asks it and keeping two does not.
    if (!removed || !m_guardHolds())
        return false;
    // A second request while the user is asked replaces the first: the latest one is meant.
    m_heldLeave = std::move(retry);
    m_closeHeld = close;
    // Emitted after the request is stored, so a handler may call resumeLeave() or dropLeave() at
    // once.
    emit leaveHeld();
    return true;
}

void Router::resumeLeave() {
    // Taken out before it runs, so leavePending() is already false during the navigation and a
    // second call finds nothing to repeat.
    std::function<void()> held = std::exchange(m_heldLeave, nullptr);
    m_closeHeld = false;
    if (!held)
        return;
    // The user chose to leave: the guard has had its say.
    const std::function<bool()> holds = std::exchange(m_guardHolds, nullptr);
    // With the callback empty, holdLeave() lets the repeated request straight through.
    held();
    // The guard is armed again for a page that is still there; a null owner was destroyed or
    // cleared its guard during the navigation.
    if (m_guardOwner)
        m_guardHolds = holds;
}

void Router::dropLeave() {
    m_heldLeave = nullptr;
    m_closeHeld = false;
}

void Router::setInstance(Router *router) {
    s_instance = router;
    // Keeps the QML engine from deleting a router that C++ code owns.
    if (router)
        QJSEngine::setObjectOwnership(router, QJSEngine::CppOwnership);
}

Router *Router::instance() {
    return s_instance;
}

Router *Router::create(QQmlEngine *qmlEngine, QJSEngine *) {
    if (s_instance)
        return s_instance;
    // No entry ran (a QML test): the engine owns a router of its own.
    auto *router = new Router(qmlEngine);
    s_instance = router;
    return router;
}
