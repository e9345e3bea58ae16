#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

#include <memory>
#include <optional>

class Catalog;
class CatalogProvider;

// Rules of the sauces screen.
namespace saucegrid {

inline constexpr double kInsetLeft = 16;
inline constexpr double kInsetRight = 16;
inline constexpr double kInsetBottom = 24;
// Between columns and between rows.
inline constexpr double kGap = 8;
// The widest tile (520) plus one gap: every further 528 pixels of width open a column.
inline constexpr double kColumnStep = 528;
inline constexpr double kTileHeight = 96;
inline constexpr int kMaxColumns = 1000;

// Columns for the width W inside the insets: W / 528 rounded up, at least 1.
[[nodiscard]] int columns(double innerWidth) noexcept;
// (W - 8 * (columns - 1)) / columns, never negative.
[[nodiscard]] double tileWidth(double innerWidth) noexcept;

} // namespace saucegrid

// Every distinct sauce type of the catalog once, ascending by UTF-16 code units (capitals
// before small letters).
[[nodiscard]] QStringList sauceTypes(const Catalog &catalog);
// Positions in catalog.sauces() of the sauces of `type` (all of them for none), in order.
[[nodiscard]] QList<qsizetype> saucesOfType(const Catalog &catalog,
                                            const std::optional<QString> &type);

// The sauce tiles a screen shows. The id is text, so that 64-bit ids reach routes intact.
class SauceTilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the sauces screen's state")
    Q_DISABLE_COPY_MOVE(SauceTilesModel)

public:
    enum Role {
        SauceIdRole = Qt::UserRole + 1,
        NameRole,
        TypeRole,
        // "{type} · Used in {n} bowls"
        SubtitleRole,
        // The first bowl's thumbnail, "" when no bowl uses the sauce.
        ThumbAssetRole,
        AltRole,
    };
    Q_ENUM(Role)

    explicit SauceTilesModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void reset(std::shared_ptr<const Catalog> catalog, QList<qsizetype> rows);

private:
    struct Tile {
        QString id;
        QString name;
        QString type;
        QString subtitle;
        QString thumbAsset;
        QString alt;
    };
    QList<Tile> m_tiles;
};

// The sauces screen's type choice and the tiles it leaves.
class SaucesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(SaucesScreenState)
    Q_MOC_INCLUDE("application/catalog_provider.h")

    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QStringList types READ types NOTIFY typesChanged)
    // "" while no type is selected ("All").
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
    Q_PROPERTY(SauceTilesModel *tiles READ tiles CONSTANT)

public:
    explicit SaucesScreenState(QObject *parent = nullptr);
    ~SaucesScreenState() override;

    [[nodiscard]] CatalogProvider *provider() const { return m_provider; }
    void setProvider(CatalogProvider *provider);
    void setCatalog(std::shared_ptr<const Catalog> catalog);

    [[nodiscard]] QStringList types() const { return m_types; }
    [[nodiscard]] QString type() const { return m_type; }
    [[nodiscard]] SauceTilesModel *tiles() const { return m_tiles; }

    // A chip: selects `type`, or goes back to all types when it is the selected one; ""
    // ("All") selects all types.
    Q_INVOKABLE void chooseType(const QString &type);

    // The grid's column maths for QML.
    Q_INVOKABLE [[nodiscard]] static int columns(double innerWidth);
    Q_INVOKABLE [[nodiscard]] static double tileWidth(double innerWidth);

signals:
    void providerChanged();
    void typesChanged();
    void typeChanged();

private:
    void refresh();

    QPointer<CatalogProvider> m_provider;
    std::shared_ptr<const Catalog> m_catalog;
    QStringList m_types;
    QString m_type;
    SauceTilesModel *m_tiles;
};
