// The preferences store on arbitrary INI bytes: opening and reading never crash and never
// change the file; values written read back equal after a restart, and every other key of
// the general section keeps its raw text.
#include "data/ini_format.h"
#include "data/user_data_repository.h"
#include "domain/utf8.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The directory is static, so every run in this process reuses one path and must overwrite what
// the last run left.
QString storePath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Brothwell.ini"));
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void check(bool condition, int line) {
    if (!condition) {
        fprintf(stderr, "fuzz_store.cpp:%d: check failed\n", line);
        std::abort();
    }
}
// A macro, so that __LINE__ is the line of the failed check and not of check() itself.
#define require(condition) check((condition), __LINE__)

// Keys the setters below may rewrite, left out of the raw-text comparison at the end.
const QList<QByteArray> ourKeys = {"favorites", "shopping_list", "notes", "theme_mode"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Saves are queued on the event loop's timer, which needs an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = storePath();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        // The inner scope closes the file, so all bytes are on disk before the repository opens
        // it.
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(input) == input.size());
    }

    QList<qint64> favorites;
    QList<ShoppingItem> items;
    NoteMap notes;
    {
        UserDataRepository repo(path);
        const bool opened = repo.init().ok;
        if (opened) {
            favorites = repo.getFavorites();
            items = repo.getShoppingList();
            notes = repo.getNotes();
            (void)repo.getThemeMode();
        }
        // Compared before the early return, so a file that init() rejects must be left unchanged
        // as well.
        require(readAll(path) == input);
        if (!opened)
            return 0;
    }
    // Compared again once the repository is gone, which catches a write made by its destructor.
    require(readAll(path) == input);

    // New values built from the input's own text.
    const QString text = utf8::decode(QByteArrayView(input).first(qMin<qsizetype>(size, 48)));
    // Sizes 0 and 1 give -1000 and 6919, so negative ids are tried too.
    const qint64 id = qint64(size) * 7919 - 1000;
    if (!favorites.contains(id))
        favorites.append(id);
    // The size picks the variant: 6 gives no second field, true and mode 0; 7 gives the first five
    // characters, false and mode 1.
    items.append(ShoppingItem{text, size % 2 ? std::optional<QString>(text.left(5)) : std::nullopt,
                              size % 3 == 0});
    notes.insert(id, text);
    const ThemeMode mode = ThemeMode(size % 3);
    {
        UserDataRepository repo(path);
        require(repo.init().ok);
        repo.setFavorites(favorites);
        repo.setShoppingList(items);
        repo.setNotes(notes);
        repo.setThemeMode(mode);
        // No event loop runs here, so the queued save has to be forced out before the file is read
        // again.
        require(repo.flush());
    }
    UserDataRepository reopened(path);
    require(reopened.init().ok);
    require(reopened.getFavorites() == favorites);
    require(reopened.getShoppingList() == items);
    require(reopened.getNotes() == notes);
    require(reopened.getThemeMode() == mode);

    const ini::Document before = ini::Document::parse(input);
    const ini::Document after = ini::Document::parse(readAll(path));
    // Walks the keys of the input only; a key found just in the new file is not looked at.
    for (const QByteArray &key : before.keys()) {
        if (!ourKeys.contains(key))
            require(after.rawValue(key) == before.rawValue(key));
    }
    return 0;
}
