#pragma once

#include <QString>

// Registers a font of the asset bundle (":/assets/fonts/Roboto-Regular.ttf") with the font
// database without copying it: Qt keeps the bytes it is given and every face made from them,
// on any thread, reads them in place. A font added by its resource path would be read into
// memory once when added and once more for each thread that draws with it. The font resources
// are stored uncompressed for this. The font's id, or -1 when it cannot be read or used.
int addBundledFont(const QString &resourcePath);
