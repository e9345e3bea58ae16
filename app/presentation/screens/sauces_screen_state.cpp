/*
 * Turns a catalog into the tiles of the sauces screen. A new catalog or a chip press ends in
 * refresh(), which picks the matching positions in the catalog and hands them to the tile model;
 * the model copies what the tiles show, so reading a row needs no catalog. The list of types
 * follows the catalog alone, not the choice. The column maths stands apart and depends on nothing
 * but the width passed in.
 */
#include "sauces_screen_state.h"

#include "application/catalog_provider.h"
#include "catalog_follow.h"
#include "core/strings.h"
#include "domain/catalog.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace saucegrid {

namespace {

// Infinite, NaN, zero and negative widths all count as 0, for which the maths below gives one
// column of width 0.
double usableWidth(double width) noexcept {
    return std::isfinite(width) && width > 0 ? width : 0.0;
}

} // namespace

int columns(double innerWidth) noexcept {
    const double wanted = std::ceil(usableWidth(innerWidth) / kColumnStep);
    // The cap is tested while the value is still a double, because converting one beyond int's
    // range is undefined. Width 0 gives ceil(0) = 0, which max() lifts to 1.
    return wanted >= kMaxColumns ? kMaxColumns : std::max(1, int(wanted));
}

double tileWidth(double innerWidth) noexcept {
    const int n = columns(innerWidth);
    // Width 1000: 1000 / 528 is about 1.89, so two columns, and (1000 - 8) / 2 = 496 for each
    // tile.
    return std::max(0.0, (usableWidth(innerWidth) - kGap * (n - 1)) / n);
}

} // namespace saucegrid

QStringList sauceTypes(const Catalog &catalog) {
    QSet<QString> seen;
    QStringList types;
    for (const Sauce &sauce : catalog.sauces()) {
        if (!seen.contains(sauce.type)) {
            seen.insert(sauce.type);
            types.append(sauce.type);
        }
    }
    std::sort(types.begin(), types.end()); // QString's operator< compares code units
    return types;
}

QList<qsizetype> saucesOfType(const Catalog &catalog, const std::optional<QString> &type) {
    QList<qsizetype> rows;
    const QList<Sauce> &sauces = catalog.sauces();
    for (qsizetype i = 0; i < sauces.size(); ++i) {
        if (!type || sauces.at(i).type == *type)
            rows.append(i);
    }
    return rows;
}

// --- SauceTilesModel ------------------------------------------------------------------------

SauceTilesModel::SauceTilesModel(QObject *parent) : QAbstractListModel(parent) {}

int SauceTilesModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant SauceTilesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const Tile &tile = m_tiles.at(index.row());
    switch (role) {
    case SauceIdRole:
        return tile.id;
    case Qt::DisplayRole:
    case NameRole:
        return tile.name;
    case TypeRole:
        return tile.type;
    case SubtitleRole:
        return tile.subtitle;
    case ThumbAssetRole:
        return tile.thumbAsset;
    case AltRole:
        return tile.alt;
    default:
        return {};
    }
}

QHash<int, QByteArray> SauceTilesModel::roleNames() const {
    return {{SauceIdRole, "sauceId"},
            {NameRole, "name"},
            {TypeRole, "type"},
            {SubtitleRole, "subtitle"},
            {ThumbAssetRole, "thumbAsset"},
            {AltRole, "alt"}};
}

// `rows` must be positions in this catalog's sauces(); a null catalog leaves the model empty
// whatever `rows` holds. Everything is replaced, so views rebuild their tiles even where a sauce
// stays.
void SauceTilesModel::reset(std::shared_ptr<const Catalog> catalog, QList<qsizetype> rows) {
    beginResetModel();
    m_tiles.clear();
    if (catalog) {
        for (const qsizetype row : rows) {
            const Sauce &sauce = catalog->sauces().at(row);
            const QList<Recipe> bowls = catalog->recipesForSauce(sauce.id);
            // The count stays on the line of its word ("1 bowl") in a narrow tile.
            QString usedIn = S::sauceUsedIn(bowls.size());
            usedIn[usedIn.lastIndexOf(QLatin1Char(' '))] = QChar(0x00A0);
            Tile tile{QString::number(sauce.id),
                      sauce.name,
                      sauce.type,
                      sauce.type + QStringLiteral(" \u00B7 ") + usedIn,
                      QString(),
                      QString()};
            if (!bowls.isEmpty()) {
                tile.thumbAsset = bowls.first().thumbAsset();
                tile.alt = bowls.first().alt;
            }
            m_tiles.append(std::move(tile));
        }
    }
    endResetModel();
}

// --- SaucesScreenState ----------------------------------------------------------------------

SaucesScreenState::SaucesScreenState(QObject *parent)
    : QObject(parent), m_tiles(new SauceTilesModel(this)) {}

SaucesScreenState::~SaucesScreenState() = default;

void SaucesScreenState::setProvider(CatalogProvider *provider) {
    if (followCatalog(m_provider, provider, this, &SaucesScreenState::setCatalog))
        emit providerChanged();
}

void SaucesScreenState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    if (catalog == m_catalog)
        return;
    m_catalog = std::move(catalog);
    const QStringList types = m_catalog ? sauceTypes(*m_catalog) : QStringList();
    // Another catalog may have the same types, and then only the tiles are rebuilt. Otherwise
    // typesChanged() goes out while the tiles are still the old ones.
    if (types != m_types) {
        m_types = types;
        emit typesChanged();
    }
    refresh();
}

void SaucesScreenState::chooseType(const QString &type) {
    // Choosing "A" twice goes from "" to "A" and back to "". Choosing "" while nothing is selected
    // stays "" and stops at the next check.
    const QString next = type == m_type ? QString() : type;
    if (next == m_type)
        return;
    m_type = next;
    emit typeChanged();
    refresh();
}

void SaucesScreenState::refresh() {
    // No selection has to become nullopt: an empty string would match only sauces whose type is
    // empty.
    const std::optional<QString> type =
        m_type.isEmpty() ? std::nullopt : std::optional<QString>(m_type);
    m_tiles->reset(m_catalog, m_catalog ? saucesOfType(*m_catalog, type) : QList<qsizetype>());
}

int SaucesScreenState::columns(double innerWidth) {
    // The qualifier is needed: without it the name finds this member, which would call itself
    // without end.
    return saucegrid::columns(innerWidth);
}

double SaucesScreenState::tileWidth(double innerWidth) {
    return saucegrid::tileWidth(innerWidth);
}
