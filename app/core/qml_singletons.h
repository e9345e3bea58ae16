#pragma once

#include "core/message_host.h"
#include "core/router.h"

#include <QtQml/qqml.h>

// The QML singletons `Router` and `Messages`. Qt 6.4 builds a default-constructible singleton
// type with its constructor and never calls its create(); the create() of a foreign wrapper
// wins, so QML gets the instance the entry set.

struct RouterForeign {
    Q_GADGET
    QML_FOREIGN(Router)
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
public:
    static Router *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine) {
        return Router::create(qmlEngine, jsEngine);
    }
};

struct MessageHostForeign {
    Q_GADGET
    QML_FOREIGN(MessageHost)
    QML_NAMED_ELEMENT(Messages)
    QML_SINGLETON
public:
    static MessageHost *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine) {
        return MessageHost::create(qmlEngine, jsEngine);
    }
};
