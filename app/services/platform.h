#pragma once

#include "core/library_export.h"

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The platform facilities the application uses, as interfaces. The host registers real
// implementations at start; tests register fakes. The application never calls a platform API
// directly, and copes with a facility that is not registered (nullptr).

class UrlOpener {
public:
    UrlOpener() = default;
    virtual ~UrlOpener() = default;
    UrlOpener(const UrlOpener &) = delete;
    UrlOpener &operator=(const UrlOpener &) = delete;

    // Opens `url` in the user's external application (the browser for web addresses). May
    // answer later; `done` is called once, on the UI thread, with whether anything opened.
    virtual void open(const QUrl &url, std::function<void(bool opened)> done) = 0;
};

class AlertSound {
public:
    AlertSound() = default;
    virtual ~AlertSound() = default;
    AlertSound(const AlertSound &) = delete;
    AlertSound &operator=(const AlertSound &) = delete;

    // Plays the platform's short alert sound; returns at once.
    virtual void play() = 0;
};

// Keeps the screen from blanking or locking while the user follows the application from a
// distance (cook mode). Requests nest: the screen may blank again once every inhibit() has had
// its release().
class IdleInhibitor {
public:
    IdleInhibitor() = default;
    virtual ~IdleInhibitor() = default;
    IdleInhibitor(const IdleInhibitor &) = delete;
    IdleInhibitor &operator=(const IdleInhibitor &) = delete;

    // Returns at once; where the desktop cannot be asked nothing happens.
    virtual void inhibit(const QString &reason) = 0;
    // Ends one inhibit(); returns at once. Without a matching inhibit() it does nothing.
    virtual void release() = 0;
};

// Desktop notifications, for news the user should see while another window is in front.
class DesktopNotifier {
public:
    DesktopNotifier() = default;
    virtual ~DesktopNotifier() = default;
    DesktopNotifier(const DesktopNotifier &) = delete;
    DesktopNotifier &operator=(const DesktopNotifier &) = delete;

    // Shows a notification; returns at once. Where the desktop has no notification service
    // nothing happens.
    virtual void notify(const QString &summary, const QString &body) = 0;
};

class Haptics {
public:
    Haptics() = default;
    virtual ~Haptics() = default;
    Haptics(const Haptics &) = delete;
    Haptics &operator=(const Haptics &) = delete;

    // Requests a heavy haptic impact; returns at once.
    virtual void heavyImpact() = 0;
};

class AppInfo {
public:
    AppInfo() = default;
    virtual ~AppInfo() = default;
    AppInfo(const AppInfo &) = delete;
    AppInfo &operator=(const AppInfo &) = delete;

    [[nodiscard]] virtual QString version() const = 0;
    [[nodiscard]] virtual QString buildNumber() const = 0;
};

class ShareSheet {
public:
    enum class Outcome { Shared, Dismissed, Unavailable };

    ShareSheet() = default;
    virtual ~ShareSheet() = default;
    ShareSheet(const ShareSheet &) = delete;
    ShareSheet &operator=(const ShareSheet &) = delete;

    // Offers `text` to the platform's share sheet with `subject`, anchored at `anchor` (screen
    // coordinates; null when the caller has no place for it). `done` is called once, on the UI
    // thread: with the outcome when the sheet was shown or could not be, or with nothing when
    // sharing failed.
    virtual void share(const QString &text, const QString &subject, const QRectF &anchor,
                       std::function<void(std::optional<Outcome>)> done) = 0;
};

class Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    // Puts plain text on the clipboard; `done` is called once, on the UI thread.
    virtual void setText(const QString &text, std::function<void()> done) = 0;
};

// A print job on a platform whose printers take pages drawn onto a device rather than a PDF
// (Windows' GDI). The job's document is already started on the device; what draws the pages
// starts and ends each page.
struct DevicePrintJob {
    void *deviceContext = nullptr; // the printer's device context (HDC)
    // The pages to print, as inclusive ranges counted from 1, in order; empty for every page.
    QList<QPair<int, int>> pages;

    [[nodiscard]] BROTHWELL_APP_API bool includes(int page) const;
};

// A finished document as the print actions hand it over.
struct PrintableDocument {
    QString name; // the document's name, also the file name offered by "Save as PDF"
    QByteArray pdf;
    int pages = 0; // how many pages the document has; 0 when not known
    // Draws the same pages onto a device: empty on success, else why it failed. Empty where
    // the document can only be printed as its PDF.
    std::function<QString(const DevicePrintJob &)> drawPages;
};

class PrintService {
public:
    // SaveAsPdf: the user chose "Save as PDF" instead of a printer; the caller saves the
    // document (it asks the FileChooser where).
    enum class Outcome { Printed, Cancelled, Failed, SaveAsPdf };

    PrintService() = default;
    virtual ~PrintService() = default;
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    // Shows the print dialog for the document `name`. `document` gives the document's PDF bytes
    // for the page format the user picked; it may be called more than once. `done` is called
    // once, on the UI thread, when the dialog has finished.
    virtual void layoutPdf(const QString &name,
                           std::function<QByteArray(const QPageSize &format)> document,
                           std::function<void(Outcome)> done) = 0;

    // Shows the print dialog for `document` and prints it. `done` is called once, on the UI
    // thread, with the outcome and, for Failed, the reason where there is one. By default the
    // document's PDF goes to layoutPdf as it is, whatever paper the dialog asks about.
    virtual void print(const PrintableDocument &document,
                       std::function<void(Outcome, const QString &reason)> done);
};

class FileChooser {
public:
    FileChooser() = default;
    virtual ~FileChooser() = default;
    FileChooser(const FileChooser &) = delete;
    FileChooser &operator=(const FileChooser &) = delete;

    // Asks the user where to save a PDF document, offering `suggestedName` as the file name.
    // `done` is called once, on the UI thread, with the chosen local path, or with nothing
    // when the user cancelled or no chooser could be shown.
    virtual void chooseSaveFile(const QString &title, const QString &suggestedName,
                                std::function<void(std::optional<QString> path)> done) = 0;
};

// The registry of the host's implementations. It holds pointers it does not own: the host
// keeps the implementations alive while the application runs. Every entry may be null.
struct Platform {
    UrlOpener *urlOpener = nullptr;
    AlertSound *alertSound = nullptr;
    AppInfo *appInfo = nullptr;
    DesktopNotifier *notifier = nullptr;
    // Null where there is no haptic device (desktops): the request then has no effect.
    Haptics *haptics = nullptr;
    IdleInhibitor *idleInhibitor = nullptr;
    ShareSheet *shareSheet = nullptr;
    Clipboard *clipboard = nullptr;
    PrintService *printService = nullptr;
    FileChooser *fileChooser = nullptr;

    // Replaces the whole registry; UI thread only.
    static void set(const Platform &platform);
    [[nodiscard]] static const Platform &get();
};
