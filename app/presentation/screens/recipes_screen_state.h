#pragma once

#include "filter_recipes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

#include <memory>
#include <optional>

class Catalog;
class CatalogProvider;
class RecipeResultsModel;

// The recipes screen's search text and filters, and the recipes they leave. Every change
// filters again and updates `results` row by row.
class RecipesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RecipesScreenState)
    Q_MOC_INCLUDE("application/catalog_provider.h")
    Q_MOC_INCLUDE("presentation/screens/recipe_results_model.h")

    // The catalog comes from here; tests may hand one over with setCatalog() instead.
    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY catalogChanged)
    // The search box's text without leading and trailing white space.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "" while no style is selected ("All styles").
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)
    // "" while no protein is selected ("Any protein").
    Q_PROPERTY(QString protein READ protein WRITE setProtein NOTIFY proteinChanged)
    Q_PROPERTY(QStringList styles READ styles CONSTANT)
    Q_PROPERTY(QStringList proteins READ proteins NOTIFY proteinsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersActiveChanged)
    Q_PROPERTY(RecipeResultsModel *results READ results CONSTANT)

public:
    explicit RecipesScreenState(QObject *parent = nullptr);
    ~RecipesScreenState() override;

    [[nodiscard]] CatalogProvider *provider() const;
    void setProvider(CatalogProvider *provider);

    [[nodiscard]] const std::shared_ptr<const Catalog> &catalog() const { return m_catalog; }
    // Follows `catalog` from now on (a null catalog shows nothing). Another catalog resets the
    // results; the search text and the filters stay.
    void setCatalog(std::shared_ptr<const Catalog> catalog);
    [[nodiscard]] bool hasCatalog() const { return m_catalog != nullptr; }

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &text);
    [[nodiscard]] QString style() const { return m_style; }
    void setStyle(const QString &style);
    [[nodiscard]] QString protein() const { return m_protein; }
    // The protein menu's choice: "" for "Any protein"; choosing the selected one keeps it.
    Q_INVOKABLE void setProtein(const QString &protein);

    // The five styles, in chip order.
    [[nodiscard]] static QStringList styles();
    [[nodiscard]] QStringList proteins() const { return m_proteins; }
    [[nodiscard]] int count() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool filtersActive() const;
    [[nodiscard]] RecipeResultsModel *results() const { return m_results; }

    // A style chip: selects `style`, or clears the style when it is the selected one. ""
    // ("All styles") clears it.
    Q_INVOKABLE void chooseStyle(const QString &style);
    // The search field's clear button: query "" and searchCleared().
    Q_INVOKABLE void clearSearch();
    // "Reset filters": query, style and protein all cleared, and searchCleared().
    Q_INVOKABLE void reset();

signals:
    void providerChanged();
    void catalogChanged();
    void queryChanged();
    void styleChanged();
    void proteinChanged();
    void proteinsChanged();
    void countChanged();
    void filtersActiveChanged();
    // The view empties its search field.
    void searchCleared();

private:
    void followProvider();
    // Filters again after a change of query, style or protein.
    void refilter();
    void setFilters(const QString &query, const QString &style, const QString &protein);
    [[nodiscard]] QList<qsizetype> matchAll() const;

    QPointer<CatalogProvider> m_provider;
    std::shared_ptr<const Catalog> m_catalog;
    RecipeSearchIndex m_index;
    QStringList m_proteins;
    QString m_query;
    QString m_style;
    QString m_protein;
    // The filter that produced the current rows, to tell when a change can only narrow them.
    QStringList m_appliedTerms;
    std::optional<QString> m_appliedStyle;
    std::optional<QString> m_appliedProtein;
    RecipeResultsModel *m_results;
};
