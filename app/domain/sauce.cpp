/*
 * Builds a Sauce from one parsed JSON object, reading key by key into a local value that is
 * returned only when the whole chain succeeds.
 */
#include "sauce.h"

#include "json_value.h"

std::optional<Sauce> Sauce::fromJson(const json::Value &object, QString *error) {
    QString message;
    Sauce s;
    std::optional<QString> tip;
    const bool ok =
        object.isObject() && json::readInteger(object, QLatin1StringView("id"), s.id, message) &&
        json::readString(object, QLatin1StringView("name"), s.name, message) &&
        json::readString(object, QLatin1StringView("type"), s.type, message) &&
        json::readStringList(object, QLatin1StringView("ingredients"), s.ingredients, message) &&
        json::readStringList(object, QLatin1StringView("instructions"), s.instructions, message,
                             /*acceptSingleString=*/true) &&
        json::readOptionalString(object, QLatin1StringView("tip"), tip, message);
    // A non-object fails before any reader has run, so message is still empty then and a fixed
    // text takes its place.
    if (!ok) {
        if (error)
            *error = object.isObject() ? message : QStringLiteral("must be an object");
        return std::nullopt;
    }
    // A missing tip becomes the empty string.
    s.tip = tip.value_or(QString());
    return s;
}
