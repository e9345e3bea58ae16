// The JSON reader on arbitrary bytes: no crash, and every string it reads is written back
// and read again unchanged.
#include "domain/json_value.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A string is checked even at depth 0, while any other value stops there. Starting from 8, a
// string inside eight nested arrays is still tested, but a ninth array is not entered.
void checkStrings(const json::Value &value, int depth) {
    if (value.isString() || depth == 0) {
        if (!value.isString())
            return;
        QByteArray out;
        json::appendString(out, value.toString());
        const std::optional<json::Value> again = json::parse(out);
        if (!again || !again->isString() || again->toString() != value.toString())
            std::abort();
        return;
    }
    for (const json::Value &item : value.items())
        checkStrings(item, depth - 1);
    for (const json::Member &member : value.members()) {
        // Wrapping the key as a string value sends it through the same write-and-read test.
        checkStrings(json::Value::string(member.key), 0);
        checkStrings(member.value, depth - 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    json::ParseError error;
    const std::optional<json::Value> value = json::parse(bytes, &error);
    // A failed parse must give a message and an offset from 0 to the input size, with the end
    // itself allowed.
    if (value) {
        checkStrings(*value, 8);
    } else if (error.offset < 0 || error.offset > bytes.size() || error.message.isEmpty()) {
        std::abort();
    }
    (void)json::parseDecimal(QString::fromUtf8(bytes));
    return 0;
}
