#pragma once

#include "domain/note_map.h"
#include "domain/saved_timer.h"
#include "domain/scale_factor.h"
#include "domain/shopping_item.h"
#include "domain/theme_mode.h"

#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PreferencesFile;

// The user's favourites, shopping list, notes and theme choice in the preferences store: an
// INI file read into memory when opened ($XDG_CONFIG_HOME/Quillfern/Brothwell.ini, by default
// $HOME/.config/...; on Windows %APPDATA%\Quillfern\Brothwell.ini). Reads answer from memory; writes update memory at once and reach the
// disk on a worker thread started from the event loop (and at the latest when the repository
// is destroyed), each save replacing the file atomically. The file is private to its owner
// (no group or other permissions; a new one is 0600). Values are only ever read as texts; a
// key's stored text, decodable or not, stays byte for byte until that key is written.
//
// Every getter and setter throws std::logic_error("UserDataRepository.init() was not
// called") until init() has succeeded.
class UserDataRepository final {
public:
    struct InitResult {
        bool ok = true;
        QString errorString;
    };

    // The user's store (organisation "Quillfern", application "Brothwell").
    UserDataRepository();
    // A store in the given INI file, for tests and tools.
    explicit UserDataRepository(QString filePath);
    ~UserDataRepository();
    Q_DISABLE_COPY_MOVE(UserDataRepository)

    // Opens the store and loads it into memory. Lines that do not parse are read past and kept
    // byte for byte. Fails, leaving the file untouched, when the file cannot be read, is too
    // large to be a store, or the path names something other than a file (a folder, a FIFO),
    // and for the user's store when there is no usable home folder (none, or the root); a
    // second call after success does nothing. Read-only, the store is only read: nothing on
    // disk is created, changed or removed, an absent file reads as empty, and changes set
    // stay in memory.
    enum class Access { ReadWrite, ReadOnly };
    InitResult init(Access access = Access::ReadWrite);
    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }
    // The INI file's path; empty before init().
    [[nodiscard]] QString fileName() const;

    // "favorites": decimal ids in order; elements that do not parse (typed "@..." elements
    // included) are dropped, repeats collapse.
    [[nodiscard]] QList<qint64> getFavorites() const;
    bool setFavorites(const QList<qint64> &ids);

    // "shopping_list": a JSON array of items; any fault reads as the empty list.
    [[nodiscard]] QList<ShoppingItem> getShoppingList() const;
    bool setShoppingList(const QList<ShoppingItem> &items);

    // "notes": a JSON object from decimal id to note text, in map order. Keys that are not
    // integers are skipped; a repeated key counts with its last value; a non-string value
    // under an integer key reads as no notes.
    [[nodiscard]] NoteMap getNotes() const;
    bool setNotes(const NoteMap &notes);

    // "recipe_scales": a JSON object from decimal recipe id to the factor its amounts are
    // cooked at (0.5, 1.5, 2, 3 or 4; 1 is not stored). Text that is not a JSON object reads as
    // no factors; an entry whose key is not an integer or whose value is not one of the six
    // factors is skipped, so that recipe reads as 1.
    [[nodiscard]] QMap<qint64, ScaleFactor> getRecipeScales() const;
    bool setRecipeScales(const QMap<qint64, ScaleFactor> &scales);

    // "note_drafts": note text typed and not saved, per recipe, as typed (untrimmed); the same
    // JSON object and reading rules as "notes".
    [[nodiscard]] NoteMap getNoteDrafts() const;
    bool setNoteDrafts(const NoteMap &drafts);

    // "running_timers": a JSON array of cook mode's countdowns (SavedTimer). Text that is not
    // an array reads as none; an element that breaks the rules is skipped.
    [[nodiscard]] QList<SavedTimer> getRunningTimers() const;
    bool setRunningTimers(const QList<SavedTimer> &timers);

    // "theme_mode": "light" and "dark" name those modes; anything else reads as System.
    [[nodiscard]] ThemeMode getThemeMode() const;
    bool setThemeMode(ThemeMode mode);

    // Setters return false while saves are failing: the value is kept in memory and the next
    // save tries again.

    // Saves what is pending now; true when the file holds every change.
    bool flush();
    enum class SaveStatus {
        Saved,  // the file holds every change
        Failed, // the save failed; the changes are kept for the next try
        Busy,   // another program held the file's lock for all of lockWait; nothing written
    };
    // The same with a bound on the wait for the lock, which the lock's holder decides.
    SaveStatus flush(std::chrono::milliseconds lockWait);
    [[nodiscard]] bool hasUnsavedChanges() const;
    // Gives up the changes not saved yet: the user chose to quit without them.
    void discardUnsavedChanges();
    // Called when another program has replaced the file and a key not changed here may read
    // differently now: the caller reads its values again. Set after init().
    void setChangeHandler(std::function<void()> handler);
    // Called with the reason when a save fails after the last one succeeded; not again until
    // a save has succeeded. Set after init().
    void setSaveFailureHandler(std::function<void(const QString &reason)> handler);

private:
    [[nodiscard]] PreferencesFile &p() const;
    bool write(const QByteArray &key, QByteArray raw);
    // The stored text of key, or none when absent or not a plain text.
    [[nodiscard]] std::optional<QString> text(const QByteArray &key) const;
    [[nodiscard]] NoteMap noteMap(const QByteArray &key) const;

    QString m_path; // empty: the user's store
    std::unique_ptr<PreferencesFile> m_file;
};
