/*
 * Converts a countdown to one compact JSON object and back, and works out the time its age is
 * measured from. Writing branches on the state: a paused timer stores the time left, any other
 * state stores its end instant. Reading looks up and checks the shared fields first, then takes
 * the same branch, so a failed check yields no timer rather than a half-filled one. Instants are
 * converted to UTC in both directions.
 */
#include "saved_timer.h"

#include "json_value.h"

#include <limits>

namespace {

QLatin1StringView stateName(SavedTimer::State state) {
    switch (state) {
    case SavedTimer::State::Running:
        return QLatin1StringView("running");
    case SavedTimer::State::Paused:
        return QLatin1StringView("paused");
    case SavedTimer::State::Ended:
        break;
    }
    return QLatin1StringView("ended");
}

QByteArray isoUtc(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// An ISO 8601 instant that names its zone ("Z" or an offset); a local time without one would
// mean another instant after a change of time zone.
std::optional<QDateTime> readInstant(const json::Value &object, QLatin1StringView key) {
    const json::Value *value = object.find(key);
    if (!value || !value->isString())
        return std::nullopt;
    const QString &text = value->toString();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Qt gives text without a zone the LocalTime spec, while "Z" or an offset gives another one.
    // For example, 19:42+01:00 passes and is returned as 18:42 UTC.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time.toUTC();
}

std::optional<qint64> readInteger(const json::Value &object, QLatin1StringView key) {
    const json::Value *value = object.find(key);
    // A number written as 3.0 or lying outside the qint64 range is refused here; toInteger() would
    // turn it into 0.
    if (!value || !value->isInteger())
        return std::nullopt;
    return value->toInteger();
}

} // namespace

void SavedTimer::appendJson(QByteArray &out) const {
    out += "{\"recipe\":" + QByteArray::number(recipeId);
    out += ",\"step\":" + QByteArray::number(step);
    out += ",\"label\":";
    // The label is free text, so it needs JSON quoting and escaping; the other strings written
    // here need none.
    json::appendString(out, label);
    out += ",\"durationMs\":" + QByteArray::number(durationMs);
    out += ",\"state\":\"";
    out += QByteArrayView(stateName(state));
    out += '"';
    // The field left out is not kept: after reading back, leftMs or endsAt has its default value.
    if (state == State::Paused)
        out += ",\"leftMs\":" + QByteArray::number(leftMs);
    else
        out += ",\"endsAt\":\"" + isoUtc(endsAt) + '"';
    out += ",\"savedAt\":\"" + isoUtc(savedAt) + "\"}";
}

std::optional<SavedTimer> SavedTimer::fromJson(const json::Value &object) {
    if (!object.isObject())
        return std::nullopt;
    SavedTimer timer;
    const std::optional<qint64> recipe = readInteger(object, QLatin1StringView("recipe"));
    const std::optional<qint64> step = readInteger(object, QLatin1StringView("step"));
    const std::optional<qint64> duration = readInteger(object, QLatin1StringView("durationMs"));
    const json::Value *label = object.find(QLatin1StringView("label"));
    const json::Value *state = object.find(QLatin1StringView("state"));
    const std::optional<QDateTime> saved = readInstant(object, QLatin1StringView("savedAt"));
    // Each optional and pointer is tested before it is dereferenced, so the order matters. The
    // step's upper bound keeps the later narrowing to int lossless.
    if (!recipe || !step || *step < 0 || *step > std::numeric_limits<int>::max() || !duration ||
        *duration <= 0 || *duration > kLongestMs || !label || !label->isString() || !state ||
        !state->isString() || !saved)
        return std::nullopt;
    timer.recipeId = *recipe;
    timer.step = int(*step);
    timer.label = label->toString();
    timer.durationMs = *duration;
    timer.savedAt = *saved;
    const QString &name = state->toString();
    if (name == QLatin1StringView("paused")) {
        const std::optional<qint64> left = readInteger(object, QLatin1StringView("leftMs"));
        // Zero is accepted here, unlike for the full length, and the time left is not compared
        // with durationMs.
        if (!left || *left < 0 || *left > kLongestMs)
            return std::nullopt;
        timer.state = State::Paused;
        timer.leftMs = *left;
        return timer;
    }
    if (name == QLatin1StringView("running"))
        timer.state = State::Running;
    else if (name == QLatin1StringView("ended"))
        timer.state = State::Ended;
    else
        return std::nullopt;
    const std::optional<QDateTime> ends = readInstant(object, QLatin1StringView("endsAt"));
    if (!ends)
        return std::nullopt;
    timer.endsAt = *ends;
    return timer;
}

QDateTime SavedTimer::lastEvent() const {
    // A paused entry read from JSON has no valid endsAt, so only its last change counts.
    if (state == State::Paused || !endsAt.isValid())
        return savedAt;
    return std::max(savedAt, endsAt);
}
