#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A print queue as the print dialog lists it.
struct PrintDestination {
    QString name;        // the queue's name, as the print system knows it
    QString description; // what the user reads; the name when the queue has no description
    bool isDefault = false;
};

// What the user chose in the print dialog: a printer, or "Save as PDF".
struct PrintChoice {
    QString destination; // a PrintDestination::name; empty when saveAsPdf
    int copies = 1;
    QString pageRanges; // "1-3,5"; empty for every page
    bool saveAsPdf = false;
};

// The dialog part of printing: shows the destinations, always with "Save as PDF" among them
// (after the printers, or alone when there is none), and asks for a destination, copies and
// pages. The host's print service uses it; tests answer it.
class PrintDialog {
public:
    PrintDialog() = default;
    virtual ~PrintDialog() = default;
    PrintDialog(const PrintDialog &) = delete;
    PrintDialog &operator=(const PrintDialog &) = delete;

    // `done` is called once, on the UI thread: with the choice, or with nothing when the user
    // cancelled or closed the dialog.
    virtual void ask(const QString &documentName, const QList<PrintDestination> &destinations,
                     std::function<void(std::optional<PrintChoice>)> done) = 0;
};

// Page ranges as typed ("1-3, 5", "2") in the form print systems take ("1-3,5"). Empty text
// means every page and gives an empty string; text that is no list of pages or ascending
// ranges of pages counted from 1 gives nothing.
[[nodiscard]] std::optional<QString> normalizePageRanges(const QString &typed);
