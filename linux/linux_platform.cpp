/*
 * Builds the Linux implementations of the platform facilities and lends them to the application
 * through the shared Platform record. The constructor creates them, registerWithApp() publishes
 * plain pointers to them, and the destructor clears the record again, so the LinuxPlatform object
 * has to outlive their use. The two helpers above it supply a URL opener that answers on a later
 * turn of the event loop and a Qt save dialog that is handed to the portal file chooser.
 */
#include "linux_platform.h"

#include "chime_alert_sound.h"
#include "cups_print_service.h"
#include "presentation/elements/print_dialog_host.h"
#include "services/dbus_idle_inhibitor.h"
#include "services/desktop_services.h"
#include "services/freedesktop_notifier.h"
#include "services/portal_file_chooser.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl &url, std::function<void(bool)> done) override {
        // QDesktopServices answers synchronously; the caller expects the answer later, from the
        // event loop, as on platforms whose opener is asynchronous.
        const bool opened = QDesktopServices::openUrl(url);
        // With qApp as context, the answer is dropped if the application object is destroyed
        // before the timer fires.
        QTimer::singleShot(0, qApp, [done = std::move(done), opened] {
            if (done)
                done(opened);
        });
    }
};

// Qt's own save dialog, for desktops without a file chooser portal. Not modal to the event
// loop: it answers through its signals.
void askWithQtDialog(const QString &title, const QString &suggestedName,
                     std::function<void(std::optional<QString>)> done) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not created yet; the home directory stands in for
    // both.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto *dialog = new QFileDialog(nullptr, title, QDir(folder).filePath(suggestedName),
                                   QStringLiteral("PDF documents (*.pdf)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets one: "soup" is returned as "soup.pdf".
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog has no parent, so closing it is what frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The slot's captures are const, so the callback sits behind a pointer where the slot can take
    // it out; a repeated finished signal then finds it empty and `done` runs at most once.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        if (auto done = std::exchange(*answer, nullptr))
            done(result == QDialog::Accepted && !files.isEmpty() ? std::optional(files.first())
                                                                 : std::nullopt);
    });
    dialog->open();
}

} // namespace

// The print service gets a function, not a pointer, so the dialog host is looked up at each call
// and need not exist yet.
LinuxPlatform::LinuxPlatform()
    : m_urlOpener(std::make_unique<DesktopUrlOpener>()),
      m_alertSound(std::make_unique<ChimeAlertSound>()),
      m_appInfo(std::make_unique<BuildAppInfo>()),
      m_notifier(std::make_unique<FreedesktopNotifier>()),
      m_idleInhibitor(std::make_unique<DBusIdleInhibitor>()),
      m_shareSheet(std::make_unique<NoShareSheet>()),
      m_clipboard(std::make_unique<SystemClipboard>()),
      m_printService(std::make_unique<CupsPrintService>(
          []() -> PrintDialog * { return PrintDialogHost::instance(); })),
      m_fileChooser(std::make_unique<PortalFileChooser>(&askWithQtDialog)) {}

// Runs before the members are destroyed, so the record never holds pointers to freed objects.
LinuxPlatform::~LinuxPlatform() {
    Platform::set({});
}

void LinuxPlatform::registerWithApp() {
    Platform platform;
    platform.urlOpener = m_urlOpener.get();
    platform.alertSound = m_alertSound.get();
    platform.appInfo = m_appInfo.get();
    platform.notifier = m_notifier.get();
    // No haptic device on a desktop: haptics stay unregistered, so the request has no effect.
    platform.idleInhibitor = m_idleInhibitor.get();
    platform.shareSheet = m_shareSheet.get();
    platform.clipboard = m_clipboard.get();
    platform.printService = m_printService.get();
    platform.fileChooser = m_fileChooser.get();
    Platform::set(platform);
}
