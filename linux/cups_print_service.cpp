#include "cups_print_service.h"

#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cups/cups.h>

#include <algorithm>

namespace {

struct Destinations {
    cups_dest_t *dests = nullptr;
    int count = 0;
    Destinations() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~Destinations() { cupsFreeDests(count, dests); }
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
    Destinations all;
    QList<PrintDestination> list;
    for (int i = 0; i < all.count; ++i) {
        const cups_dest_t &d = all.dests[i];
        if (d.instance) // instances are option presets of a queue already listed
            continue;
        const char *info = cupsGetOption("printer-info", d.num_options, d.options);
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
    const QByteArray name = choice.destination.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t *options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", QByteArray::number(choice.copies).constData(), count, &options);
    if (!choice.pageRanges.isEmpty())
        count =
            cupsAddOption("page-ranges", choice.pageRanges.toLatin1().constData(), count, &options);

    const auto failure = [&](const char *what) {
        cupsFreeOptions(count, options);
        return QString::fromUtf8(what) + QStringLiteral(": ") +
               QString::fromUtf8(cupsLastErrorString());
    };
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), count, options);
    if (job <= 0)
        return failure("the print job could not be created");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failure("the document could not be sent");
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) !=
        HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failure("the document could not be sent");
    }
    if (!ippStatusIsSuccess(cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData())))
        return failure("the print system did not accept the document");
    cupsFreeOptions(count, options);
    return {};
}

void CupsPrintService::layoutPdf(const QString &name,
                                 std::function<QByteArray(const QPageSize &)> document,
                                 std::function<void(Outcome)> done) {
    // Asking the server (and finding network queues) may take a moment: off the UI thread.
    QtConcurrent::run(&CupsPrintService::destinations)
        .then(this, [this, name, document, done](const QList<PrintDestination> &destinations) {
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
        const QByteArray pdf = document(QPageSize(QPageSize::Letter));
        QtConcurrent::run([name, pdf, choice = *choice] {
            return submit(name, pdf, choice);
        }).then(self.data(), [done](const QString &error) {
            if (!error.isEmpty())
                qWarning("Printing failed: %s", qPrintable(error));
            done(error.isEmpty() ? Outcome::Printed : Outcome::Failed);
        });
    });
}
