#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The program's own options, read before any window exists. Qt's options (-platform, -style,
// ...) are left to the application object of the window.
struct CommandLine {
    enum class Action { Window, Help, Version, ShareText, ExportPdf, ExportCookbook, Usage };

    Action action = Action::Window;
    QString recipeId;        // as typed, for ShareText and ExportPdf
    QString file;            // for ExportPdf and ExportCookbook
    QStringList cookbookIds; // as typed, for ExportCookbook; empty: the stored favourites
    QString error;           // for Usage: what was wrong

    // args without the program name.
    [[nodiscard]] static CommandLine parse(const QStringList &args);
};

// Runs a command that needs no window (every action but Window) and returns the exit status:
// 0 done, 1 the catalog or the output failed, 2 bad usage or an unknown recipe. Output goes to
// the descriptor `outFd` (standard output) with every write checked; messages go to `err`, each
// starting with "brothwell: ". Needs a QCoreApplication for the asset bundle.
int runCommand(const CommandLine &command, int outFd, QTextStream &err);

// The usage text that --help prints.
[[nodiscard]] QString usageText();
