#pragma once

class QString;
class Theme;

// Asked at close when another program has held the data file's lock for the whole wait:
// "Wait" (the default, and Escape) tries again, "Quit without saving" gives the changes up.
// Drawn in the colours of the application's theme, light or dark. True for "Wait".
[[nodiscard]] bool askToWaitForTheDataFile(const Theme *theme, const QString &path);
