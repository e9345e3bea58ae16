#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace json {
class Value;
}

// One master sauce of the catalog. A plain immutable value.
struct Sauce {
    qint64 id = 0;
    QString name;
    QString type;
    QStringList ingredients;
    QStringList instructions;
    QString tip;

    // One sauce object of the sauces file ("instructions" may be one string). On a missing
    // required key or a value of the wrong type gives std::nullopt and, when error is set, a
    // message naming the key.
    [[nodiscard]] static std::optional<Sauce> fromJson(const json::Value &object,
                                                       QString *error = nullptr);

    bool operator==(const Sauce &) const = default;
};
