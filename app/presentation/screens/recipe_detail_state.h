#pragma once

#include "domain/scale_factor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

#include <memory>

class Catalog;
class CatalogProvider;
class FavoritesController;
class MessageHost;
class QQuickItem;
class RecipeScalesController;
struct Recipe;
struct Sauce;

// The recipe detail screen's view of one bowl: the recipe looked up in the catalog, its master
// sauce, its alcohol words, its steps with their timers, whether it is a favourite, and the
// layout rules of the screen. Ids travel as decimal text so that no 64-bit id passes through a
// JavaScript number.
class RecipeDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RecipeDetailState)
    Q_MOC_INCLUDE("application/catalog_provider.h")

    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The route's id as text; anything that is not a decimal id names no recipe.
    Q_PROPERTY(QString recipeId READ recipeId WRITE setRecipeId NOTIFY recipeIdChanged)
    Q_PROPERTY(bool found READ found NOTIFY recipeChanged)
    Q_PROPERTY(QString name READ name NOTIFY recipeChanged)
    Q_PROPERTY(QString category READ category NOTIFY recipeChanged)
    Q_PROPERTY(QString protein READ protein NOTIFY recipeChanged)
    Q_PROPERTY(QString alt READ alt NOTIFY recipeChanged)
    Q_PROPERTY(QString imageAsset READ imageAsset NOTIFY recipeChanged)
    // The ingredient lines at the chosen factor.
    Q_PROPERTY(QStringList ingredients READ ingredients NOTIFY ingredientsChanged)
    // The same lines as IngredientList shows them: {text, rough, name, html} each, `rough` where
    // rounding moved an amount.
    Q_PROPERTY(QVariantList ingredientRows READ ingredientRows NOTIFY ingredientsChanged)
    // One map per instruction: number (from 1), text, and when the text names a time,
    // timerSeconds and timerLabel (else timerSeconds is 0).
    Q_PROPERTY(QVariantList steps READ steps NOTIFY recipeChanged)
    Q_PROPERTY(QString tip READ tip NOTIFY recipeChanged)
    Q_PROPERTY(QStringList alcoholWords READ alcoholWords NOTIFY recipeChanged)
    Q_PROPERTY(QStringList shoppingLines READ shoppingLines NOTIFY ingredientsChanged)
    // The factor the amounts are cooked at, in halves (1, 2, 3, 4, 6 or 8; 2 is the original
    // amounts), remembered per recipe. Writing any other number changes nothing.
    Q_PROPERTY(int scaleHalves READ scaleHalves WRITE setScaleHalves NOTIFY ingredientsChanged)
    // The choices of the amounts control: {halves, label} for ½, 1, 1½, 2, 3 and 4.
    Q_PROPERTY(QVariantList scaleChoices READ scaleChoices CONSTANT)
    // "Amounts: ×{factor}", the control's name for screen readers.
    Q_PROPERTY(QString scaleName READ scaleName NOTIFY ingredientsChanged)
    // The note under scaled ingredients; empty at the original amounts.
    Q_PROPERTY(QString scaleNote READ scaleNote NOTIFY ingredientsChanged)
    Q_PROPERTY(bool hasSauce READ hasSauce NOTIFY recipeChanged)
    Q_PROPERTY(QString sauceName READ sauceName NOTIFY recipeChanged)
    Q_PROPERTY(QString sauceLocation READ sauceLocation NOTIFY recipeChanged)
    Q_PROPERTY(QString cookLocation READ cookLocation NOTIFY recipeChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)

public:
    // Layout breakpoint and bounds of the screen, in logical pixels.
    static constexpr double kWideFrom = 900;
    static constexpr double kMaxContentWidth = 1200;

    explicit RecipeDetailState(QObject *parent = nullptr);
    ~RecipeDetailState() override;

    [[nodiscard]] CatalogProvider *provider() const;
    void setProvider(CatalogProvider *provider);
    // Shows `catalog` instead of the provider's (tests).
    void setCatalog(std::shared_ptr<const Catalog> catalog);
    // Collaborators; by default the application's instances.
    void setFavorites(FavoritesController *favorites);
    void setMessages(MessageHost *messages);
    void setRecipeScales(RecipeScalesController *scales);

    [[nodiscard]] QString recipeId() const { return m_recipeIdText; }
    void setRecipeId(const QString &id);

    [[nodiscard]] bool found() const { return m_recipe != nullptr; }
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString category() const;
    [[nodiscard]] QString protein() const;
    [[nodiscard]] QString alt() const;
    [[nodiscard]] QString imageAsset() const;
    [[nodiscard]] QStringList ingredients() const;
    [[nodiscard]] QVariantList ingredientRows() const;
    [[nodiscard]] QVariantList steps() const;
    [[nodiscard]] QString tip() const;
    [[nodiscard]] QStringList alcoholWords() const { return m_alcoholWords; }
    [[nodiscard]] QStringList shoppingLines() const;
    [[nodiscard]] ScaleFactor scale() const;
    [[nodiscard]] int scaleHalves() const { return scale().halves(); }
    void setScaleHalves(int halves);
    [[nodiscard]] static QVariantList scaleChoices();
    [[nodiscard]] QString scaleName() const;
    [[nodiscard]] QString scaleNote() const;
    [[nodiscard]] bool hasSauce() const { return m_sauce != nullptr; }
    [[nodiscard]] QString sauceName() const;
    [[nodiscard]] QString sauceLocation() const;
    [[nodiscard]] QString cookLocation() const;
    [[nodiscard]] bool favorite() const { return m_favorite; }

    // The app bar's heart: toggles the favourite and says so in a message that replaces the
    // one showing and goes away by itself.
    Q_INVOKABLE void toggleFavorite();

    // Whether a window `width` wide shows the two-column layout.
    Q_INVOKABLE [[nodiscard]] static bool isWide(double width);
    // The photo's decode width in physical pixels for a window `width` logical pixels wide:
    // the photo's share of the width (half when wide, all when narrow) times the device pixel
    // ratio, rounded half away from zero, kept within 200 to 1080.
    Q_INVOKABLE [[nodiscard]] static int photoDecodeWidth(double width, double devicePixelRatio);

    // The contentY at which `flickable` shows all of `item` (with a margin of 16), scrolling as
    // little as possible; its current contentY when the item is in view or not inside it.
    Q_INVOKABLE [[nodiscard]] static double revealContentY(QQuickItem *flickable, QQuickItem *item);

signals:
    void providerChanged();
    void recipeIdChanged();
    void recipeChanged();
    void ingredientsChanged();
    void favoriteChanged();

private:
    void refresh();
    void updateFavorite();
    [[nodiscard]] FavoritesController *favorites() const;
    [[nodiscard]] MessageHost *messages() const;
    [[nodiscard]] RecipeScalesController *recipeScales() const;
    void followScales();

    QPointer<CatalogProvider> m_provider;
    QPointer<FavoritesController> m_favorites;
    QPointer<MessageHost> m_messages;
    QPointer<RecipeScalesController> m_scales;
    QMetaObject::Connection m_scalesConnection;
    ScaleFactor m_scale;
    std::shared_ptr<const Catalog> m_catalog;
    QString m_recipeIdText;
    qint64 m_recipeId = -1;
    const Recipe *m_recipe = nullptr;
    const Sauce *m_sauce = nullptr;
    QStringList m_alcoholWords;
    bool m_favorite = false;
    QMetaObject::Connection m_favoritesConnection;
};
