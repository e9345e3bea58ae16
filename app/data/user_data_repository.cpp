/*
 * Translates between the app's values and the raw INI values held by one PreferencesFile. init()
 * must succeed first: it alone sets m_file, which the getters, setters and save calls reach
 * through p(). A getter takes the raw bytes of its key, decodes them as INI and, except for
 * favourites and the theme, parses the resulting text as JSON; its setter runs the same steps
 * backwards and ends in write(). Nothing decoded is kept here, so each getter call decodes again.
 * Getters answer damaged data with an empty or shorter result rather than an error, and how much
 * is dropped differs from key to key.
 */
#include "user_data_repository.h"

#include "domain/json_value.h"
#include "domain/utf8.h"
#include "ini_format.h"
#include "preferences_file.h"
#include "store_files.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// Each key is shared by one getter and its setter. Renaming one leaves the value stored under the
// old name unread.
const QByteArray favoritesKey = QByteArrayLiteral("favorites");
const QByteArray shoppingListKey = QByteArrayLiteral("shopping_list");
const QByteArray notesKey = QByteArrayLiteral("notes");
const QByteArray themeModeKey = QByteArrayLiteral("theme_mode");
const QByteArray recipeScalesKey = QByteArrayLiteral("recipe_scales");
const QByteArray noteDraftsKey = QByteArrayLiteral("note_drafts");
const QByteArray runningTimersKey = QByteArrayLiteral("running_timers");

// The INI file of organisation "Quillfern", application "Brothwell" in the user's
// configuration folder, where QSettings keeps it: by the XDG rules on Linux, in the roaming
// application data folder on Windows (store_files.h). None, with the reason, when the system
// names no usable folder.
store_files::ConfigFolder usersStorePath() {
    const QString file = QStringLiteral("/Quillfern/Brothwell.ini");
    // Qt's test mode redirects writableLocation() to a separate place, so a test run does not
    // touch the user's real store.
    if (QStandardPaths::isTestModeEnabled())
        return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + file, {}};
    store_files::ConfigFolder folder = store_files::userConfigFolder();
    // Appended only when there is a folder; otherwise whyNone passes through unchanged for init()
    // to report. cleanPath() also removes the doubled slash left by a folder that ends in one.
    if (folder.path)
        folder.path = QDir::cleanPath(*folder.path + file);
    return folder;
}

} // namespace

UserDataRepository::UserDataRepository() = default;

// An empty filePath means the same as the default constructor: init() then opens the user's store.
UserDataRepository::UserDataRepository(QString filePath) : m_path(std::move(filePath)) {}

// Destroying the file saves what is still pending.
UserDataRepository::~UserDataRepository() = default;

UserDataRepository::InitResult UserDataRepository::init(Access access) {
    if (m_file)
        return {};
    const store_files::ConfigFolder path =
        m_path.isEmpty() ? usersStorePath() : store_files::ConfigFolder{m_path, {}};
    if (!path.path)
        return {
            false,
            QStringLiteral("The folder for your settings cannot be found: %1.").arg(path.whyNone)};
    // Held in a local until open() succeeds. After a failure m_file is still null, so isOpen()
    // stays false, p() keeps throwing and init() can be called again.
    auto file = std::make_unique<PreferencesFile>(*path.path);
    const PreferencesFile::OpenResult opened =
        file->open(access == Access::ReadOnly ? PreferencesFile::Access::ReadOnly
                                              : PreferencesFile::Access::ReadWrite);
    if (!opened.ok)
        return {false, opened.errorString};
    m_file = std::move(file);
    return {};
}

QString UserDataRepository::fileName() const {
    return m_file ? m_file->path() : QString();
}

// Const, yet it returns a mutable reference: the unique_ptr does not pass its constness on, so
// const getters and setters can share this one check.
PreferencesFile &UserDataRepository::p() const {
    if (!m_file)
        throw std::logic_error("UserDataRepository.init() was not called");
    return *m_file;
}

// Failed and Busy both become false here; a caller that must tell them apart needs the overload
// with lockWait.
bool UserDataRepository::flush() {
    return flush(PreferencesFile::defaultLockWait) == SaveStatus::Saved;
}

UserDataRepository::SaveStatus UserDataRepository::flush(std::chrono::milliseconds lockWait) {
    switch (p().save(lockWait)) {
    case PreferencesFile::SaveStatus::Saved:
        return SaveStatus::Saved;
    case PreferencesFile::SaveStatus::Failed:
        return SaveStatus::Failed;
    // Leaves the switch for the return below it. Without a default case, a compiler can warn when
    // a status is added and not handled.
    case PreferencesFile::SaveStatus::Busy:
        break;
    }
    return SaveStatus::Busy;
}

bool UserDataRepository::hasUnsavedChanges() const {
    return p().hasPendingChanges();
}

void UserDataRepository::discardUnsavedChanges() {
    p().discardPendingChanges();
}

void UserDataRepository::setChangeHandler(std::function<void()> handler) {
    PreferencesFile &file = p();
    // Disconnecting first keeps one handler at most, and an empty handler just removes the old
    // one. The null receiver matches every connection of this signal, so a connection made
    // elsewhere to the same file would be lost too.
    QObject::disconnect(&file, &PreferencesFile::changedOnDisk, nullptr, nullptr);
    if (handler)
        QObject::connect(&file, &PreferencesFile::changedOnDisk, &file, std::move(handler));
}

void UserDataRepository::setSaveFailureHandler(std::function<void(const QString &)> handler) {
    PreferencesFile &file = p();
    QObject::disconnect(&file, &PreferencesFile::saveFailed, nullptr, nullptr);
    if (handler)
        QObject::connect(&file, &PreferencesFile::saveFailed, &file, std::move(handler));
}

// raw must already be in INI form, from encodeText() or encodeList(). The result tells whether
// saving is failing at this moment, not whether this value has reached the disk.
bool UserDataRepository::write(const QByteArray &key, QByteArray raw) {
    PreferencesFile &file = p();
    file.setRawValue(key, std::move(raw));
    return !file.isFailing();
}

std::optional<QString> UserDataRepository::text(const QByteArray &key) const {
    const std::optional<QByteArray> raw = p().rawValue(key);
    if (!raw)
        return std::nullopt;
    const ini::Value value = ini::decode(*raw);
    if (value.isList)
        return std::nullopt;
    // constFirst() needs at least one item, so this relies on decode() giving one for every value
    // that is not a list.
    return ini::plainText(value.items.constFirst());
}

QList<qint64> UserDataRepository::getFavorites() const {
    const std::optional<QByteArray> raw = p().rawValue(favoritesKey);
    if (!raw)
        return {};
    // One element reads as a plain text, several as a list; each stands on its own.
    const ini::Value value = ini::decode(*raw);
    QList<qint64> ids;
    // The list keeps the stored order, while the set makes the check for repeats quick: 7, 3, 7
    // reads as 7, 3.
    QSet<qint64> seen;
    for (const QString &element : value.items) {
        const std::optional<QString> text = ini::plainText(element);
        const std::optional<qint64> id = text ? json::parseDecimal(*text) : std::nullopt;
        if (id && !seen.contains(*id)) {
            seen.insert(*id);
            ids.append(*id);
        }
    }
    return ids;
}

bool UserDataRepository::setFavorites(const QList<qint64> &ids) {
    QStringList elements;
    elements.reserve(ids.size());
    for (qint64 id : ids)
        elements.append(QString::number(id));
    return write(favoritesKey, ini::encodeList(elements));
}

QList<ShoppingItem> UserDataRepository::getShoppingList() const {
    const std::optional<QString> stored = text(shoppingListKey);
    if (!stored)
        return {};
    const std::optional<json::Value> doc = json::parse(stored->toUtf8());
    if (!doc || !doc->isArray())
        return {};
    QList<ShoppingItem> items;
    items.reserve(qsizetype(doc->items().size()));
    for (const json::Value &element : doc->items()) {
        std::optional<ShoppingItem> item = ShoppingItem::fromJson(element);
        // One bad item empties the whole result, unlike getRunningTimers(), which skips it. A
        // setShoppingList() built on that empty result would overwrite the stored text.
        if (!item)
            return {};
        items.append(std::move(*item));
    }
    return items;
}

bool UserDataRepository::setShoppingList(const QList<ShoppingItem> &items) {
    QByteArray out = "[";
    for (const ShoppingItem &item : items) {
        // A length of 1 means only the bracket is there, so the first item gets no comma.
        if (out.size() > 1)
            out += ',';
        item.appendJson(out);
    }
    out += ']';
    return write(shoppingListKey, ini::encodeText(utf8::decode(out)));
}

NoteMap UserDataRepository::getNotes() const {
    return noteMap(notesKey);
}

NoteMap UserDataRepository::noteMap(const QByteArray &key) const {
    const std::optional<QString> stored = text(key);
    if (!stored)
        return {};
    const std::optional<json::Value> doc = json::parse(stored->toUtf8());
    if (!doc || !doc->isObject())
        return {};
    // A repeated id keeps the place of its first entry and the value of its last.
    QList<std::pair<qint64, const json::Value *>> entries;
    // Maps an id to its position in entries, so a repeat finds its slot without a search.
    QHash<qint64, qsizetype> index;
    for (const json::Member &member : doc->members()) {
        const std::optional<qint64> id = json::parseDecimal(member.key);
        if (!id)
            continue;
        const auto it = index.constFind(*id);
        if (it == index.cend()) {
            index.insert(*id, entries.size());
            // Points into doc rather than copying, so doc must outlive entries.
            entries.append({*id, &member.value});
        } else {
            entries[*it].second = &member.value;
        }
    }
    QList<NoteMap::Entry> notes;
    notes.reserve(entries.size());
    for (const auto &[id, value] : std::as_const(entries)) {
        // Checked only after repeats are settled, so an overridden value cannot spoil the result:
        // {"5":1,"7":"a","5":"b"} gives 5 "b", then 7 "a". Had the 1 come last for 5, there would
        // be no notes at all.
        if (!value->isString())
            return {};
        notes.append({id, value->toString()});
    }
    return NoteMap(std::move(notes));
}

bool UserDataRepository::setNotes(const NoteMap &notes) {
    return write(notesKey, ini::encodeText(utf8::decode(notes.toJson())));
}

NoteMap UserDataRepository::getNoteDrafts() const {
    return noteMap(noteDraftsKey);
}

bool UserDataRepository::setNoteDrafts(const NoteMap &drafts) {
    return write(noteDraftsKey, ini::encodeText(utf8::decode(drafts.toJson())));
}

QList<SavedTimer> UserDataRepository::getRunningTimers() const {
    const std::optional<QString> stored = text(runningTimersKey);
    if (!stored)
        return {};
    const std::optional<json::Value> doc = json::parse(stored->toUtf8());
    if (!doc || !doc->isArray())
        return {};
    // Each countdown stands on its own: a bad one is no reason to lose the others.
    QList<SavedTimer> timers;
    for (const json::Value &element : doc->items()) {
        if (std::optional<SavedTimer> timer = SavedTimer::fromJson(element))
            timers.append(std::move(*timer));
    }
    return timers;
}

bool UserDataRepository::setRunningTimers(const QList<SavedTimer> &timers) {
    QByteArray out = "[";
    for (const SavedTimer &timer : timers) {
        if (out.size() > 1)
            out += ',';
        timer.appendJson(out);
    }
    out += ']';
    return write(runningTimersKey, ini::encodeText(utf8::decode(out)));
}

QMap<qint64, ScaleFactor> UserDataRepository::getRecipeScales() const {
    const std::optional<QString> stored = text(recipeScalesKey);
    if (!stored)
        return {};
    const std::optional<json::Value> doc = json::parse(stored->toUtf8());
    if (!doc || !doc->isObject())
        return {};
    QMap<qint64, ScaleFactor> scales;
    for (const json::Member &member : doc->members()) {
        const std::optional<qint64> id = json::parseDecimal(member.key);
        const std::optional<ScaleFactor> factor =
            member.value.isNumber() ? ScaleFactor::fromValue(member.value.toDouble())
                                    : std::nullopt;
        // A repeated id counts with its last value, as a JSON reader keeps it.
        if (id)
            scales.remove(*id);
        // With the earlier entry already removed, a last value of 1 or an invalid one leaves the
        // recipe without a factor: {"4":2,"4":1} gives an empty map.
        if (id && factor && !factor->isOne())
            scales.insert(*id, *factor);
    }
    return scales;
}

bool UserDataRepository::setRecipeScales(const QMap<qint64, ScaleFactor> &scales) {
    QByteArray out = "{";
    for (auto it = scales.cbegin(); it != scales.cend(); ++it) {
        if (it->isOne())
            continue;
        // Looks at the text, not the iterator, because entries may have been skipped: with recipe
        // 3 at 1 and recipe 5 at 2, out is still "{" when 5 is reached, so no stray comma is
        // written.
        if (out.size() > 1)
            out += ',';
        // The key is quoted, as JSON requires, but the factor is not: getRecipeScales() ignores a
        // value that is not a number.
        out += '"' + QByteArray::number(it.key()) + "\":" + it->decimal().toLatin1();
    }
    out += '}';
    return write(recipeScalesKey, ini::encodeText(utf8::decode(out)));
}

ThemeMode UserDataRepository::getThemeMode() const {
    // An absent or undecodable value becomes an empty name, which is looked up like any other
    // unknown one.
    return themeModeFromName(text(themeModeKey).value_or(QString()));
}

bool UserDataRepository::setThemeMode(ThemeMode mode) {
    return write(themeModeKey, ini::encodeText(themeModeName(mode)));
}
