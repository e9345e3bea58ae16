#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What one recipe's photo shows, read from the recipe's own texts so that the picture and
// its "alt" description agree: broth colour from the style and sauce, noodles from the
// noodle line, toppings from the protein and the ingredient lines.

enum class Noodle { Ramen, Thin, ThickWavy, Udon, Soba, Vermicelli, FlatRice, Glass, Wide, Egg };

enum class Topping {
    Chashu,
    Mince,
    ChickenSliced,
    ChickenSeared,
    ChickenShredded,
    ChickenThigh,
    BeefSlices,
    BeefChunks,
    BeefShredded,
    Brisket,
    TofuCubes,
    TofuGlazed,
    TofuTriangles,
    Shrimp,
    Clams,
    Mussels,
    Squid,
    Wontons,
    EggHalves,
    RawEgg,
    Yolk,
    DuckSlices,
    Shiitake,
    OysterMushroom,
    SlicedMushroom,
    SearedMushrooms, // golden-brown seared slices
    MixedMushrooms,  // seared shiitake, oyster and king oyster pieces in one heap
    ShiitakeStrips,
    Enoki,
    Menma,
    BambooSlices,
    BokChoy,
    Spinach,
    Corn,
    Sprouts,
    Naruto,
    Kamaboko,
    WoodEar,
    RedGinger,
    Tomatoes,
    Burrata,
    CheeseToast,
    TofuPuffs,
    CrispyNest,
    LeekPieces,
    ShreddedLeek,
    LimeWedge,
    OrangeSegments,
    Greens,
    Peas,
    Zucchini,
    Cabbage,
    PickledOnion,
    Guanciale,
    MustardGreens,
    OnionRings,
    ButterPat,
    ScallionRelish,
    Onions
};

enum class Scatter {
    Scallion,
    Sesame,
    ChiliThreads,
    ChiliSlices,
    Shichimi,
    Cilantro,
    Basil,
    Mint,
    Dill,
    Parsley,
    Tarragon,
    Thyme,
    Chives,
    Pepper,
    Cheese,
    ShavedCheese,
    Peanuts,
    Tenkasu,
    CitrusPeel,
    OrangeZest,
    Sambal
};

enum class Surface { ChiliOil, CurryOil, BlackOil, HerbSwirl, CreamSwirl, EggRibbons };

struct Broth {
    QColor centre;
    QColor edge;
    QColor fat;
    double opacity = 0.5; // 0 clear as water, 1 opaque as cream
    bool glossy = false;  // a braise or brown butter: bright glints on a slick surface
};

struct BowlScene {
    qint64 id = 0;
    Broth broth;
    Noodle noodle = Noodle::Ramen;
    QList<Topping> toppings; // most important first: the first takes the best place
    QList<Scatter> scatter;  // small garnish strewn over the top
    QList<Surface> surface;  // oils and swirls on the broth
    bool nori = false;
    bool noriStrips = false; // cut into thin strips rather than whole sheets
    bool marinatedEgg = false;
    bool hardEgg = false;
    int glaze = -1; // the bowl, one of the painter's glazes; -1 lets the id pick
};

struct RecipeText {
    qint64 id = 0;
    QString name;
    QString category;
    QString protein;
    QStringList ingredients;
    QStringList instructions;
    QString alt; // empty when the recipe has none
};

[[nodiscard]] BowlScene bowlSceneFor(const RecipeText &recipe);
