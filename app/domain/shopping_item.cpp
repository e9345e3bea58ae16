/*
 * Writes a shopping line as compact JSON by hand and reads it back, refusing wrongly typed values.
 * What toJson writes, fromJson accepts: a line without a source has no "source" key, which reads
 * back as none.
 */
#include "shopping_item.h"

#include "json_value.h"

QByteArray ShoppingItem::toJson() const {
    QByteArray out;
    appendJson(out);
    return out;
}

// Appending to the caller's buffer lets several items be written into one array without a
// temporary for each.
void ShoppingItem::appendJson(QByteArray &out) const {
    out += "{\"text\":";
    json::appendString(out, text);
    if (source) {
        out += ",\"source\":";
        json::appendString(out, *source);
    }
    out += done ? ",\"done\":true}" : ",\"done\":false}";
}

std::optional<ShoppingItem> ShoppingItem::fromJson(const json::Value &object) {
    if (!object.isObject())
        return std::nullopt;
    const json::Value *text = object.find(QLatin1StringView("text"));
    if (!text || !text->isString())
        return std::nullopt;
    ShoppingItem item{text->toString(), std::nullopt, false};
    // Null counts as absent, leaving the default in place; another non-string type rejects the
    // whole item.
    if (const json::Value *source = object.find(QLatin1StringView("source"));
        source && !source->isNull()) {
        if (!source->isString())
            return std::nullopt;
        item.source = source->toString();
    }
    if (const json::Value *done = object.find(QLatin1StringView("done")); done && !done->isNull()) {
        if (!done->isBool())
            return std::nullopt;
        item.done = done->toBool();
    }
    return item;
}
