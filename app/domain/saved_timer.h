#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace json {
class Value;
}

// A cook-mode countdown as kept in the store, so that it outlives the program: which recipe
// and step it belongs to, and where it stands on the wall clock. A plain value.
struct SavedTimer {
    enum class State { Running, Paused, Ended };
    // Far beyond any kitchen timer (step times are at most 12 hours), and far from where a
    // count in nanoseconds overflows.
    static constexpr qint64 kLongestMs = qint64(30) * 24 * 60 * 60 * 1000;

    qint64 recipeId = -1;
    int step = -1; // from 0
    QString label;
    qint64 durationMs = 0; // the configured length, extra minutes included
    State state = State::Running;
    // Running: when it reaches zero; Ended: when it did. UTC.
    QDateTime endsAt;
    // Paused: the time left.
    qint64 leftMs = 0;
    // When the entry last changed, UTC; an entry is dropped a day after this and its end.
    QDateTime savedAt;

    // Compact JSON: {"recipe":1,"step":0,"label":"…","durationMs":600000,"state":"running",
    // "endsAt":"2027-01-04T18:42:00.000Z","savedAt":"…"}; a paused entry has "leftMs" in place
    // of "endsAt".
    void appendJson(QByteArray &out) const;
    // Every field must be present with its type, the times in ISO 8601 with a zone, the
    // length and time left within kLongestMs; anything else gives std::nullopt.
    [[nodiscard]] static std::optional<SavedTimer> fromJson(const json::Value &object);

    // The later of its last change and its end: what "older than a day" is measured from.
    [[nodiscard]] QDateTime lastEvent() const;

    bool operator==(const SavedTimer &) const = default;
};
