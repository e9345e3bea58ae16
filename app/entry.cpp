#include "entry.h"

#include "application/app_container.h"
#include "application/save_failure_notice.h"
#include "application/theme_mode_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/user_data_repository.h"
#include "domain/catalog.h"
#include "presentation/elements/bundled_font.h"
#include "presentation/elements/countdown_clock.h"
#include "presentation/elements/countdown_controller.h"
#include "presentation/elements/grid_metrics.h"
#include "presentation/elements/print_dialog_host.h"
#include "presentation/elements/thumbnail_cache.h"
#include "presentation/screens/cook_mode_state.h"
#include "services/portal_system_appearance.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <cmath>

BrothwellApp::~BrothwellApp() {
    // The views go first, while everything they bind to still exists.
    m_engine.reset();
    // Unset only what is still ours: another instance may have started meanwhile.
    if (Router::instance() == m_router.get())
        Router::setInstance(nullptr);
    if (MessageHost::instance() == m_messages.get())
        MessageHost::setInstance(nullptr);
    if (PrintDialogHost::instance() == m_printDialog.get())
        PrintDialogHost::setInstance(nullptr);
    if (ThumbnailCache::instance() == m_thumbnails.get())
        ThumbnailCache::setInstance(nullptr);
    if (Theme::instance() == m_theme.get())
        Theme::setInstance(nullptr);
    if (AppContainer::instance() == m_container.get())
        AppContainer::setInstance(nullptr);
}

std::unique_ptr<BrothwellApp> BrothwellApp::main(Options options, StartError *error) {
    std::unique_ptr<BrothwellApp> app(new BrothwellApp);

    app->m_userData = options.userDataFile.isEmpty()
                          ? std::make_unique<UserDataRepository>()
                          : std::make_unique<UserDataRepository>(options.userDataFile);
    const auto opened = app->m_userData->init();
    if (!opened.ok) {
        if (error)
            *error = {StartError::UserData, opened.errorString};
        return nullptr;
    }

    app->m_container =
        std::make_unique<AppContainer>(app->m_userData.get(), std::move(options.catalogLoad));
    AppContainer::setInstance(app->m_container.get());
    app->m_thumbnails = std::make_unique<ThumbnailCache>(nullptr);
    ThumbnailCache::setInstance(app->m_thumbnails.get());
    app->prepareFirstScreen();

    app->m_appearance = options.appearance ? std::move(options.appearance)
                                           : std::make_unique<PortalSystemAppearance>();
    app->m_theme = std::make_unique<Theme>(app->m_appearance.get());
    // Reading the mode here, before the engine exists, is what makes the first frame dark
    // when "dark" is stored.
    app->m_theme->followMode(app->m_container->themeModeProvider());
    Theme::setInstance(app->m_theme.get());

    app->m_router = std::make_unique<Router>(nullptr);
    Router::setInstance(app->m_router.get());
    app->m_messages = std::make_unique<MessageHost>(nullptr);
    MessageHost::setInstance(app->m_messages.get());
    reportSaveFailures(*app->m_userData, *app->m_messages);
    // Another program (a copy on a second machine sharing this home, a sync tool) replaced the
    // file: the window shows its values for every key not changed here.
    app->m_userData->setChangeHandler(
        [container = app->m_container.get()] { container->reloadUserData(); });
    app->m_printDialog = std::make_unique<PrintDialogHost>(nullptr);
    PrintDialogHost::setInstance(app->m_printDialog.get());
    // Cook mode's step timers are the same countdowns as the recipe screen's.
    CookModeState::setDefaultCountdownFactory(
        [](std::chrono::seconds duration, const QString &label, QObject *parent) -> QObject * {
            auto *countdown = new CountdownController(duration, CountdownClock::system(), parent);
            countdown->setLabel(label);
            return countdown;
        });

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brothwell"));
    // The one supported locale; numbers and dates never follow the desktop's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Roboto ships with the application; the desktop's default sans is often another face.
    addBundledFont(QStringLiteral(":/assets/fonts/Roboto-Regular.ttf"));
    addBundledFont(QStringLiteral(":/assets/fonts/Roboto-Bold.ttf"));
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Roboto")});
    QGuiApplication::setFont(font);
    // The style can be chosen once per process, before any QML is loaded.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled);
    app->m_engine = std::make_unique<QQmlApplicationEngine>();
    app->m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    app->m_engine->addImageProvider(QStringLiteral("thumbnail"),
                                    new ThumbnailImageProvider(app->m_thumbnails.get()));
    app->m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Brothwell/presentation/shell/Main.qml")));
    if (app->m_engine->rootObjects().isEmpty()) {
        if (error)
            *error = {StartError::Window, QStringLiteral("The main window could not be created.")};
        return nullptr;
    }
    return app;
}

void BrothwellApp::prepareFirstScreen() {
    // The catalog loads in a few milliseconds: waiting for it here lets the window be built
    // with the grid filled, instead of with a progress indicator replaced a moment later.
    CatalogProvider *catalog = m_container->catalogProvider();
    catalog->ensureLoaded();
    if (!catalog->waitForLoad(kCatalogWaitMs) ||
        catalog->status() != CatalogProvider::Status::Loaded)
        return;
    // The thumbnails of the cards that fill the window at its first size, in catalog order,
    // decoded on worker threads while the views are built.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const auto layout = gridmetrics::layoutFor(gridmetrics::innerWidth(kInitialWindowWidth));
    const double cellHeight = layout.tileHeight + gridmetrics::kGap;
    const int rows = cellHeight > 0 ? int(std::ceil(kInitialWindowHeight / cellHeight)) : 1;
    QStringList assets;
    for (const Recipe &recipe : catalog->catalog()->recipes()) {
        if (assets.size() >= layout.columns * rows)
            break;
        assets.append(recipe.thumbAsset());
    }
    m_thumbnails->prefetch(assets, gridmetrics::cardThumbDecodeWidth(ratio));
    // Pictures the first screen did not take (a different first size) are not kept.
    QTimer::singleShot(kPrefetchKeepMs, m_thumbnails.get(), &ThumbnailCache::clear);
}

bool BrothwellApp::endSession() {
    const bool saved = saveBeforeExit(kSessionEndLockWait) == SaveAtExit::Saved;
    if (!saved && m_userData->hasUnsavedChanges()) {
        qWarning("The session ended before your last changes could be saved to %s.",
                 qPrintable(m_userData->fileName()));
        // Nothing may be written without the lock, nor waited for any longer.
        m_userData->discardUnsavedChanges();
    }
    return saved;
}

BrothwellApp::SaveAtExit BrothwellApp::saveBeforeExit(std::chrono::milliseconds lockWait) {
    switch (m_userData->flush(lockWait)) {
    case UserDataRepository::SaveStatus::Saved:
        return SaveAtExit::Saved;
    case UserDataRepository::SaveStatus::Failed:
        return SaveAtExit::Failed;
    case UserDataRepository::SaveStatus::Busy:
        break;
    }
    return SaveAtExit::Busy;
}

void BrothwellApp::discardUnsavedChanges() {
    m_userData->discardUnsavedChanges();
}

QString BrothwellApp::userDataFileName() const {
    return m_userData->fileName();
}

QQuickWindow *BrothwellApp::window() const {
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}
