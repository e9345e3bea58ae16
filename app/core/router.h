#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <qqmlregistration.h>

#include <functional>

class QWindow;

class QJSEngine;
class QQmlEngine;

// The pages stacked above the navigation shell, bottom first. Rows are inserted and removed
// one by one so that a view bound to the model keeps the pages below the top alive (and their
// state) while pages above them come and go.
class PageStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The page stack belongs to the Router")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // Router::Kind as int
        RouteIdRole,                 // the parsed ":id" (-1 when unparsable or not applicable)
        LocationRole,                // the location text the page was reached by
        KeyRole,                     // unique per page for the life of the router
        RouteIdTextRole,             // the parsed ":id" as decimal text, exact for any 64-bit id
    };
    Q_ENUM(Role)

    struct Page {
        int kind = 0;
        qint64 routeId = -1;
        QString location;
        int key = 0;
        bool operator==(const Page &) const = default;
    };

    explicit PageStackModel(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PageStackModel)

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int count() const { return int(m_pages.size()); }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<Page> &pages() const { return m_pages; }
    // The page at row, or an empty page for an invalid row; QML reads it as a map.
    Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const;

    void push(Page page);
    void pop();
    // Removes every row from `row` upwards, top first.
    void truncate(int row);

signals:
    void countChanged();

private:
    QList<Page> m_pages;
};

// The one navigator of the application: the route table, the four tab branches of the shell
// and the stack of top-level pages above it. Views ask the router; they never push each other.
// QML: the singleton `Router` (qml_singletons.h).
class Router final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(PageStackModel *pages READ pages CONSTANT)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(QList<bool> builtTabs READ builtTabs NOTIFY builtTabsChanged)
    Q_PROPERTY(int tabCount READ tabCount CONSTANT)
public:
    // Licenses: the open-source licence page, opened from the settings screen.
    enum Kind { Tab, Recipe, Cook, Sauce, Settings, NotFound, Licenses };
    Q_ENUM(Kind)

    struct Match {
        Kind kind = NotFound;
        int tab = -1;   // 0..3 for Tab, else -1
        qint64 id = -1; // the parsed ":id" for Recipe, Cook and Sauce, else -1
        bool operator==(const Match &) const = default;
    };

    static constexpr int kTabCount = 4;

    explicit Router(QObject *parent = nullptr);
    ~Router() override;
    Q_DISABLE_COPY_MOVE(Router)

    // The route table. Only the path is matched: a query ("?...") or fragment ("#...") is
    // ignored and one trailing slash is allowed. Matching is case-sensitive.
    [[nodiscard]] static Match match(const QString &location);
    // A route's ":id": ASCII decimal digits with an optional leading '+' or '-', nothing else
    // (no blanks). Empty, malformed or out-of-range text gives -1.
    [[nodiscard]] static qint64 parseId(const QString &text);
    // "/", "/sauces", "/favorites", "/shopping"; empty for an index out of range.
    [[nodiscard]] static QString tabLocation(int index);

    [[nodiscard]] int currentTab() const { return m_currentTab; }
    [[nodiscard]] PageStackModel *pages() const { return m_pages; }
    [[nodiscard]] int depth() const { return m_pages->rowCount(); }
    [[nodiscard]] QString location() const;
    [[nodiscard]] bool canGoBack() const { return depth() > 0; }
    [[nodiscard]] QList<bool> builtTabs() const { return m_builtTabs; }
    [[nodiscard]] int tabCount() const { return kTabCount; }
    Q_INVOKABLE [[nodiscard]] bool tabBuilt(int index) const;
    // The route of the screen shown now (the top page, else the current tab).
    [[nodiscard]] Match current() const;

    // Shows `location` in place of what is shown: a tab location switches to that tab with
    // nothing above the shell; a top-level location becomes the only page above it.
    Q_INVOKABLE void go(const QString &location);
    // Stacks the location's page above what is shown; a tab location is gone to instead.
    Q_INVOKABLE void open(const QString &location);
    // Removes the top page; false (and nothing changes) at the shell's root.
    Q_INVOKABLE bool back();
    // The shell's destination: switches to tab `index` with nothing above the shell. For the
    // tab shown now, the branch returns to its initial location and tabReselected is emitted.
    Q_INVOKABLE void selectTab(int index);

    // A page that must ask before it is left. While `holds()` is true, any go, back or tab
    // switch that would remove the page at `location` is held back and `leaveHeld` is emitted
    // instead; the owner asks the user and then calls resumeLeave() or dropLeave(). One guard
    // at a time; it goes with its owner.
    void setLeaveGuard(QObject *owner, const QString &location, std::function<bool()> holds);
    void clearLeaveGuard(QObject *owner);
    // Runs the navigation held back, without asking again.
    Q_INVOKABLE void resumeLeave();
    // Forgets the navigation held back: the page stays.
    Q_INVOKABLE void dropLeave();
    [[nodiscard]] bool leavePending() const { return bool(m_heldLeave); }
    // The window is asked to close: while the guard holds its page, the close is held back as
    // a leave is (true; leaveHeld, then resumeLeave() emits closeResumed()). False when
    // nothing holds it and the window may close.
    Q_INVOKABLE bool holdClose();
    // The navigation held back is the window's close.
    [[nodiscard]] bool closeHeld() const { return m_closeHeld; }
    // Closes the application's window as its system closes it (the close box): the window's
    // own close, or, where a host embeds the window, the closer the host installed, which
    // closes the host's window and with it this one. Either way the window is asked first.
    Q_INVOKABLE void closeWindow(QWindow *window);
    void setWindowCloser(std::function<void()> closer) { m_windowCloser = std::move(closer); }

    static void setInstance(Router *router);
    [[nodiscard]] static Router *instance();
    static Router *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void currentTabChanged(int index);
    void depthChanged();
    void locationChanged();
    void canGoBackChanged();
    void builtTabsChanged();
    void tabReselected(int index);
    // A navigation would remove the guarded page and was held back.
    void leaveHeld();
    // The user chose to close the window after all.
    void closeResumed();

private:
    // True when a navigation keeping only the `keptRows` lowest pages would remove the guarded
    // page and the guard holds it: `retry` is kept for resumeLeave() and leaveHeld emitted.
    bool holdLeave(int keptRows, std::function<void()> retry, bool close = false);

    // Runs a change of the stack or tab and emits the signals of whatever changed.
    template <typename F> void change(F &&mutate);
    void switchTab(int index);
    void pushPage(const QString &location, const Match &match);

    PageStackModel *m_pages;
    int m_currentTab = 0;
    QList<bool> m_builtTabs;
    int m_nextKey = 1;
    QPointer<QObject> m_guardOwner;
    QString m_guardLocation;
    std::function<bool()> m_guardHolds;
    std::function<void()> m_heldLeave;
    bool m_closeHeld = false;
    std::function<void()> m_windowCloser;
};
