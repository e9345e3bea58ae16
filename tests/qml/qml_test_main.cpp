// Runs one Qt Quick test file (-input tst_Foo.qml) against the app's QML module, with the
// app-wide objects that its singletons resolve to: a state container over a user data store
// in a throw-away config home, the theme, the router and the message host.

#include "application/app_container.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/user_data_repository.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

class Setup final : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        // Before anything reads the settings location, so no test touches a real profile.
        if (!m_configHome.isValid())
            qFatal("no temporary config home");
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
        QQuickStyle::setStyle(QStringLiteral("Basic"));

        m_userData = std::make_unique<UserDataRepository>();
        const auto opened = m_userData->init();
        if (!opened.ok)
            qFatal("user data store did not open: %s", qPrintable(opened.errorString));
        m_container = std::make_unique<AppContainer>(m_userData.get());
        AppContainer::setInstance(m_container.get());
        m_theme = std::make_unique<Theme>(nullptr);
        Theme::setInstance(m_theme.get());
        m_router = std::make_unique<Router>(nullptr);
        Router::setInstance(m_router.get());
        m_messages = std::make_unique<MessageHost>(nullptr);
        MessageHost::setInstance(m_messages.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void cleanupTestCase() {
        MessageHost::setInstance(nullptr);
        Router::setInstance(nullptr);
        Theme::setInstance(nullptr);
        AppContainer::setInstance(nullptr);
    }

private:
    QTemporaryDir m_configHome;
    std::unique_ptr<UserDataRepository> m_userData;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<MessageHost> m_messages;
};

QUICK_TEST_MAIN_WITH_SETUP(brothwell_qml, Setup)

#include "qml_test_main.moc"
