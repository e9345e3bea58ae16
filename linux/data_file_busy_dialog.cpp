/*
 * Asks the user, in a modal box, whether to go on waiting for a data file that another program
 * holds or to quit and lose the last changes. The box takes its colours from the program's theme
 * when there is one. Anything but a click on the quit button counts as waiting.
 */
#include "data_file_busy_dialog.h"

#include "core/theme.h"

#include <QDir>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

namespace {

// Active and Inactive get the same colours, so the box looks the same when it loses the focus.
QPalette paletteOf(const Theme &theme) {
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, theme.surfaceContainerHigh());
        palette.setColor(group, QPalette::WindowText, theme.onSurface());
        palette.setColor(group, QPalette::Text, theme.onSurface());
        palette.setColor(group, QPalette::Base, theme.surface());
        palette.setColor(group, QPalette::Button, theme.surfaceContainerHighest());
        palette.setColor(group, QPalette::ButtonText, theme.primary());
        palette.setColor(group, QPalette::Highlight, theme.primary());
        palette.setColor(group, QPalette::HighlightedText, theme.onPrimary());
        palette.setColor(group, QPalette::Light, theme.surfaceBright());
        palette.setColor(group, QPalette::Midlight, theme.surfaceContainerHighest());
        palette.setColor(group, QPalette::Mid, theme.outlineVariant());
        palette.setColor(group, QPalette::Dark, theme.outline());
        palette.setColor(group, QPalette::Shadow, theme.shadow());
    }
    // The loop leaves out the Disabled group; just its two text colours are set here.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme.onSurfaceVariant());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme.onSurfaceVariant());
    return palette;
}

} // namespace

bool askToWaitForTheDataFile(const Theme *theme, const QString &path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Brothwell"),
                    QStringLiteral("Your last changes could not be saved, because another "
                                   "program holds the data file."));
    box.setInformativeText(QStringLiteral("Brothwell can wait for the file and then save them, "
                                          "or quit without them.\n\n%1")
                               .arg(QDir::toNativeSeparators(path)));
    // The box owns both buttons; the pointers are kept to compare with the clicked one.
    QPushButton *wait = box.addButton(QStringLiteral("&Wait"), QMessageBox::AcceptRole);
    QPushButton *quit =
        box.addButton(QStringLiteral("&Quit without saving"), QMessageBox::DestructiveRole);
    // Enter and Escape both mean waiting, so a stray key press does not discard the changes.
    box.setDefaultButton(wait);
    box.setEscapeButton(wait);
    wait->setAccessibleName(QStringLiteral("Wait for the data file"));
    quit->setAccessibleName(QStringLiteral("Quit without saving the last changes"));
    // Without a theme the box keeps its default palette.
    if (theme)
        box.setPalette(paletteOf(*theme));
    box.exec();
    // Compared with `quit` rather than `wait`, so a box closed without a click on either button
    // also returns true.
    return box.clickedButton() != quit;
}
