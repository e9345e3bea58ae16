#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace json {
class Value;
}

// One line of the shopping list. A plain immutable value.
struct ShoppingItem {
    QString text;
    // The recipe or sauce the line came from; none for a typed line.
    std::optional<QString> source;
    bool done = false;

    // Compact JSON object with "text", then "source" (only when present), then "done".
    [[nodiscard]] QByteArray toJson() const;
    // Appends toJson() to out.
    void appendJson(QByteArray &out) const;
    // "text" must be a string; "source" absent, null or a string; "done" absent, null or a
    // boolean. Anything else gives std::nullopt.
    [[nodiscard]] static std::optional<ShoppingItem> fromJson(const json::Value &object);

    [[nodiscard]] ShoppingItem copyWith(bool newDone) const { return {text, source, newDone}; }

    bool operator==(const ShoppingItem &) const = default;
};
