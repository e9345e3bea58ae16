/*
 * Carries out the actions shared by screens: adding lines to the shopping list, opening outside
 * links and composing a recipe's summary line. The free functions do the work with collaborators
 * passed in; the Actions object exposes them to QML, finding for each call whichever collaborator
 * it was not given or has since lost. Results reach the user through the message host, and
 * callbacks that may run later hold guarded pointers.
 */
#include "actions.h"

#include "application/app_container.h"
#include "application/shopping_list_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/strings.h"
#include "domain/recipe.h"
#include "services/platform.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtDebug>

#include <exception>
#include <memory>
#include <utility>

namespace {

// Does not own the object. It turns null when the object is destroyed, for instance along with its
// QML engine, so create() can then build a new one.
QPointer<Actions> s_instance;

const QString kViewList = QStringLiteral("View list");
const QString kCouldNotOpenLink = QStringLiteral("Could not open the link.");

} // namespace

void addToShoppingList(MessageHost &messages, ShoppingListController &shopping,
                       const QStringList &lines, std::function<void()> viewList,
                       std::optional<QString> source) {
    // The lines are added first because the message states how many were really taken.
    const int added = shopping.addAll(lines, std::move(source));
    messages.show(S::addedToShopping(added), kViewList, std::move(viewList));
}

std::optional<QUrl> externalUrl(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (scheme == u"http" || scheme == u"https") {
        if (url.host().isEmpty())
            return std::nullopt;
    } else if (scheme == u"mailto") {
        // A mailto URL has no host; its address is the path, so that is what must not be empty.
        if (url.path().isEmpty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return url;
}

void openExternal(MessageHost *messages, const QString &address,
                  std::function<void(bool opened)> done) {
    // Taken before waiting, so the message still shows after the asking screen has gone; a
    // host destroyed meanwhile is simply skipped.
    QPointer<MessageHost> host(messages);
    // The single end of every attempt: it shows the message on failure, then reports to done. It
    // holds its own copies because the opener may answer after this function has returned.
    auto finish = [host, done = std::move(done)](bool opened) {
        if (!opened && host)
            host->show(kCouldNotOpenLink);
        if (done)
            done(opened);
    };

    const std::optional<QUrl> url = externalUrl(address);
    UrlOpener *opener = Platform::get().urlOpener;
    // A refused address and a missing opener end like a failed opening, with done called before
    // this function returns.
    if (!url || !opener) {
        finish(false);
        return;
    }
    // An opener that answers twice must not show the message twice.
    auto answered = std::make_shared<bool>(false);
    try {
        opener->open(*url, [answered, finish](bool opened) {
            if (std::exchange(*answered, true))
                return;
            finish(opened);
        });
    } catch (...) {
        qWarning("The URL opener failed for %s", qPrintable(url->toDisplayString()));
        // The opener may have answered before it threw; only an unanswered attempt is finished
        // here, so done runs once.
        if (!std::exchange(*answered, true))
            finish(false);
    }
}

QString recipeMeta(const QString &category, const QString &protein) {
    return category + QStringLiteral(" \u00B7 ") + protein;
}

QString recipeMeta(const Recipe &recipe) {
    return recipeMeta(recipe.category, recipe.protein);
}

// --- Actions --------------------------------------------------------------------------------

Actions::Actions(MessageHost *messages, ShoppingListController *shopping, Router *router,
                 QObject *parent)
    : QObject(parent), m_messages(messages), m_shopping(shopping), m_router(router) {}

Actions::~Actions() = default;

// The given host wins; if none was given or it has been destroyed, the current instance is used,
// which may be null.
MessageHost *Actions::messages() const {
    return m_messages ? m_messages.get() : MessageHost::instance();
}

// Gives null when there is no container or its provider throws, so callers must check the result.
ShoppingListController *Actions::shopping() const {
    if (m_shopping)
        return m_shopping;
    AppContainer *container = AppContainer::instance();
    if (!container)
        return nullptr;
    try {
        return container->shoppingListProvider();
    } catch (const std::exception &e) {
        qWarning("Actions: %s", e.what());
        return nullptr;
    }
}

Router *Actions::router() const {
    return m_router ? m_router.get() : Router::instance();
}

void Actions::addToShoppingList(const QStringList &lines, const QVariant &source) {
    MessageHost *host = messages();
    ShoppingListController *list = shopping();
    if (!host || !list) {
        qWarning("Actions.addToShoppingList: no message host or shopping list");
        return;
    }
    // undefined, null and "" all mean no source, as for ShoppingList.addAll.
    std::optional<QString> from;
    // Calling toString() on the variant also turns values that are not strings, such as numbers,
    // into a source name.
    if (source.isValid() && !source.isNull() && !source.toString().isEmpty())
        from = source.toString();
    // The message may outlive this call by far; the router may not.
    QPointer<Router> nav(router());
    ::addToShoppingList(
        *host, *list, lines,
        [nav] {
            if (nav)
                nav->go(Router::tabLocation(3));
        },
        std::move(from));
}

// The leading :: is needed: without it the name would find this member instead of the free
// function.
void Actions::openExternal(const QString &address) {
    ::openExternal(messages(), address);
}

QString Actions::recipeMeta(const QJSValue &recipe) const {
    // A missing property would otherwise be converted to the word "undefined" and appear in the
    // summary.
    const auto text = [&recipe](const QString &name) {
        const QJSValue value = recipe.property(name);
        return value.isUndefined() || value.isNull() ? QString() : value.toString();
    };
    return ::recipeMeta(text(QStringLiteral("category")), text(QStringLiteral("protein")));
}

QString Actions::recipeMeta(const QString &category, const QString &protein) const {
    return ::recipeMeta(category, protein);
}

void Actions::setInstance(Actions *actions) {
    s_instance = actions;
    // Keeps the QML engine from deleting an object whose lifetime belongs to C++.
    if (actions)
        QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
}

Actions *Actions::instance() {
    return s_instance;
}

// Called by the QML engine for the singleton. An instance set beforehand is handed out as it is,
// so QML and C++ share one object.
Actions *Actions::create(QQmlEngine *qmlEngine, QJSEngine *) {
    if (s_instance)
        return s_instance;
    // No entry ran (a QML test): collaborators are looked up when needed.
    auto *actions = new Actions(nullptr, nullptr, nullptr, qmlEngine);
    // Remembered so that instance() finds it too; the engine, as its parent, deletes it.
    s_instance = actions;
    return actions;
}
