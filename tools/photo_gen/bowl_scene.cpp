/*
 * Turns the words of one recipe into a BowlScene, a plain description that holds no drawing code.
 * bowlSceneFor lower-cases the texts, then lets brothFor and noodleFor pick one value each by the
 * first matching word, while addProtein stores the main topping. Two word tables then append
 * garnishes and scattered bits, and a few last checks add oils, nori and the bowl. Order carries
 * meaning throughout: earlier tests win, and earlier toppings rank higher in the finished list.
 */
#include "bowl_scene.h"

#include <QRegularExpression>

namespace {

// The searchable form of a recipe. Both searches are plain case-sensitive substring tests, so the
// texts must be lower-cased before they go in and each search word must be written in lower case.
struct Text {
    QString ingredients; // lower case, lines joined
    QString steps;
    QString name;

    // Looks in the ingredients and the recipe name but not in the steps. The ingredient lines are
    // joined by a newline, so a phrase with a space, such as "sesame paste", cannot match across
    // the end of one line and the start of the next.
    [[nodiscard]] bool has(const char *word) const {
        return ingredients.contains(QLatin1String(word)) || name.contains(QLatin1String(word));
    }
    [[nodiscard]] bool steps_have(const char *word) const {
        return steps.contains(QLatin1String(word));
    }
};

// Leaves glossy at its default of false; the two broths that want glints set it on the returned
// value.
Broth broth(const char *centre, const char *edge, const char *fat, double opacity) {
    return {QColor(centre), QColor(edge), QColor(fat), opacity};
}

// The category must match exactly, including its capitals, and inside a category the first
// matching word decides. Tests for two words therefore stand before the test for one of them, and
// each category ends in its own default, so a broth is returned for any recipe.
Broth brothFor(const RecipeText &r, const Text &t) {
    const QString &c = r.category;
    if (c == QLatin1String("Spicy & Bold")) {
        if (t.has("sesame paste"))
            return broth("#d86a2e", "#a8401a", "#f08a3a", 0.8);
        // Needs both words; a bowl with black vinegar alone goes on to the shank and miso tests
        // below.
        if (t.has("black vinegar") && t.has("cornflour mixed"))
            return broth("#9a4a22", "#6a2c12", "#d0562a", 0.6);
        if (t.has("shank"))
            return broth("#7e3016", "#4c180a", "#c8481e", 0.55);
        if (t.has("miso"))
            return broth("#c4582c", "#8e3416", "#e8742e", 0.75);
        return broth("#c8381c", "#8a1c0e", "#e6481e", 0.6);
    }
    if (c == QLatin1String("Creamy & Rich")) {
        if (t.has("coconut"))
            return broth("#e9922e", "#bd5f18", "#f4b04a", 0.9);
        // Must come before the plain soy milk test, which would also match this bowl and give it
        // the paler colour.
        if (t.has("soy milk") && t.has("miso"))
            return broth("#dcb072", "#b7843e", "#f0cc84", 0.92);
        if (t.has("soy milk"))
            return broth("#ecdcc0", "#cdb084", "#f4e2b8", 0.95);
        if (t.has("chicken wings"))
            return broth("#f0dcb4", "#d3b37e", "#f6e0a0", 0.92);
        return broth("#f3e9d8", "#d8c6a6", "#f8ecc8", 0.95); // tonkotsu
    }
    if (c == QLatin1String("Western Fusion")) {
        // The creamy variant is tested first, because the next test matches every tomato butter
        // base, with or without cream.
        if (t.has("tomato butter base") && t.has("cream"))
            return broth("#e88a58", "#c05a32", "#f4a86e", 0.92);
        if (t.has("tomato butter base"))
            return broth("#d4482a", "#9c2c16", "#f07a3e", 0.85);
        if (t.has("egg yolks"))
            return broth("#f4dd98", "#d6b560", "#fbe8a8", 0.9);
        if (t.has("large onions"))
            return broth("#7a3c14", "#4a2008", "#b8702c", 0.6);
        if (t.has("stout")) {
            Broth b = broth("#4a200c", "#2a1004", "#b0642c", 0.72);
            b.glossy = true;
            return b;
        }
        if (t.has("porcini")) {
            // Golden-brown, with beads of brown butter.
            Broth b = broth("#c88c3c", "#94581c", "#e8a448", 0.6);
            b.glossy = true;
            return b;
        }
        if (t.has("orange"))
            return broth("#c47c2c", "#8c4c16", "#eca448", 0.5);
        return broth("#b0682a", "#7a4016", "#e0a04e", 0.6);
    }
    if (c == QLatin1String("Herb & Fresh")) {
        if (t.has("banh pho"))
            return broth("#d8a656", "#ab7430", "#f0c66e", 0.35);
        if (t.has("scallion oil"))
            return broth("#f0da98", "#cfae5c", "#f8e7a8", 0.3);
        return broth("#e9c46e", "#c0923a", "#f6da8a", 0.35);
    }
    // Asian Classics and anything else: a clear broth coloured by its tare.
    if (t.has("shoyu tare"))
        return broth("#b8682a", "#7c3c14", "#eaa64c", 0.5);
    // Soba in dashi gets a darker broth, so the pair is tested before dashi alone.
    if (t.has("dashi") && t.has("soba"))
        return broth("#a86a2c", "#6e3e14", "#d8a04e", 0.45);
    if (t.has("dashi"))
        return broth("#d4a458", "#a8742e", "#eec878", 0.35);
    return broth("#ecc876", "#c89a44", "#f6dc8c", 0.3); // shio
}

Noodle noodleIn(const Text &t);

// The noodles named by the first ingredient line that names any, so that "thinly sliced"
// elsewhere does not make them thin.
Noodle noodleFor(const RecipeText &r, const Text &t) {
    // Stays empty when no ingredient line names noodles; the recipe name is then the only text
    // left to judge by.
    QString line;
    for (const QString &ingredient : r.ingredients) {
        const QString l = ingredient.toLower();
        if (l.contains(QLatin1String("noodle")) || l.contains(QLatin1String("udon")) ||
            l.contains(QLatin1String("soba")) || l.contains(QLatin1String("vermicelli"))) {
            line = l;
            break;
        }
    }
    // Carries one ingredient line plus the recipe name, so a noodle named only in the title still
    // counts. The steps are left empty because noodleIn does not read them.
    const Text n{line, {}, t.name};
    return noodleIn(n);
}

// The tests run from distinctive words to loose ones. A line such as "200 g thin ramen noodles"
// passes the named kinds, fails "thick" and "egg noodles", and ends as Thin; a line with both
// "wide wheat" and "thick" stops at Wide. Ramen is the answer when nothing matches.
Noodle noodleIn(const Text &t) {
    if (t.has("udon"))
        return Noodle::Udon;
    if (t.has("soba"))
        return Noodle::Soba;
    if (t.has("flat rice noodles"))
        return Noodle::FlatRice;
    if (t.has("vermicelli"))
        return Noodle::Vermicelli;
    if (t.has("sweet potato noodles"))
        return Noodle::Glass;
    if (t.has("wide wheat"))
        return Noodle::Wide;
    if (t.has("thick") && (t.has("wheat noodles") || t.has("ramen")))
        return Noodle::ThickWavy;
    if (t.has("egg noodles"))
        return Noodle::Egg;
    if ((t.has("thin") || t.has("straight")) && (t.has("ramen") || t.has("wheat noodles")))
        return Noodle::Thin;
    return Noodle::Ramen;
}

// Runs before the garnish rules so that the protein heads the topping list. Ingredient words tell
// what is in the bowl, while shown, the photo description when there is one, settles how it looks.
void addProtein(const RecipeText &r, const Text &t, const QString &shown, BowlScene &s) {
    const QString &p = r.protein;
    auto &out = s.toppings;
    if (p == QLatin1String("Pork")) {
        if (t.has("wonton"))
            out << Topping::Wontons;
        else if (t.has("ground pork"))
            out << Topping::Mince;
        else
            out << Topping::Chashu;
    } else if (p == QLatin1String("Chicken")) {
        // The description is asked first; only when it mentions no shredded or pulled meat do the
        // curry paste and the poaching step choose between thigh, sliced and seared.
        if (shown.contains(QLatin1String("shredded chicken")) ||
            shown.contains(QLatin1String("pulled")))
            out << Topping::ChickenShredded;
        else if (t.has("curry paste"))
            out << Topping::ChickenThigh;
        else if (t.steps_have("poach"))
            out << Topping::ChickenSliced;
        else
            out << Topping::ChickenSeared;
    } else if (p == QLatin1String("Beef")) {
        if (t.has("shank"))
            out << Topping::BeefChunks;
        else if (t.has("short rib"))
            out << Topping::BeefShredded;
        else
            out << Topping::BeefSlices;
        // A separate test rather than another else, since brisket is laid beside the beef chosen
        // above.
        if (shown.contains(QLatin1String("brisket")))
            out << Topping::Brisket;
    } else if (p == QLatin1String("Tofu")) {
        if (t.has("aburaage"))
            out << Topping::TofuTriangles;
        else if (t.has("glaze"))
            out << Topping::TofuGlazed;
        else
            out << Topping::TofuCubes;
    } else if (p == QLatin1String("Seafood")) {
        // Independent tests, so a mixed seafood bowl collects several toppings. Their order ranks
        // them: with clams and shrimp, clams come first, and drawTopping then paints three shrimp
        // instead of four.
        if (t.has("clams"))
            out << Topping::Clams;
        if (t.has("mussels"))
            out << Topping::Mussels;
        if (t.has("shrimp") || t.has("prawns"))
            out << Topping::Shrimp;
        if (t.has("squid"))
            out << Topping::Squid;
    } else if (p == QLatin1String("Egg")) {
        // One egg style per bowl. Beaten eggs become ribbons on the broth and go into surface,
        // which can leave the topping list empty at this point.
        if (t.steps_have("crack an egg"))
            out << Topping::RawEgg;
        else if (t.has("egg yolks"))
            out << Topping::Yolk;
        else if (t.has("eggs, beaten"))
            s.surface << Surface::EggRibbons;
        else
            out << Topping::EggHalves;
    } else if (p == QLatin1String("Duck")) {
        out << Topping::DuckSlices;
    } else if (p == QLatin1String("Mushroom")) {
        if (shown.contains(QLatin1String("sweet corn")))
            out << Topping::Corn; // the bowl's namesake, in front
        if (shown.contains(QLatin1String("mixed mushrooms"))) {
            out << Topping::MixedMushrooms;
        } else if (shown.contains(QLatin1String("seared mushrooms"))) {
            out << Topping::SearedMushrooms;
        } else {
            // Without a telling description the mushrooms come from the ingredient words, and each
            // kind found is added.
            if (t.has("shiitake"))
                out << Topping::Shiitake;
            if (t.has("oyster"))
                out << Topping::OysterMushroom;
            if (t.has("chestnut") || t.has("porcini"))
                out << Topping::SlicedMushroom;
        }
    }
    // An unknown protein, or seafood with none of the four words, falls back to tofu. Egg ribbons
    // count as a main item, hence the check on surface as well.
    if (s.toppings.isEmpty() && s.surface.isEmpty())
        out << Topping::TofuCubes;
}

} // namespace

BowlScene bowlSceneFor(const RecipeText &r) {
    Text t{r.ingredients.join(QLatin1Char('\n')).toLower(),
           r.instructions.join(QLatin1Char('\n')).toLower(), r.name.toLower()};
    // What the photo shows: its description where there is one, else the ingredient lines.
    const QString shown = r.alt.isEmpty() ? t.ingredients : r.alt.toLower();
    const auto shows = [&shown](const char *word) { return shown.contains(QLatin1String(word)); };

    BowlScene s;
    s.id = r.id;
    s.broth = brothFor(r, t);
    s.noodle = noodleFor(r, t);
    // Has to stay ahead of the rule loops: they append, so whatever is stored here keeps the first
    // place.
    addProtein(r, t, shown, s);

    // With egg as the protein, addProtein has already chosen the egg, so the halves are not added
    // a second time.
    const bool eggProtein = r.protein == QLatin1String("Egg");
    if (!eggProtein && (shows("egg half") || shows("egg halves") || shows("jammy egg") ||
                        shows("boiled egg") || shows("soft-boiled eggs"))) {
        s.toppings << Topping::EggHalves;
        s.marinatedEgg = t.has("marinated") || t.steps_have("marinate in");
        s.hardEgg = t.has("hard-boiled");
    }

    struct Rule {
        const char *word;
        Topping topping;
    };
    // The table order is the rank order of the garnishes. Several words may lead to one topping,
    // as "bok choy" and "choy sum" do; the contains test in the loop keeps it from being added
    // twice.
    const Rule rules[] = {
        {"bok choy", Topping::BokChoy},
        {"choy sum", Topping::BokChoy},
        {"boiled bamboo", Topping::BambooSlices},
        {"bamboo shoots", Topping::Menma},
        {"menma", Topping::Menma},
        {"narutomaki", Topping::Naruto},
        {"kamaboko", Topping::Kamaboko},
        {"sweet corn", Topping::Corn},
        {"pat of butter", Topping::ButterPat},
        {"wood ear", Topping::WoodEar},
        {"shiitake strips", Topping::ShiitakeStrips},
        {"spinach", Topping::Spinach},
        {"bean sprouts", Topping::Sprouts},
        {"cherry tomatoes", Topping::Tomatoes},
        {"burrata", Topping::Burrata},
        {"cheese toast", Topping::CheeseToast},
        {"tofu puffs", Topping::TofuPuffs},
        {"crispy fried noodles", Topping::CrispyNest},
        {"shredded leek", Topping::ShreddedLeek},
        {"charred leek", Topping::LeekPieces},
        {"orange segments", Topping::OrangeSegments},
        {"watercress", Topping::Greens},
        {"mizuna", Topping::Greens},
        {"enoki", Topping::Enoki},
        {"peas", Topping::Peas},
        {"zucchini", Topping::Zucchini},
        {"cabbage", Topping::Cabbage},
        {"pickled onion", Topping::PickledOnion},
        {"guanciale", Topping::Guanciale},
        {"pickled greens", Topping::MustardGreens},
        {"onion rings", Topping::OnionRings},
        {"red pickled ginger", Topping::RedGinger},
        {"lime wedge", Topping::LimeWedge},
        {"ginger-scallion relish", Topping::ScallionRelish},
        {"onion broth", Topping::Onions},
    };
    for (const Rule &rule : rules) {
        // The text "boiled bamboo shoots" also contains "bamboo shoots", which would put menma
        // beside the pale slices.
        if (rule.topping == Topping::Menma && shows("boiled bamboo"))
            continue;
        // Held back here and appended after the loop, so in a mushroom bowl enoki ranks behind the
        // other garnishes. This skip is also what prevents a duplicate, as the later append does
        // not check.
        if (rule.topping == Topping::Enoki && r.protein == QLatin1String("Mushroom"))
            continue;
        // "pickled onion rings" are the pink rings, not raw white ones as well.
        if (rule.topping == Topping::OnionRings && shows("pickled onion"))
            continue;
        if (shows(rule.word) && !s.toppings.contains(rule.topping))
            s.toppings << rule.topping;
    }
    if (r.protein == QLatin1String("Mushroom") && shows("enoki"))
        s.toppings << Topping::Enoki;

    struct ScatterRule {
        const char *word;
        Scatter scatter;
    };
    // "shaved parmesan" must stay above "parmesan": the loop skips grated cheese only if the
    // shavings are already in the list.
    const ScatterRule scatterRules[] = {
        {"scallion", Scatter::Scallion},
        {"sesame seeds", Scatter::Sesame},
        {"chili threads", Scatter::ChiliThreads},
        {"red chili", Scatter::ChiliSlices},
        {"shichimi", Scatter::Shichimi},
        {"cilantro", Scatter::Cilantro},
        {"basil", Scatter::Basil},
        {"mint", Scatter::Mint},
        {"fresh herbs", Scatter::Mint},
        {"dill", Scatter::Dill},
        {"parsley", Scatter::Parsley},
        {"tarragon", Scatter::Tarragon},
        {"thyme", Scatter::Thyme},
        {"chives", Scatter::Chives},
        {"black pepper", Scatter::Pepper},
        {"pecorino", Scatter::Cheese},
        {"shaved parmesan", Scatter::ShavedCheese},
        {"parmesan", Scatter::Cheese},
        {"peanuts", Scatter::Peanuts},
        {"tempura crumbs", Scatter::Tenkasu},
        {"yuzu peel", Scatter::CitrusPeel},
        {"citrus zest", Scatter::CitrusPeel},
        {"orange zest", Scatter::OrangeZest},
        {"sambal", Scatter::Sambal},
    };
    for (const ScatterRule &rule : scatterRules) {
        // "red chili threads" contains "red chili", so the threads suppress the slices.
        if (rule.scatter == Scatter::ChiliSlices && shows("chili threads"))
            continue;
        // The relish has "scallion" in its own name; without this skip, loose scallion rings would
        // be strewn as well.
        if (rule.scatter == Scatter::Scallion && shows("ginger-scallion relish"))
            continue;
        if (rule.scatter == Scatter::Cheese && s.scatter.contains(Scatter::ShavedCheese))
            continue;
        if (shows(rule.word) && !s.scatter.contains(rule.scatter))
            s.scatter << rule.scatter;
    }

    // Prepending puts the oil ahead of any egg ribbons stored by addProtein. The spicy category
    // gets chili oil even when no ingredient names it, and curry oil is considered only when chili
    // oil was not chosen.
    if (t.has("chili oil") || r.category == QLatin1String("Spicy & Bold"))
        s.surface.prepend(Surface::ChiliOil);
    else if (t.has("curry paste"))
        s.surface.prepend(Surface::CurryOil);
    if (t.has("black garlic oil"))
        s.surface << Surface::BlackOil;
    if (t.has("green herb paste"))
        s.surface << Surface::HerbSwirl;
    if (t.has("double cream"))
        s.surface << Surface::CreamSwirl;
    s.nori = shows("nori");
    // "nori strips" contains "nori", so whenever this flag is set the one above is set too.
    s.noriStrips = shows("nori strips");
    // A warm stoneware bowl for the nutty brown-butter broth, so that it does not share the
    // blue bowl of the dark braise.
    if (shows("brown butter"))
        s.glaze = 4;
    return s;
}
