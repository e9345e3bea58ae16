#pragma once

#include "services/platform.h"

// Printing and saving documents with the system's own dialogs: the print dialog (printer,
// copies, pages) with the pages drawn onto the chosen printer, and the save dialog for
// "Save as PDF". A machine without any printer, or the choice of a printer that only makes
// PDF files ("Microsoft Print to PDF"), saves the document's own PDF instead, with its links
// and outline, through the save dialog.
class WindowsPrintService final : public PrintService {
public:
    void layoutPdf(const QString &name, std::function<QByteArray(const QPageSize &format)> document,
                   std::function<void(Outcome)> done) override;
    void print(const PrintableDocument &document,
               std::function<void(Outcome, const QString &reason)> done) override;

    // Whether a printer with this driver makes PDF files rather than paper.
    [[nodiscard]] static bool isPdfDriver(const QString &driver);
};

class WindowsFileChooser final : public FileChooser {
public:
    void chooseSaveFile(const QString &title, const QString &suggestedName,
                        std::function<void(std::optional<QString> path)> done) override;
};
