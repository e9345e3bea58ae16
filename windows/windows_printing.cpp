#include "windows_printing.h"

#include "system_error.h"
#include "windows_platform.h"

#include <QGuiApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <windows.h>

#include <commdlg.h>
#include <shobjidl.h>
#include <winspool.h>

#include <algorithm>
#include <vector>

namespace {

using Outcome = PrintService::Outcome;
using Done = std::function<void(Outcome, const QString &)>;

bool anyPrinter() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                  &count);
    return needed > 0;
}

// The driver of the printer named `printer`; empty when it cannot be told.
QString printerDriver(const wchar_t *printer) {
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t *>(printer), &handle, nullptr))
        return {};
    QString driver;
    DWORD needed = 0;
    GetPrinterW(handle, 2, nullptr, 0, &needed);
    if (needed > 0) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
            const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
            if (info->pDriverName)
                driver = QString::fromWCharArray(info->pDriverName);
        }
    }
    ClosePrinter(handle);
    return driver;
}

// Why the print dialog could not be shown, from its extended error.
QString dialogFailure(HRESULT result) {
    switch (CommDlgExtendedError()) {
    case PDERR_NODEFAULTPRN:
    case PDERR_NODEVICES:
        return QStringLiteral("no printer is installed");
    case PDERR_PRINTERNOTFOUND:
        return QStringLiteral("the printer cannot be found");
    default:
        return QStringLiteral("the print dialog cannot be shown (%1)")
            .arg(quint32(result), 8, 16, QLatin1Char('0'));
    }
}

// What the user chose in the print dialog.
struct Choice {
    HDC dc = nullptr;
    QString printer;
    DevicePrintJob job;
};

// Shows the print dialog. Nothing when cancelled; `*failure` says why when it could not be shown.
std::optional<Choice> askPrinter(const PrintableDocument &document, QString *failure) {
    constexpr DWORD maxRanges = 16;
    PRINTPAGERANGE ranges[maxRanges] = {};
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(applicationWindowHandle());
    // Copies and collation go to the printer's settings: the driver makes the copies. No
    // "Print to file": a file of the printer's own language is of no use here, and saving as
    // PDF is the way to a file.
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOCURRENTPAGE | PD_USEDEVMODECOPIESANDCOLLATE |
                   PD_HIDEPRINTTOFILE;
    // The Pages field starts with the whole document.
    const DWORD lastPage = DWORD(std::max(1, document.pages));
    ranges[0] = {1, lastPage};
    dialog.nPageRanges = 1;
    dialog.nMaxPageRanges = maxRanges;
    dialog.lpPageRanges = ranges;
    dialog.nMinPage = 1;
    dialog.nMaxPage = lastPage;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT result = PrintDlgExW(&dialog);
    const auto release = [&] {
        if (dialog.hDevMode)
            GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames)
            GlobalFree(dialog.hDevNames);
    };
    if (FAILED(result)) {
        *failure = dialogFailure(result);
        release();
        return std::nullopt;
    }
    if (dialog.dwResultAction != PD_RESULT_PRINT) {
        if (dialog.hDC)
            DeleteDC(dialog.hDC);
        release();
        return std::nullopt;
    }
    if (!dialog.hDC) {
        *failure = QStringLiteral("the printer cannot be opened");
        release();
        return std::nullopt;
    }
    Choice choice;
    choice.dc = dialog.hDC;
    if (dialog.hDevNames) {
        if (const auto *names = static_cast<const DEVNAMES *>(GlobalLock(dialog.hDevNames))) {
            choice.printer = QString::fromWCharArray(reinterpret_cast<const wchar_t *>(names) +
                                                     names->wDeviceOffset);
            GlobalUnlock(dialog.hDevNames);
        }
    }
    // Some dialogs (Wine's) write the pages back without setting PD_PAGENUMS: ranges other
    // than the whole document were chosen either way.
    const bool wholeDocument =
        dialog.nPageRanges == 1 && ranges[0].nFromPage == 1 && ranges[0].nToPage == lastPage;
    if ((dialog.Flags & PD_PAGENUMS) || (dialog.nPageRanges > 0 && !wholeDocument)) {
        for (DWORD i = 0; i < dialog.nPageRanges; ++i)
            choice.job.pages.append({int(ranges[i].nFromPage), int(ranges[i].nToPage)});
    }
    choice.job.deviceContext = choice.dc;
    release();
    return choice;
}

// How a print job ended: printed, cancelled (a "print to file" prompt), or failed.
struct JobEnd {
    bool cancelled = false;
    QString error;
};

// A job the spooler did not take at its end. Some spoolers (Wine's) leave no reason behind,
// only a stale "invalid handle".
QString jobRefused(DWORD code) {
    QString text = QStringLiteral("the printer did not accept the job");
    if (code != ERROR_SUCCESS && code != ERROR_INVALID_HANDLE)
        text += QStringLiteral(" (") + systemErrorText(code) + u')';
    return text;
}

// Prints the pages onto the chosen printer as one job. Runs off the UI thread: the device
// context is used by this thread alone.
JobEnd printPages(const Choice &choice, const PrintableDocument &document) {
    const std::wstring title = document.name.toStdWString();
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title.c_str();
    JobEnd end;
    if (StartDocW(choice.dc, &info) <= 0) {
        const DWORD code = GetLastError();
        if (code == ERROR_CANCELLED)
            end.cancelled = true;
        else
            end.error =
                QStringLiteral("the printer did not take the job: ") + systemErrorText(code);
    } else {
        end.error = document.drawPages(choice.job);
        if (!end.error.isEmpty())
            AbortDoc(choice.dc);
        else if (EndDoc(choice.dc) <= 0)
            end.error = jobRefused(GetLastError());
    }
    DeleteDC(choice.dc);
    return end;
}

void runPrint(const PrintableDocument &document, const Done &done) {
    // Without a printer there is only the file; a document that cannot be drawn page by page
    // (handed over as a PDF alone) can only be saved.
    if (!anyPrinter() || !document.drawPages) {
        done(Outcome::SaveAsPdf, {});
        return;
    }
    QString failure;
    const std::optional<Choice> choice = askPrinter(document, &failure);
    if (!choice) {
        done(failure.isEmpty() ? Outcome::Cancelled : Outcome::Failed, failure);
        return;
    }
    // A printer that writes PDF files gets the document's own PDF, links and outline kept.
    if (WindowsPrintService::isPdfDriver(printerDriver(choice->printer.toStdWString().c_str()))) {
        DeleteDC(choice->dc);
        done(Outcome::SaveAsPdf, {});
        return;
    }
    QtConcurrent::run([choice = *choice, document] {
        return printPages(choice, document);
    }).then(qApp, [done](const JobEnd &end) {
        if (end.cancelled)
            done(Outcome::Cancelled, {});
        else if (!end.error.isEmpty()) {
            qWarning("Printing failed: %s", qPrintable(end.error));
            done(Outcome::Failed, end.error);
        } else
            done(Outcome::Printed, {});
    });
}

std::optional<QString> askSaveFile(const QString &title, const QString &suggestedName) {
    IFileSaveDialog *dialog = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IFileSaveDialog, reinterpret_cast<void **>(&dialog));
    if (FAILED(result)) {
        qWarning("The save dialog cannot be shown: %s", qPrintable(systemErrorText(result)));
        return std::nullopt;
    }
    const COMDLG_FILTERSPEC types[] = {{L"PDF document", L"*.pdf"}};
    dialog->SetFileTypes(1, types);
    dialog->SetDefaultExtension(L"pdf");
    dialog->SetTitle(reinterpret_cast<LPCWSTR>(title.utf16()));
    dialog->SetFileName(reinterpret_cast<LPCWSTR>(suggestedName.utf16()));
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                       FOS_NOREADONLYRETURN);
    std::optional<QString> path;
    result = dialog->Show(static_cast<HWND>(applicationWindowHandle()));
    IShellItem *item = nullptr;
    if (SUCCEEDED(result) && SUCCEEDED(dialog->GetResult(&item))) {
        PWSTR chosen = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &chosen))) {
            path = QString::fromWCharArray(chosen);
            CoTaskMemFree(chosen);
        }
        item->Release();
    } else if (result != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        qWarning("The save dialog failed: %s", qPrintable(systemErrorText(result)));
    }
    dialog->Release();
    return path;
}

} // namespace

bool WindowsPrintService::isPdfDriver(const QString &driver) {
    return driver.compare(QLatin1String("Microsoft Print To PDF"), Qt::CaseInsensitive) == 0;
}

void WindowsPrintService::layoutPdf(const QString &name,
                                    std::function<QByteArray(const QPageSize &)> document,
                                    std::function<void(Outcome)> done) {
    print({name, document(QPageSize(QPageSize::Letter)), 0, {}},
          [done = std::move(done)](Outcome outcome, const QString &) { done(outcome); });
}

void WindowsPrintService::print(const PrintableDocument &document, Done done) {
    // The dialog runs its own loop: not inside the caller's stack.
    QTimer::singleShot(0, qApp, [document, done = std::move(done)] { runPrint(document, done); });
}

void WindowsFileChooser::chooseSaveFile(const QString &title, const QString &suggestedName,
                                        std::function<void(std::optional<QString>)> done) {
    QTimer::singleShot(0, qApp, [title, suggestedName, done = std::move(done)] {
        done(askSaveFile(title, suggestedName));
    });
}
