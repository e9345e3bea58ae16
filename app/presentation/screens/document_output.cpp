/*
 * Carries a finished PDF through a chain of asynchronous callbacks: the print service, then for
 * "Save as PDF" the file chooser, then a write on a worker thread. `finished` is copied from step
 * to step, and each branch either calls it or hands it on, so a new branch must do exactly one of
 * the two. The message host is held weakly throughout, since it may be gone by the time an outcome
 * arrives.
 */
#include "document_output.h"

#include "core/message_host.h"
#include "services/document_file.h"
#include "services/platform.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

QString savedDocumentMessage(const QString &fileName) {
    return u"Saved "_s + fileName;
}

QString saveFailedMessage(const QString &fileName, const QString &reason) {
    return u"Could not save "_s + fileName + u": "_s + reason;
}

namespace {

void show(const QPointer<MessageHost> &messages, const QString &text) {
    if (messages)
        messages->show(text);
}

void saveTo(const QString &path, const QByteArray &pdf, QPointer<MessageHost> messages,
            std::function<void()> finished) {
    // Has no parent because no object here outlives the write; the handler below releases it with
    // deleteLater. The handler copies its captures, as this function returns before the write
    // ends.
    auto *watcher = new QFutureWatcher<QString>();
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, watcher, [=] {
        watcher->deleteLater();
        const QString error = watcher->result();
        const QString fileName = QFileInfo(path).fileName();
        // An empty string from writeDocumentFile means the file was written.
        if (!error.isEmpty()) {
            show(messages, saveFailedMessage(fileName, error));
        } else if (messages) {
            // The action may be clicked long after `finished` ran, so it keeps its own copy of the
            // path and looks up the opener only then.
            messages->show(savedDocumentMessage(fileName), u"Open"_s, [path, messages, fileName] {
                UrlOpener *opener = Platform::get().urlOpener;
                if (!opener)
                    return;
                opener->open(QUrl::fromLocalFile(path), [messages, fileName](bool opened) {
                    if (!opened)
                        show(messages, u"Could not open "_s + fileName + u'.');
                });
            });
        }
        finished();
    });
    // Set after connecting, so that even a very quick write is reported.
    watcher->setFuture(QtConcurrent::run([path, pdf] { return writeDocumentFile(path, pdf); }));
}

void chooseAndSave(const QString &name, const QByteArray &pdf, QPointer<MessageHost> messages,
                   std::function<void()> finished) {
    FileChooser *chooser = Platform::get().fileChooser;
    if (!chooser) {
        show(messages, saveFailedMessage(name, u"no file chooser is available"_s));
        finished();
        return;
    }
    chooser->chooseSaveFile(u"Save as PDF"_s, name,
                            [pdf, messages, finished](std::optional<QString> path) {
                                // No path means the user backed out, so it ends without a message.
                                if (!path || path->isEmpty()) {
                                    finished();
                                    return;
                                }
                                saveTo(*path, pdf, messages, finished);
                            });
}

} // namespace

QString printFailedMessage(const QString &name, const QString &reason) {
    if (reason.isEmpty())
        return QString::fromUtf8(kCouldNotPrintMessage);
    return u"Could not print "_s + name + u": "_s + reason;
}

void printOrSaveDocument(const PrintableDocument &document, QPointer<MessageHost> messages,
                         std::function<void()> finished) {
    PrintService *service = Platform::get().printService;
    if (!service) {
        show(messages, QString::fromUtf8(kCouldNotPrintMessage));
        finished();
        return;
    }
    // Name and bytes are copied because the callback may run after the caller's document is gone.
    service->print(document, [name = document.name, pdf = document.pdf, messages,
                              finished](PrintService::Outcome outcome, const QString &reason) {
        switch (outcome) {
        case PrintService::Outcome::SaveAsPdf:
            chooseAndSave(name, pdf, messages, finished);
            // Returns instead of breaking: chooseAndSave now owns `finished`, and the call below
            // would end the job early and a second time.
            return;
        case PrintService::Outcome::Failed:
            show(messages, printFailedMessage(name, reason));
            break;
        case PrintService::Outcome::Printed:
        case PrintService::Outcome::Cancelled:
            break;
        }
        finished();
    });
}
