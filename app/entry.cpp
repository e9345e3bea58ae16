#include "entry.h"

#include "application/app_container.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/user_data_repository.h"
#include "services/portal_system_appearance.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

BrothwellApp::~BrothwellApp() {
    // The views go first, while everything they bind to still exists.
    m_engine.reset();
    Router::setInstance(nullptr);
    MessageHost::setInstance(nullptr);
    Theme::setInstance(nullptr);
    AppContainer::setInstance(nullptr);
}

std::unique_ptr<BrothwellApp> BrothwellApp::main(Options options, QString *error) {
    std::unique_ptr<BrothwellApp> app(new BrothwellApp);

    app->m_userData = options.userDataFile.isEmpty()
                          ? std::make_unique<UserDataRepository>()
                          : std::make_unique<UserDataRepository>(options.userDataFile);
    const auto opened = app->m_userData->init();
    if (!opened.ok) {
        if (error)
            *error = opened.errorString;
        return nullptr;
    }

    app->m_container = std::make_unique<AppContainer>(app->m_userData.get());
    AppContainer::setInstance(app->m_container.get());

    app->m_appearance = options.appearance ? std::move(options.appearance)
                                           : std::make_unique<PortalSystemAppearance>();
    app->m_theme = std::make_unique<Theme>(app->m_appearance.get());
    // Reading the mode here, before the engine exists, is what makes the first frame dark
    // when "dark" is stored.
    app->m_theme->followMode(app->m_container->themeModeProvider());
    Theme::setInstance(app->m_theme.get());

    app->m_router = std::make_unique<Router>();
    Router::setInstance(app->m_router.get());
    app->m_messages = std::make_unique<MessageHost>();
    MessageHost::setInstance(app->m_messages.get());

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brothwell"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    app->m_engine = std::make_unique<QQmlApplicationEngine>();
    app->m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    app->m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Brothwell/presentation/shell/Main.qml")));
    if (app->m_engine->rootObjects().isEmpty()) {
        if (error)
            *error = QStringLiteral("The main window could not be created.");
        return nullptr;
    }
    return app;
}

QQuickWindow *BrothwellApp::window() const {
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}
