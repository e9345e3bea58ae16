/*
 * Turns a recipe id and a catalog into the values a recipe screen binds to. A change of either
 * runs refresh(), which looks up the recipe, its sauce and its alcohol words, and most getters
 * then derive their result from those pointers on each call. The amount factor and the favourite
 * flag belong to two controllers: this object keeps a copy of each, refreshed by the controllers'
 * valueChanged signals, and its own writes go to the controllers first. Without a recipe the
 * getters return empty values.
 */
#include "recipe_detail_state.h"

#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "application/recipe_scales_controller.h"
#include "catalog_follow.h"
#include "core/amount_scaling.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "core/strings.h"
#include "domain/catalog.h"
#include "ingredient_rows.h"
#include "presentation/elements/focus_scroller.h"

#include <QQuickItem>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

RecipeDetailState::RecipeDetailState(QObject *parent) : QObject(parent) {}

RecipeDetailState::~RecipeDetailState() = default;

CatalogProvider *RecipeDetailState::provider() const {
    return m_provider;
}

void RecipeDetailState::setProvider(CatalogProvider *provider) {
    if (followCatalog(m_provider, provider, this, &RecipeDetailState::setCatalog))
        emit providerChanged();
}

void RecipeDetailState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    // Replacing the catalog may free the one m_recipe and m_sauce point into, so refresh() has to
    // follow at once and look both up again.
    m_catalog = std::move(catalog);
    refresh();
}

void RecipeDetailState::setFavorites(FavoritesController *favorites) {
    m_favorites = favorites;
    // Disconnecting also clears the handle, and updateFavorite() connects to the new controller
    // only when the handle is empty. Without this line the heart would go on following the old
    // controller.
    disconnect(m_favoritesConnection);
    updateFavorite();
}

void RecipeDetailState::setMessages(MessageHost *messages) {
    m_messages = messages;
}

void RecipeDetailState::setRecipeScales(RecipeScalesController *scales) {
    m_scales = scales;
    disconnect(m_scalesConnection);
    followScales();
}

RecipeScalesController *RecipeDetailState::recipeScales() const {
    if (m_scales)
        return m_scales;
    AppContainer *container = AppContainer::instance();
    return container ? container->recipeScalesProvider() : nullptr;
}

// Takes the remembered factor of the recipe shown, and follows later changes of it.
void RecipeDetailState::followScales() {
    RecipeScalesController *scales = recipeScales();
    // This method is also the slot, so it runs again on every change; testing the handle keeps it
    // at a single connection.
    if (scales && !m_scalesConnection)
        m_scalesConnection = connect(scales, &RecipeScalesController::valueChanged, this,
                                     &RecipeDetailState::followScales);
    const ScaleFactor scale = scales && m_recipe ? scales->factor(m_recipe->id) : ScaleFactor();
    // The signal may concern another recipe's factor; stopping here spares the ingredient bindings
    // a needless update.
    if (scale == m_scale)
        return;
    m_scale = scale;
    emit ingredientsChanged();
}

ScaleFactor RecipeDetailState::scale() const {
    return m_scale;
}

void RecipeDetailState::setScaleHalves(int halves) {
    const std::optional<ScaleFactor> scale = ScaleFactor::fromHalves(halves);
    RecipeScalesController *scales = recipeScales();
    if (!scale || !m_recipe || !scales)
        return;
    // m_scale is not touched here. The new factor comes back through valueChanged and
    // followScales(), so the controller stays the one source of it.
    scales->setFactor(m_recipe->id, *scale);
}

QVariantList RecipeDetailState::scaleChoices() {
    QVariantList choices;
    for (const ScaleFactor f : ScaleFactor::all())
        choices.append(QVariantMap{{QStringLiteral("halves"), f.halves()},
                                   {QStringLiteral("label"), f.label()},
                                   {QStringLiteral("name"), S::amountsControl(f)}});
    return choices;
}

QString RecipeDetailState::scaleName() const {
    return S::amountsControl(m_scale);
}

QString RecipeDetailState::scaleNote() const {
    return m_scale.isOne() ? QString() : S::amountsNote(m_scale);
}

void RecipeDetailState::setRecipeId(const QString &id) {
    if (id == m_recipeIdText)
        return;
    m_recipeIdText = id;
    m_recipeId = Router::parseId(id);
    emit recipeIdChanged();
    refresh();
}

void RecipeDetailState::refresh() {
    // The raw pointers stay valid because m_catalog shares ownership of the catalog. All three
    // lookups finish before the first signal, since bound getters run during the emit and would
    // otherwise pair the new recipe with the old sauce.
    m_recipe = m_catalog ? m_catalog->recipe(m_recipeId) : nullptr;
    m_sauce = m_recipe ? m_catalog->sauce(m_recipe->sauceId) : nullptr;
    m_alcoholWords = m_recipe ? m_catalog->alcoholForRecipe(*m_recipe) : QStringList();
    emit recipeChanged();
    emit ingredientsChanged();
    // Needs the new m_recipe, whose id selects the factor. When that factor differs from the
    // previous recipe's, ingredientsChanged goes out a second time and the amounts are computed
    // again.
    followScales();
    updateFavorite();
}

QString RecipeDetailState::name() const {
    return m_recipe ? m_recipe->name : QString();
}

QString RecipeDetailState::category() const {
    return m_recipe ? m_recipe->category : QString();
}

QString RecipeDetailState::protein() const {
    return m_recipe ? m_recipe->protein : QString();
}

QString RecipeDetailState::alt() const {
    if (!m_recipe)
        return {};
    return m_recipe->alt.isEmpty() ? m_recipe->name : m_recipe->alt;
}

QString RecipeDetailState::imageAsset() const {
    return m_recipe ? m_recipe->imageAsset() : QString();
}

QStringList RecipeDetailState::ingredients() const {
    return m_recipe ? scaleIngredients(m_recipe->ingredients, m_scale) : QStringList();
}

QVariantList RecipeDetailState::ingredientRows() const {
    // The leading :: is needed: the plain name would find this member, which hides the free
    // function and takes no arguments.
    return m_recipe ? ::ingredientRows(scaleIngredientLines(m_recipe->ingredients, m_scale))
                    : QVariantList();
}

QVariantList RecipeDetailState::steps() const {
    QVariantList steps;
    if (!m_recipe)
        return steps;
    steps.reserve(m_recipe->instructions.size());
    int number = 0;
    for (const QString &text : m_recipe->instructions) {
        // Both timer keys are filled in advance so that each step has the same keys, with 0
        // seconds standing for no timer.
        QVariantMap step{{QStringLiteral("number"), ++number},
                         {QStringLiteral("text"), text},
                         {QStringLiteral("timerSeconds"), 0},
                         {QStringLiteral("timerLabel"), QString()}};
        if (const auto time = findStepTime(text)) {
            // The cast gives the variant a fixed integer type, whatever type the duration counts
            // in.
            step.insert(QStringLiteral("timerSeconds"), qint64(time->duration.count()));
            step.insert(QStringLiteral("timerLabel"), time->label);
        }
        steps.append(step);
    }
    return steps;
}

QString RecipeDetailState::tip() const {
    return m_recipe ? m_recipe->tip : QString();
}

QStringList RecipeDetailState::shoppingLines() const {
    return m_recipe ? shoppingLinesFor(*m_recipe, m_sauce, m_scale) : QStringList();
}

QString RecipeDetailState::sauceName() const {
    return m_sauce ? m_sauce->name : QString();
}

QString RecipeDetailState::sauceLocation() const {
    return m_sauce ? QStringLiteral("/sauce/%1").arg(m_sauce->id) : QString();
}

QString RecipeDetailState::cookLocation() const {
    return m_recipe ? QStringLiteral("/recipe/%1/cook").arg(m_recipe->id) : QString();
}

FavoritesController *RecipeDetailState::favorites() const {
    if (m_favorites)
        return m_favorites;
    AppContainer *container = AppContainer::instance();
    return container ? container->favoritesProvider() : nullptr;
}

MessageHost *RecipeDetailState::messages() const {
    return m_messages ? m_messages.data() : MessageHost::instance();
}

void RecipeDetailState::updateFavorite() {
    FavoritesController *favorites = this->favorites();
    if (favorites && !m_favoritesConnection)
        m_favoritesConnection = connect(favorites, &FavoritesController::valueChanged, this,
                                        &RecipeDetailState::updateFavorite);
    // Only a change of this recipe's membership wakes the heart.
    const bool favorite = m_recipe && favorites && favorites->contains(m_recipe->id);
    // The controller signals changes to other recipes too, and those end here without a signal.
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    emit favoriteChanged();
}

void RecipeDetailState::toggleFavorite() {
    FavoritesController *favorites = this->favorites();
    if (!m_recipe || !favorites)
        return;
    // The return value only chooses the message; m_favorite itself is updated by updateFavorite()
    // when the controller signals the change.
    const bool added = favorites->toggle(m_recipe->id);
    if (MessageHost *messages = this->messages())
        messages->show(added ? QStringLiteral("Saved to favorites")
                             : QStringLiteral("Removed from favorites"));
}

bool RecipeDetailState::isWide(double width) {
    return width >= kWideFrom;
}

int RecipeDetailState::photoDecodeWidth(double width, double devicePixelRatio) {
    // At 1000 wide and a ratio of 1.5 the photo gets 500 logical pixels, so 750 physical ones. At
    // 800 wide and a ratio of 2 it gets 1600, which is cut to 1080.
    const double share = isWide(width) ? width / 2 : width;
    const double physical = std::round(devicePixelRatio * share); // halves away from zero
    // std::clamp would pass a NaN through, and converting NaN to int is undefined, so the lower
    // bound is returned instead. Infinities need no such check, as the clamp handles them.
    if (std::isnan(physical))
        return 200;
    return int(std::clamp(physical, 200.0, 1080.0));
}

double RecipeDetailState::revealContentY(QQuickItem *flickable, QQuickItem *item) {
    if (flickable == nullptr)
        return 0;
    const double contentY = flickable->property("contentY").toDouble();
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    // An item outside the content has no meaningful position in it, so the view stays where it is.
    if (item == nullptr || content == nullptr || !content->isAncestorOf(item))
        return contentY;
    constexpr double kMargin = 16;
    const double viewHeight = flickable->height();
    // Mapped into the content item, the edges are in the same coordinates as contentY and can be
    // compared with it directly.
    const double bottom = item->mapToItem(content, QPointF(0, item->height())).y();
    // Coming up to a section's first control shows its heading too.
    const double top = FocusScroller::revealTop(item, content, viewHeight - 2 * kMargin);
    // The furthest valid scroll position; it is 0 when the content is shorter than the view, which
    // also keeps the clamps' bounds in order.
    const double maxY = std::max(0.0, flickable->property("contentHeight").toDouble() - viewHeight);
    // Tested before the bottom edge, so an item that sticks out at both ends is aligned by its
    // top.
    if (top < contentY)
        return std::clamp(top - kMargin, 0.0, maxY);
    if (bottom > contentY + viewHeight)
        return std::clamp(std::min(bottom + kMargin - viewHeight, top - kMargin), 0.0, maxY);
    return contentY;
}
