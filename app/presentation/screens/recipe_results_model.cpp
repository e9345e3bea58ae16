/*
 * Serves recipes to Qt views as positions in a shared catalog: m_rows holds only indexes, and
 * data() reads the recipe behind one when a view asks for a role. reset() takes a catalog with its
 * rows, and update() then merges a new row list into the current one under that same catalog. Both
 * wrap their changes in the begin and end calls of QAbstractListModel, so views stay in step with
 * m_rows.
 */
#include "recipe_results_model.h"

#include "domain/catalog.h"
#include "presentation/elements/actions.h"

#include <algorithm>

RecipeResultsModel::RecipeResultsModel(QObject *parent) : QAbstractListModel(parent) {}

RecipeResultsModel::~RecipeResultsModel() = default;

int RecipeResultsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecipeResultsModel::data(const QModelIndex &index, int role) const {
    if (!m_catalog ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype catalogRow = m_rows[index.row()];
    // A position outside the catalog yields an empty value, which also keeps hasAlcohol() below
    // from indexing past m_alcohol.
    if (catalogRow < 0 || catalogRow >= m_catalog->recipes().size())
        return {};
    const Recipe &recipe = m_catalog->recipes()[catalogRow];
    switch (role) {
    case RecipeIdRole:
        // As text: a JavaScript number holds integers exactly only up to 2^53.
        return QString::number(recipe.id);
    case Qt::DisplayRole:
    case NameRole:
        return recipe.name;
    case CategoryRole:
        return recipe.category;
    case ProteinRole:
        return recipe.protein;
    case MetaRole:
        return recipeMeta(recipe);
    case SauceIdRole:
        return recipe.sauceId;
    case ThumbAssetRole:
        return recipe.thumbAsset();
    case ImageAssetRole:
        return recipe.imageAsset();
    case AltRole:
        return recipe.alt;
    case HasAlcoholRole:
        return hasAlcohol(catalogRow);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecipeResultsModel::roleNames() const {
    return {
        {NameRole, "name"},
        {RecipeIdRole, "recipeId"},
        {CategoryRole, "category"},
        {ProteinRole, "protein"},
        {MetaRole, "meta"},
        {SauceIdRole, "sauceId"},
        {ThumbAssetRole, "thumbAsset"},
        {ImageAssetRole, "imageAsset"},
        {AltRole, "alt"},
        {HasAlcoholRole, "hasAlcohol"},
    };
}

bool RecipeResultsModel::hasAlcohol(qsizetype catalogRow) const {
    // A reference into the mutable cache, so the answer is stored from this const method.
    // catalogRow must lie within the catalog, because reset() gives m_alcohol one entry per
    // recipe.
    qint8 &known = m_alcohol[catalogRow];
    if (known < 0)
        known = m_catalog->alcoholForRecipe(m_catalog->recipes()[catalogRow]).isEmpty() ? 0 : 1;
    return known == 1;
}

void RecipeResultsModel::reset(std::shared_ptr<const Catalog> catalog, QList<qsizetype> rows) {
    beginResetModel();
    m_catalog = std::move(catalog);
    m_rows = std::move(rows);
    // Reads m_catalog, as the parameter has been moved from. Filling with -1 also drops the
    // answers that belonged to the previous catalog.
    m_alcohol.fill(-1, m_catalog ? m_catalog->recipes().size() : 0);
    if (!m_catalog)
        m_rows.clear();
    endResetModel();
}

void RecipeResultsModel::update(const QList<qsizetype> &next) {
    // m_rows[0, i) equals next[0, j) after every step; both lists follow catalog order, so a
    // merge finds the rows that stay and everything else is a removed or an inserted run.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < m_rows.size() || j < next.size()) {
        const bool iLeft = i < m_rows.size();
        const bool jLeft = j < next.size();
        // Rows {1, 3, 5} becoming {3, 4, 5}: 1 < 3 removes row 0, the 3s match, 4 < 5 inserts at
        // row 1, and the 5s match. Once `next` is used up, the remaining rows go as one run.
        if (iLeft && (!jLeft || m_rows[i] < next[j])) {
            qsizetype end = i + 1;
            while (end < m_rows.size() && (!jLeft || m_rows[end] < next[j]))
                ++end;
            // The last row is inclusive, and the call must come before m_rows changes. i stays
            // put, since the following rows move up to it.
            beginRemoveRows({}, int(i), int(end - 1));
            m_rows.remove(i, end - i);
            endRemoveRows();
        } else if (jLeft && (!iLeft || next[j] < m_rows[i])) {
            qsizetype end = j + 1;
            while (end < next.size() && (!iLeft || next[end] < m_rows[i]))
                ++end;
            const qsizetype count = end - j;
            beginInsertRows({}, int(i), int(i + count - 1));
            // Opens the gap in one step, so the tail shifts once per run. The zeros are
            // overwritten before endInsertRows() lets views read the rows.
            m_rows.insert(i, count, 0);
            std::copy(next.cbegin() + j, next.cbegin() + end, m_rows.begin() + i);
            endInsertRows();
            i += count;
            j = end;
        } else {
            ++i;
            ++j;
        }
    }
}
