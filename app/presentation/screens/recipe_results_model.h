#pragma once

#include <QAbstractListModel>
#include <QList>
#include <qqmlregistration.h>

#include <memory>

class Catalog;

// The recipes a screen shows, as rows of one catalog in catalog order. Changing the rows
// reports exactly the removed and inserted runs, so a view keeps the delegates of rows that
// stay; only a new catalog resets the model.
class RecipeResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen state")
    Q_DISABLE_COPY_MOVE(RecipeResultsModel)

public:
    enum Role {
        RecipeIdRole = Qt::UserRole + 1,
        NameRole,
        CategoryRole,
        ProteinRole,
        MetaRole,
        SauceIdRole,
        ThumbAssetRole,
        ImageAssetRole,
        AltRole,
        HasAlcoholRole,
    };
    Q_ENUM(Role)

    explicit RecipeResultsModel(QObject *parent = nullptr);
    ~RecipeResultsModel() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::shared_ptr<const Catalog> &catalog() const { return m_catalog; }
    // Positions in catalog()->recipes() of the rows, ascending.
    [[nodiscard]] const QList<qsizetype> &catalogRows() const { return m_rows; }

    // A new catalog and its rows: one model reset.
    void reset(std::shared_ptr<const Catalog> catalog, QList<qsizetype> rows);
    // New rows of the same catalog (ascending positions): removes and inserts only what
    // differs, in runs, front to back.
    void update(const QList<qsizetype> &rows);

private:
    [[nodiscard]] bool hasAlcohol(qsizetype catalogRow) const;

    std::shared_ptr<const Catalog> m_catalog;
    QList<qsizetype> m_rows;
    // Per catalog row: -1 not yet known, else 0/1. The alcohol rule runs once per recipe.
    mutable QList<qint8> m_alcohol;
};
