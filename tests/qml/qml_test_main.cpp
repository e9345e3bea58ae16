// Runs one Qt Quick test file (-input tst_Foo.qml) against the app's QML module, with the
// app-wide objects that its singletons resolve to: a state container over a user data store
// in a throw-away config home, the theme, the router, the message host, the print dialog and
// the thumbnail cache (with one picture decoded ahead);
// and platform services of its own: a share sheet that fails, a clipboard that keeps the
// text, a print service that asks the window's print dialog about two made-up printers, a
// file chooser and a URL opener that the test answers through the context object
// `testFiles`.

#include "application/app_container.h"
#include "application/running_timers_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/theme.h"
#include "data/user_data_repository.h"
#include "presentation/elements/print_dialog_host.h"
#include "presentation/elements/thumbnail_cache.h"
#include "unit/fakes/fake_platform.h"

#include <QFile>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

namespace {

class DialogPrintService final : public PrintService {
public:
    void layoutPdf(const QString &name, std::function<QByteArray(const QPageSize &)> document,
                   std::function<void(Outcome)> done) override {
        PrintDialogHost *dialog = PrintDialogHost::instance();
        if (!dialog) {
            done(Outcome::Failed);
            return;
        }
        dialog->ask(name,
                    {{QStringLiteral("kitchen"), QStringLiteral("Kitchen printer"), true},
                     {QStringLiteral("office"), QStringLiteral("Office printer"), false}},
                    [document, done](std::optional<PrintChoice> choice) {
                        if (!choice) {
                            done(Outcome::Cancelled);
                            return;
                        }
                        if (choice->saveAsPdf) {
                            done(Outcome::SaveAsPdf);
                            return;
                        }
                        done(document(QPageSize(QPageSize::A4)).startsWith("%PDF-")
                                 ? Outcome::Printed
                                 : Outcome::Failed);
                    });
    }
};

// The file chooser's answer and what reached the URL opener, for the tests to set and read;
// files in a temporary folder of its own.
class TestFiles final : public QObject {
    Q_OBJECT
    // The path the file chooser answers with; empty: the user cancels it.
    Q_PROPERTY(QString chooserAnswer MEMBER m_chooserAnswer)
    Q_PROPERTY(QStringList suggestedNames READ suggestedNames)
    Q_PROPERTY(QStringList opened READ opened)

public:
    Q_INVOKABLE QString path(const QString &name) const { return m_dir.filePath(name); }
    // The first `n` bytes of a file, as Latin-1; empty when it cannot be read.
    Q_INVOKABLE QString head(const QString &path, int n) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(n)) : QString();
    }
    [[nodiscard]] QStringList suggestedNames() const { return chooser.suggestedNames; }
    [[nodiscard]] QStringList opened() const {
        QStringList urls;
        for (const QUrl &url : opener.opened)
            urls.append(url.toString());
        return urls;
    }

    void prepare() {
        chooser.answer = m_chooserAnswer.isEmpty() ? std::nullopt : std::optional(m_chooserAnswer);
    }

    FakeFileChooser chooser;
    FakeUrlOpener opener;

private:
    QTemporaryDir m_dir;
    QString m_chooserAnswer;
};

// Reads the answer the test set at the moment the chooser is asked.
class TestFileChooser final : public FileChooser {
public:
    explicit TestFileChooser(TestFiles *files) : m_files(files) {}
    void chooseSaveFile(const QString &title, const QString &suggestedName,
                        std::function<void(std::optional<QString>)> done) override {
        m_files->prepare();
        m_files->chooser.chooseSaveFile(title, suggestedName, std::move(done));
    }

private:
    TestFiles *m_files;
};

} // namespace

// The countdowns cook mode keeps across restarts: a test screen destroyed without being left
// keeps them as the program's end does, so each test starts without them.
class TestTimers final : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void forgetAll() {
        RunningTimersController *store = AppContainer::instance()->runningTimersProvider();
        for (const SavedTimer &timer : store->value())
            store->setForRecipe(timer.recipeId, {});
    }
};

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
        m_printDialog = std::make_unique<PrintDialogHost>(nullptr);
        PrintDialogHost::setInstance(m_printDialog.get());
        // One picture decoded ahead, as the application does for its first screen.
        m_thumbnails = std::make_unique<ThumbnailCache>(nullptr);
        ThumbnailCache::setInstance(m_thumbnails.get());
        m_thumbnails->prefetch({QStringLiteral("images/red_40x20.png")}, 20);
        Platform::set({.urlOpener = &m_files.opener,
                       .shareSheet = &m_shareSheet,
                       .clipboard = &m_clipboard,
                       .printService = &m_printService,
                       .fileChooser = &m_fileChooser});
    }

    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("thumbnail"),
                                 new ThumbnailImageProvider(m_thumbnails.get()));
        engine->rootContext()->setContextProperty(QStringLiteral("testFiles"), &m_files);
        engine->rootContext()->setContextProperty(QStringLiteral("testTimers"), &m_timers);
    }

    void cleanupTestCase() {
        Platform::set({});
        ThumbnailCache::setInstance(nullptr);
        PrintDialogHost::setInstance(nullptr);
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
    std::unique_ptr<PrintDialogHost> m_printDialog;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
    TestTimers m_timers;
    FakeShareSheet m_shareSheet; // fails
    FakeClipboard m_clipboard;
    DialogPrintService m_printService;
    TestFiles m_files;
    TestFileChooser m_fileChooser{&m_files};
};

QUICK_TEST_MAIN_WITH_SETUP(brothwell_qml, Setup)

#include "qml_test_main.moc"
