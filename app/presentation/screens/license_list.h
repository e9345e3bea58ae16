#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlregistration.h>

// The open-source components the program ships or links, with their licence texts, as listed
// in the asset "assets/licenses/components.json": objects with "name", "license" (an SPDX
// expression), an optional "note" and "files", licence texts beside the list. The texts are
// read when a row first asks for them.
class LicenseList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LicenseList)
    // False when the list could not be read; the rows are then empty.
    Q_PROPERTY(bool valid READ valid CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, LicenseRole, NoteRole, TextRole };
    Q_ENUM(Role)

    struct Component {
        QString name;
        QString license;
        QString note;
        QStringList files;
    };

    // Reads the list at `listPath` (a resource path by default).
    explicit LicenseList(QObject *parent = nullptr);
    explicit LicenseList(const QString &listPath, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool valid() const { return m_valid; }
    [[nodiscard]] const QList<Component> &components() const { return m_components; }
    // The texts of the component's files, one after the other; a file that cannot be read
    // leaves a line saying so.
    Q_INVOKABLE [[nodiscard]] QString text(int row) const;

private:
    QString m_folder;
    QList<Component> m_components;
    bool m_valid = false;
};
