/*
 * Lists print queues, asks for a choice and sends the PDF, with libcups opened at run time through
 * a table of function pointers. layoutPdf() fetches the queues on a worker thread and returns to
 * this object's thread for the dialog; ask() then builds the document and hands submit() to a
 * worker again. destinations() and submit() block on the server, which is why they run on workers
 * here. Both get the table from Cups::get() first, and a null there means that this process cannot
 * print.
 */
#include "cups_print_service.h"

#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cups/cups.h>

#include <algorithm>
#include <mutex>

namespace {

// libcups, opened the first time printing is asked for: the library and what it pulls in
// (TLS, DNS-SD, Kerberos) stay out of the start of the application.
struct Cups {
    // decltype takes the types from cups.h without calling the functions, so the pointers match
    // the header and nothing has to be linked against libcups.
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    QString error; // why the library is not usable; empty when it is

    // The loaded library, or null with `*why` set. Safe on any thread.
    static const Cups *get(QString *why) {
        // call_once makes other threads wait until load() is done; after that the table is only
        // read. A failed load is kept too and not tried again in this process.
        static Cups cups;
        static std::once_flag once;
        std::call_once(once, [] { cups.load(); });
        if (!cups.error.isEmpty()) {
            if (why)
                *why = cups.error;
            return nullptr;
        }
        return &cups;
    }

private:
    // The first missing name is the one reported. A single gap makes get() refuse the whole table,
    // so no caller meets a null pointer in it.
    template <typename F> void resolve(QLibrary &library, F &function, const char *name) {
        function = reinterpret_cast<F>(library.resolve(name));
        if (!function && error.isEmpty())
            error = QStringLiteral("the print system's library lacks ") + QString::fromUtf8(name);
    }

    void load() {
        // Never unloaded: the library lives as long as the process.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            error = QStringLiteral("the print system's library cannot be loaded: ") +
                    library.errorString();
            return;
        }
        resolve(library, getDests2, "cupsGetDests2");
        resolve(library, freeDests, "cupsFreeDests");
        resolve(library, getOption, "cupsGetOption");
        resolve(library, addOption, "cupsAddOption");
        resolve(library, freeOptions, "cupsFreeOptions");
        resolve(library, lastErrorString, "cupsLastErrorString");
        resolve(library, createJob, "cupsCreateJob");
        resolve(library, startDocument, "cupsStartDocument");
        resolve(library, writeRequestData, "cupsWriteRequestData");
        resolve(library, finishDocument, "cupsFinishDocument");
        resolve(library, cancelJob2, "cupsCancelJob2");
    }
};

// Owns the array from cupsGetDests2 and frees it with the same count on leaving the scope; a copy
// would free it twice, so copying is off.
struct Destinations {
    const Cups &cups;
    cups_dest_t *dests = nullptr;
    int count = 0;
    explicit Destinations(const Cups &c) : cups(c) {
        count = cups.getDests2(CUPS_HTTP_DEFAULT, &dests);
    }
    ~Destinations() { cups.freeDests(count, dests); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;
};

} // namespace

bool CupsPrintService::ippStatusIsSuccess(int status) {
    // successful-ok, successful-ok-ignored-or-substituted-attributes and the rest of the
    // "successful" class of IPP status codes.
    return status >= 0x0000 && status <= 0x00FF;
}

CupsPrintService::CupsPrintService(std::function<PrintDialog *()> dialog, QObject *parent)
    : QObject(parent), m_dialog(std::move(dialog)) {}

QList<PrintDestination> CupsPrintService::destinations() {
    QString why;
    const Cups *cups = Cups::get(&why);
    // An empty list is not the end: the dialog is still asked, and saving as PDF needs no queue.
    if (!cups) {
        qWarning("No printers: %s", qPrintable(why));
        return {};
    }
    Destinations all(*cups);
    QList<PrintDestination> list;
    for (int i = 0; i < all.count; ++i) {
        const cups_dest_t &d = all.dests[i];
        if (d.instance) // instances are option presets of a queue already listed
            continue;
        const char *info = cups->getOption("printer-info", d.num_options, d.options);
        PrintDestination destination;
        destination.name = QString::fromUtf8(d.name);
        destination.description =
            info && *info ? QString::fromUtf8(info) : QString::fromUtf8(d.name);
        destination.isDefault = d.is_default != 0;
        list.append(destination);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const PrintDestination &a, const PrintDestination &b) {
                         if (a.isDefault != b.isDefault)
                             return a.isDefault;
                         return a.description.localeAwareCompare(b.description) < 0;
                     });
    return list;
}

QString CupsPrintService::submit(const QString &title, const QByteArray &pdf,
                                 const PrintChoice &choice) {
    QString why;
    const Cups *cups = Cups::get(&why);
    if (!cups)
        return why;
    const QByteArray name = choice.destination.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    // addOption() may move the array as it grows, so options and count are updated together and
    // passed on as a pair.
    cups_option_t *options = nullptr;
    int count = 0;
    count = cups->addOption("copies", QByteArray::number(choice.copies).constData(), count, &options);
    if (!choice.pageRanges.isEmpty())
        count =
            cups->addOption("page-ranges", choice.pageRanges.toLatin1().constData(), count, &options);

    // Frees the options, so it must be called once at most and directly before returning; the
    // capture by reference gives it the final count.
    const auto failure = [&](const char *what) {
        cups->freeOptions(count, options);
        return QString::fromUtf8(what) + QStringLiteral(": ") +
               QString::fromUtf8(cups->lastErrorString());
    };
    const int job =
        cups->createJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), count, options);
    if (job <= 0)
        return failure("the print job could not be created");
    if (cups->startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        // The job exists on the server by now; without the cancel it could stay there with no
        // document.
        cups->cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failure("the document could not be sent");
    }
    if (cups->writeRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) !=
        HTTP_STATUS_CONTINUE) {
        // The open request is finished before the cancel is sent, because both use this thread's
        // default connection.
        cups->finishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cups->cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failure("the document could not be sent");
    }
    // A successful write only says that the data went out; whether the print system took the
    // document shows in this status.
    if (!ippStatusIsSuccess(cups->finishDocument(CUPS_HTTP_DEFAULT, name.constData())))
        return failure("the print system did not accept the document");
    cups->freeOptions(count, options);
    return {};
}

void CupsPrintService::layoutPdf(const QString &name,
                                 std::function<QByteArray(const QPageSize &)> document,
                                 std::function<void(Outcome)> done) {
    // Asking the server (and finding network queues) may take a moment: off the UI thread.
    QtConcurrent::run(&CupsPrintService::destinations)
        .then(this, [this, name, document, done](const QList<PrintDestination> &destinations) {
            // Runs on this object's thread, which then() got as its context. The dialog is looked
            // up just now, after the wait, as it may have come or gone meanwhile.
            PrintDialog *dialog = m_dialog ? m_dialog() : nullptr;
            if (!dialog) {
                done(Outcome::Failed);
                return;
            }
            ask(*dialog, name, destinations, document, done);
        });
}

void CupsPrintService::ask(PrintDialog &dialog, const QString &name,
                           const QList<PrintDestination> &destinations,
                           std::function<QByteArray(const QPageSize &)> document,
                           std::function<void(Outcome)> done) {
    // The answer can come long after ask() returns, when the service may be gone. Cancelling and
    // saving as PDF do not need it, so they are answered before the test.
    QPointer<CupsPrintService> self(this);
    dialog.ask(name, destinations, [self, name, document, done](std::optional<PrintChoice> choice) {
        if (!choice) {
            done(Outcome::Cancelled);
            return;
        }
        if (choice->saveAsPdf) {
            done(Outcome::SaveAsPdf);
            return;
        }
        if (!self) {
            done(Outcome::Failed);
            return;
        }
        // The document is built only once printing is confirmed, here on the thread of the answer;
        // just the sending goes to a worker.
        const QByteArray pdf = document(QPageSize(QPageSize::Letter));
        // The choice is copied out of the optional because the worker may still run when this
        // callback's parameter is gone.
        QtConcurrent::run([name, pdf, choice = *choice] {
            return submit(name, pdf, choice);
        }).then(self.data(), [done](const QString &error) {
            if (!error.isEmpty())
                qWarning("Printing failed: %s", qPrintable(error));
            done(error.isEmpty() ? Outcome::Printed : Outcome::Failed);
        });
    });
}
