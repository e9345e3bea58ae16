#pragma once

#include "core/library_export.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace json {
class Value;
}

// One noodle-soup bowl of the catalog. A plain immutable value.
struct Recipe {
    qint64 id = 0;
    QString name;
    qint64 sauceId = 0;
    QString category;
    QString protein;
    QStringList ingredients;
    QStringList instructions;
    QString tip;
    QString alt;

    // One recipe object of the recipes file. On a missing required key or a value of the
    // wrong type gives std::nullopt and, when error is set, a message naming the key.
    [[nodiscard]] static std::optional<Recipe> fromJson(const json::Value &object,
                                                        QString *error = nullptr);

    // "assets/recipes/07.webp": the full photo.
    [[nodiscard]] BROTHWELL_APP_API QString imageAsset() const;
    // "assets/recipes/07_thumb.webp": the thumbnail for cards and lists.
    [[nodiscard]] QString thumbAsset() const;

    bool operator==(const Recipe &) const = default;

private:
    [[nodiscard]] QString imageBase() const;
};
