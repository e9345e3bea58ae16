/*
 * Builds the share text from top to bottom in one string, each optional block bringing its own
 * blank line before it so that an absent block leaves no gap. The same recipe name, stripped of
 * certain characters, also gives the PDF's file name.
 */
#include "recipe_export.h"

#include "core/amount_scaling.h"
#include "core/app_links.h"
#include "core/strings.h"
#include "domain/recipe.h"
#include "domain/sauce.h"

using namespace Qt::Literals::StringLiterals;

QString recipeShareText(const Recipe &recipe, const Sauce *sauce, const QStringList &alcohol,
                        ScaleFactor scale) {
    QString text;
    // `line({})` adds just the newline, which makes a blank line.
    const auto line = [&text](const QString &content) {
        text += content;
        text += u'\n';
    };
    const auto bullets = [&line](const QStringList &items) {
        for (const QString &item : items)
            line(u"\u2022 "_s + item);
    };

    line(recipe.name);
    line(recipe.category + u" \u00B7 "_s + recipe.protein);
    if (!scale.isOne())
        line(S::amountsScaled(scale));
    if (!alcohol.isEmpty()) {
        line({});
        line(u"\u26A0 "_s + S::alcoholWarningTitle(alcohol) + u". "_s + S::alcoholAdvice());
    }
    line({});
    line(u"INGREDIENTS"_s);
    bullets(scaleIngredients(recipe.ingredients, scale));
    if (sauce) {
        line({});
        line(u"MASTER SAUCE: "_s + sauce->name);
        bullets(sauce->ingredients);
        // Unlike the recipe's steps, these lines get neither a number nor a bullet.
        for (const QString &instruction : sauce->instructions)
            line(instruction);
    }
    line({});
    line(u"STEPS"_s);
    for (qsizetype i = 0; i < recipe.instructions.size(); ++i)
        line(S::numberedStep(i + 1, recipe.instructions.at(i)));
    if (!recipe.tip.isEmpty()) {
        line({});
        line(u"Chef's tip: "_s + recipe.tip);
    }
    line({});
    // Appended directly, since `line` would end the text with a newline.
    text += u"From Brothwell \u2014 "_s + AppLinks::productPage();
    return text;
}

QString recipePdfName(const Recipe &recipe) {
    QString name = recipe.name;
    // Characters are dropped, not replaced: "Hot/Cold: Soba" becomes "HotCold Soba.pdf".
    name.removeIf([](QChar c) { return u"\\/:*?\"<>|"_s.contains(c); });
    return name + u".pdf"_s;
}
