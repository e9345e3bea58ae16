/*
 * Converts between UTF-8 bytes and Qt text: decode reads a whole buffer, append writes one code
 * point.
 */
#include "utf8.h"

#include <QStringDecoder>

namespace utf8 {

// Each thread keeps its own decoder, which saves setting one up per call and needs no lock.
QString decode(QByteArrayView bytes) {
    // Stateless: every call starts afresh.
    thread_local QStringDecoder decoder(QStringDecoder::Utf8,
                                        QStringDecoder::Flag::Stateless |
                                            QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The lead byte tells the length and each later byte carries six bits. U+00BD takes two: 0xC0 | 2
// is 0xC2, then 0x80 | 0x3D is 0xBD.
void append(QByteArray &out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace utf8
