#include "user_data_repository.h"

#include "domain/json_value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <stdexcept>

namespace {

const QString favoritesKey = QStringLiteral("favorites");
const QString shoppingListKey = QStringLiteral("shopping_list");
const QString notesKey = QStringLiteral("notes");
const QString themeModeKey = QStringLiteral("theme_mode");

QString statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("cannot be read or written");
    case QSettings::FormatError:
        return QStringLiteral("is not a valid settings file");
    case QSettings::NoError:
        break;
    }
    return QString();
}

} // namespace

UserDataRepository::UserDataRepository() = default;

UserDataRepository::UserDataRepository(QString filePath) : m_path(std::move(filePath)) {}

// Destroying the QSettings saves what is still pending.
UserDataRepository::~UserDataRepository() = default;

UserDataRepository::InitResult UserDataRepository::init() {
    if (m_settings)
        return {};
    auto settings =
        m_path.isEmpty()
            ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                          QStringLiteral("Quillfern"), QStringLiteral("Brothwell"))
            : std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    // Only our own file: no organisation-wide or system-wide values mixed in.
    settings->setFallbacksEnabled(false);
    const QString path = settings->fileName();
    auto failure = [&](const QString &why) {
        return InitResult{false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
    };

    // Nothing has been written yet, so giving up here leaves the file as it was.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failure(QStringLiteral("is not a file"));
    if (settings->status() != QSettings::NoError)
        return failure(statusText(settings->status()));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (info.exists()) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            return failure(QStringLiteral("cannot be read (%1)").arg(probe.errorString()));
        // Notes are private: a file that others may read (an older copy, a restored backup)
        // is made private again, and every later save keeps that.
        const auto othersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        if ((probe.permissions() & othersBits) && !probe.setPermissions(ownerOnly))
            return failure(QStringLiteral("cannot be made private (%1)").arg(probe.errorString()));
    } else {
        // Create the file private to its owner before the first save: the save replaces the
        // file through a temporary file that takes over the permissions of the existing one.
        if (!QDir().mkpath(info.absolutePath()))
            return failure(QStringLiteral("its folder cannot be created"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
            if (!QFileInfo::exists(path))
                return failure(QStringLiteral("cannot be created (%1)").arg(file.errorString()));
        } else {
            file.close();
            file.setPermissions(ownerOnly); // whatever the umask
        }
    }
    m_settings = std::move(settings);
    return {};
}

QString UserDataRepository::fileName() const {
    return m_settings ? m_settings->fileName() : QString();
}

QSettings &UserDataRepository::p() const {
    if (!m_settings)
        throw std::logic_error("UserDataRepository.init() was not called");
    return *m_settings;
}

bool UserDataRepository::write(const QString &key, const QVariant &value) {
    QSettings &settings = p();
    settings.setValue(key, value);
    return settings.status() == QSettings::NoError;
}

std::optional<QString> UserDataRepository::text(const QString &key) const {
    const QVariant v = p().value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

QList<qint64> UserDataRepository::getFavorites() const {
    const QVariant v = p().value(favoritesKey);
    // One element reads back from the INI file as a plain text.
    QStringList elements;
    if (v.typeId() == QMetaType::QStringList)
        elements = v.toStringList();
    else if (v.typeId() == QMetaType::QString)
        elements = QStringList{v.toString()};
    QList<qint64> ids;
    for (const QString &element : std::as_const(elements)) {
        const std::optional<qint64> id = json::parseDecimal(element);
        if (id && !ids.contains(*id))
            ids.append(*id);
    }
    return ids;
}

bool UserDataRepository::setFavorites(const QList<qint64> &ids) {
    QStringList elements;
    elements.reserve(ids.size());
    for (qint64 id : ids)
        elements.append(QString::number(id));
    return write(favoritesKey, elements);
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
        if (!item)
            return {};
        items.append(std::move(*item));
    }
    return items;
}

bool UserDataRepository::setShoppingList(const QList<ShoppingItem> &items) {
    QByteArray out = "[";
    for (const ShoppingItem &item : items) {
        if (out.size() > 1)
            out += ',';
        item.appendJson(out);
    }
    out += ']';
    return write(shoppingListKey, QString::fromUtf8(out));
}

NoteMap UserDataRepository::getNotes() const {
    const std::optional<QString> stored = text(notesKey);
    if (!stored)
        return {};
    const std::optional<json::Value> doc = json::parse(stored->toUtf8());
    if (!doc || !doc->isObject())
        return {};
    NoteMap notes;
    for (const json::Member &member : doc->members()) {
        const std::optional<qint64> id = json::parseDecimal(member.key);
        if (!id)
            continue;
        if (!member.value.isString())
            return {};
        notes.insert(*id, member.value.toString());
    }
    return notes;
}

bool UserDataRepository::setNotes(const NoteMap &notes) {
    return write(notesKey, QString::fromUtf8(notes.toJson()));
}

ThemeMode UserDataRepository::getThemeMode() const {
    return themeModeFromName(text(themeModeKey).value_or(QString()));
}

bool UserDataRepository::setThemeMode(ThemeMode mode) {
    return write(themeModeKey, themeModeName(mode));
}
