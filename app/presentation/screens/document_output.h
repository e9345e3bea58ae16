#pragma once

#include "services/platform.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>

class MessageHost;

// Where a finished PDF document goes once the user has seen the print dialog: to a printer, or,
// with "Save as PDF", to the file the user picks in the file chooser (the document's name is
// the suggested file name), written atomically off the UI thread. The outcome shows in
// `messages`: "Saved {file name}" with "Open" (the desktop's viewer), or what failed. Cancelling
// the dialog or the file chooser shows nothing. `finished` is called once, on the UI thread,
// when it is all over. Used by every "print" action (one recipe, the cookbook).
// A failed print job's message names the reason where the print service gave one.
void printOrSaveDocument(const PrintableDocument &document, QPointer<MessageHost> messages,
                         std::function<void()> finished);

// The messages it shows.
inline constexpr auto kCouldNotPrintMessage = "Could not open printing. Please try again.";
[[nodiscard]] QString savedDocumentMessage(const QString &fileName);
[[nodiscard]] QString saveFailedMessage(const QString &fileName, const QString &reason);
// "Could not print {name}: {reason}", or the message above without a reason.
[[nodiscard]] QString printFailedMessage(const QString &name, const QString &reason);
