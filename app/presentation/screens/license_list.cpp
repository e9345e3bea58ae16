/*
 * Parses the component list once, in the constructor, and serves it to views as a flat, read-only
 * model. The rows never change afterwards, so no model signals are needed. Licence texts are not
 * kept: data() with TextRole goes through text(), which opens the files again on each call, in the
 * folder that holds the list.
 */
#include "license_list.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

LicenseList::LicenseList(QObject *parent)
    : LicenseList(QStringLiteral(":/assets/licenses/components.json"), parent) {}

// Each early return leaves m_valid false and the model without rows.
LicenseList::LicenseList(const QString &listPath, QObject *parent)
    : QAbstractListModel(parent), m_folder(QFileInfo(listPath).path()) {
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Malformed JSON yields a null document, which is no array either, so this one check covers
    // both cases.
    if (!doc.isArray())
        return;
    for (const QJsonValue &entry : doc.array()) {
        // An entry that is not an object converts to an empty one; its name is then empty and the
        // check below drops it.
        const QJsonObject object = entry.toObject();
        Component c{object.value(u"name").toString(),
                    object.value(u"license").toString(),
                    object.value(u"note").toString(),
                    {}};
        for (const QJsonValue &f : object.value(u"files").toArray())
            c.files.append(f.toString());
        if (!c.name.isEmpty())
            m_components.append(std::move(c));
    }
    // An empty array still counts as a valid list, one with no rows.
    m_valid = true;
}

int LicenseList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_components.size());
}

QVariant LicenseList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_components.size())
        return {};
    const Component &c = m_components.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case LicenseRole:
        return c.license;
    case NoteRole:
        return c.note;
    case TextRole:
        return text(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> LicenseList::roleNames() const {
    return {{NameRole, "name"}, {LicenseRole, "license"}, {NoteRole, "note"}, {TextRole, "text"}};
}

QString LicenseList::text(int row) const {
    if (row < 0 || row >= m_components.size())
        return {};
    QStringList parts;
    for (const QString &name : m_components.at(row).files) {
        // Only names inside the licence folder.
        if (name.contains(QStringLiteral("..")) || name.startsWith(u'/'))
            continue;
        // Names skipped above leave no trace in the result, whereas a listed file that fails to
        // open leaves a placeholder line.
        QFile file(m_folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            parts.append(QString::fromUtf8(file.readAll()).trimmed());
        else
            parts.append(QStringLiteral("(%1 is missing from this build.)").arg(name));
    }
    return parts.join(QStringLiteral("\n\n――――――――――――――――――――\n\n"));
}
