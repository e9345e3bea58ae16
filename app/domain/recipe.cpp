/*
 * Builds a Recipe from one parsed JSON object and derives its picture paths from the id. The
 * readers fill a local value one key after another, and the value leaves only when every read has
 * succeeded, so callers never see a half-filled recipe.
 */
#include "recipe.h"

#include "json_value.h"

std::optional<Recipe> Recipe::fromJson(const json::Value &object, QString *error) {
    QString message;
    Recipe r;
    std::optional<QString> tip;
    std::optional<QString> alt;
    // The chain stops at the first failure, so no key is looked up on a non-object, and message
    // comes from the key that failed.
    const bool ok =
        object.isObject() && json::readInteger(object, QLatin1StringView("id"), r.id, message) &&
        json::readString(object, QLatin1StringView("name"), r.name, message) &&
        json::readInteger(object, QLatin1StringView("sauceId"), r.sauceId, message) &&
        json::readString(object, QLatin1StringView("category"), r.category, message) &&
        json::readString(object, QLatin1StringView("protein"), r.protein, message) &&
        json::readStringList(object, QLatin1StringView("ingredients"), r.ingredients, message) &&
        json::readStringList(object, QLatin1StringView("instructions"), r.instructions, message) &&
        json::readOptionalString(object, QLatin1StringView("tip"), tip, message) &&
        json::readOptionalString(object, QLatin1StringView("alt"), alt, message);
    if (!ok) {
        if (error)
            *error = object.isObject() ? message : QStringLiteral("must be an object");
        return std::nullopt;
    }
    r.tip = tip.value_or(QString());
    // Without an "alt" key the picture is described by the recipe's name, which is already read
    // here.
    r.alt = alt.value_or(r.name);
    return r;
}

QString Recipe::imageAsset() const {
    return QStringLiteral("assets/recipes/") + imageBase() + QStringLiteral(".webp");
}

QString Recipe::thumbAsset() const {
    return QStringLiteral("assets/recipes/") + imageBase() + QStringLiteral("_thumb.webp");
}

QString Recipe::imageBase() const {
    // Pads to two digits without cutting longer ids: 7 gives "07", 12 gives "12", 123 stays "123".
    return QString::number(id).rightJustified(2, u'0');
}
