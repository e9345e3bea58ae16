import QtQuick
import Brothwell

// A glyph of the Material Icons font by ligature name, or one of the drawn icons
// (assets/icons), as one item. Decorative: the control around it carries the accessible name.
IconGlyph {
    size: Metrics.iconSize
    color: Theme.onSurface
    Accessible.ignored: true
}
