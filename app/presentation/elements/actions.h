#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <qqmlregistration.h>

#include <functional>
#include <optional>

class MessageHost;
class QQmlEngine;
class Router;
class ShoppingListController;
struct Recipe;

// The actions that several screens share.

// Adds `lines` to the shopping list (the controller trims them and skips what is already open
// on it) and confirms with a message naming how many were added, offering "View list", which
// runs `viewList`. The message replaces the one showing and does not time out.
void addToShoppingList(MessageHost &messages, ShoppingListController &shopping,
                       const QStringList &lines, std::function<void()> viewList,
                       std::optional<QString> source);

// The address as a URL that may be handed to the URL opener: a valid absolute http, https
// (with a host) or mailto (with an address) URL. Anything else - relative text, other schemes
// such as file: or javascript:, malformed text - gives nothing.
[[nodiscard]] std::optional<QUrl> externalUrl(const QString &address);

// Opens `address` with the platform's URL opener. When it cannot be opened (not an external
// URL, no opener registered, or the opener reports failure) it shows "Could not open the
// link." on `messages`, if that still exists by then. Never throws. `done`, if given, is called
// once with the outcome when the attempt is over.
void openExternal(MessageHost *messages, const QString &address,
                  std::function<void(bool opened)> done = {});

// "{category} · {protein}": the one-line summary of a recipe.
[[nodiscard]] QString recipeMeta(const Recipe &recipe);
[[nodiscard]] QString recipeMeta(const QString &category, const QString &protein);

// The shared actions for QML. A collaborator given as null is looked up when needed: the
// MessageHost and Router instances and the AppContainer's shopping list.
class Actions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Not default-constructible on purpose: Qt 6.4 would build the QML singleton with that
    // constructor instead of calling create().
    Actions(MessageHost *messages, ShoppingListController *shopping, Router *router,
            QObject *parent = nullptr);
    ~Actions() override;
    Q_DISABLE_COPY_MOVE(Actions)

    // `source` is the recipe's or sauce's name; undefined or null for none. "View list" goes
    // to "/shopping".
    Q_INVOKABLE void addToShoppingList(const QStringList &lines, const QVariant &source = {});
    Q_INVOKABLE void openExternal(const QString &address);
    // Any object with `category` and `protein` properties.
    Q_INVOKABLE [[nodiscard]] QString recipeMeta(const QJSValue &recipe) const;
    Q_INVOKABLE [[nodiscard]] QString recipeMeta(const QString &category,
                                                 const QString &protein) const;

    static void setInstance(Actions *actions);
    [[nodiscard]] static Actions *instance();
    static Actions *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    [[nodiscard]] MessageHost *messages() const;
    [[nodiscard]] ShoppingListController *shopping() const;
    [[nodiscard]] Router *router() const;

    QPointer<MessageHost> m_messages;
    QPointer<ShoppingListController> m_shopping;
    QPointer<Router> m_router;
};
