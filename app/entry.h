#pragma once

#include "application/catalog_provider.h"
#include "services/system_appearance.h"

#include <QString>

#include <chrono>
#include <memory>

class AppContainer;
class MessageHost;
class PrintDialogHost;
class QQmlApplicationEngine;
class QQuickWindow;
class Router;
class Theme;
class ThumbnailCache;
class UserDataRepository;

// The running application: the opened user data, the one state container, the app-wide
// objects QML reaches as singletons, and the engine showing the root view. Everything lives
// until this object is destroyed, which the host does after its event loop ends.
class BrothwellApp final {
public:
    // Where the user data lives and which desktop appearance the theme follows. The defaults
    // are the user's store and the desktop portal.
    struct Options {
        QString userDataFile;                         // empty: the user's store
        std::unique_ptr<SystemAppearance> appearance; // null: the desktop portal
        CatalogProvider::LoadFunction catalogLoad;    // empty: the shipped catalog
    };

    ~BrothwellApp();
    BrothwellApp(const BrothwellApp &) = delete;
    BrothwellApp &operator=(const BrothwellApp &) = delete;

    // The application's entry. Opens the user data store and waits for it, creates the state
    // container with the opened store in it, and shows the root view in the stored theme.
    struct StartError {
        enum Kind { None, UserData, Window };
        Kind kind = None;
        QString message;
    };

    // Returns null, with the reason in *error, when the store cannot be opened; nothing is
    // shown then and the store's file is left as it was.
    static std::unique_ptr<BrothwellApp> main(Options options, StartError *error);

    [[nodiscard]] QQmlApplicationEngine &engine() const { return *m_engine; }
    [[nodiscard]] QQuickWindow *window() const;
    [[nodiscard]] AppContainer &container() const { return *m_container; }
    [[nodiscard]] Router &router() const { return *m_router; }
    [[nodiscard]] MessageHost &messages() const { return *m_messages; }
    [[nodiscard]] Theme &theme() const { return *m_theme; }
    [[nodiscard]] PrintDialogHost &printDialog() const { return *m_printDialog; }

    // How long the end of a session waits for another program to give up the data file's lock,
    // and how long a close waits before it asks the user.
    static constexpr std::chrono::milliseconds kSessionEndLockWait{5000};
    static constexpr std::chrono::milliseconds kCloseLockWait{3000};

    // The session ends under the application (a logout, SIGTERM, SIGHUP, SIGINT, the display
    // gone): saves what is pending, waiting kSessionEndLockWait at most for the lock, and asks
    // nothing. The event loop does not run meanwhile, so no timer ticks, sounds or notifies
    // before the host exits. True when the file holds every change.
    bool endSession();

    enum class SaveAtExit { Saved, Failed, Busy };
    // Saves what is pending before an ordinary exit (the window was closed), waiting `lockWait`
    // at most for the lock. Busy: another program held it all along, nothing was written and
    // the changes are still pending; the host asks whether to wait again or quit without them
    // (discardUnsavedChanges()).
    SaveAtExit saveBeforeExit(std::chrono::milliseconds lockWait = kCloseLockWait);
    void discardUnsavedChanges();
    [[nodiscard]] QString userDataFileName() const;

private:
    BrothwellApp() = default;
    // Loads the catalog and starts decoding the thumbnails the first frame shows.
    void prepareFirstScreen();

    // The window's size when it opens (Main.qml).
    static constexpr double kInitialWindowWidth = 1280;
    static constexpr double kInitialWindowHeight = 800;
    // How long the start waits for the catalog before showing the window with its progress
    // indicator instead.
    static constexpr int kCatalogWaitMs = 500;
    // How long thumbnails decoded ahead wait to be taken.
    static constexpr int kPrefetchKeepMs = 10000;

    std::unique_ptr<UserDataRepository> m_userData;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<SystemAppearance> m_appearance;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<MessageHost> m_messages;
    std::unique_ptr<PrintDialogHost> m_printDialog;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
