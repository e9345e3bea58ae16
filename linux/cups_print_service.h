#pragma once

#include "services/platform.h"
#include "services/print_dialog.h"

#include <QObject>

#include <functional>

// Printing through CUPS: the dialog lists the CUPS destinations (the default one first), and
// the document's PDF bytes go to the chosen queue unchanged as application/pdf, so the pages
// stay as built whatever paper the queue holds. The server is the user's usual one
// (CUPS_SERVER, ~/.cups/client.conf, the system's).
class CupsPrintService final : public QObject, public PrintService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CupsPrintService)

public:
    // `dialog` gives the dialog to ask at the time of printing (it may not exist yet when the
    // service is made).
    explicit CupsPrintService(std::function<PrintDialog *()> dialog, QObject *parent = nullptr);

    void layoutPdf(const QString &name, std::function<QByteArray(const QPageSize &)> document,
                   std::function<void(Outcome)> done) override;

    // The destinations of the CUPS server, the default one first, then by name.
    [[nodiscard]] static QList<PrintDestination> destinations();

    // Whether an IPP status code says the request succeeded (the whole 0x0000-0x00FF class).
    [[nodiscard]] static bool ippStatusIsSuccess(int status);

    // Sends `pdf` to `choice.destination` as one job named `title`. Blocks; safe on any thread.
    // Empty on success, else the reason.
    [[nodiscard]] static QString submit(const QString &title, const QByteArray &pdf,
                                        const PrintChoice &choice);

private:
    void ask(PrintDialog &dialog, const QString &name, const QList<PrintDestination> &destinations,
             std::function<QByteArray(const QPageSize &)> document,
             std::function<void(Outcome)> done);

    std::function<PrintDialog *()> m_dialog;
};
