#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// UTF-8 helpers for the readers and writers of stored text.
namespace utf8 {

// Decodes bytes as UTF-8 with nothing dropped: unlike QString::fromUtf8, a leading byte order
// mark stays as U+FEFF. Invalid sequences read as U+FFFD.
[[nodiscard]] QString decode(QByteArrayView bytes);

// Appends the UTF-8 form of one code point (not a surrogate).
void append(QByteArray &out, char32_t code);

} // namespace utf8
