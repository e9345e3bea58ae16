// Opens the store in a file, sets one key of the general section to a text, saves and exits:
// 0 when the file holds it, 1 when the save failed or another program held the lock for a
// whole minute. Run by tests/store/kill_test.sh and stalled_rename_test.sh under strace.
#include "data/ini_format.h"
#include "data/preferences_file.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE KEY VALUE\n", argv[0]);
        return 2;
    }
    PreferencesFile file(QString::fromLocal8Bit(argv[1]));
    const PreferencesFile::OpenResult opened = file.open();
    if (!opened.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.errorString));
        return 1;
    }
    file.setRawValue(argv[2], ini::encodeText(QString::fromLocal8Bit(argv[3])));
    return file.save(std::chrono::minutes(1)) == PreferencesFile::SaveStatus::Saved ? 0 : 1;
}
