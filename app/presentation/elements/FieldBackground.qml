import QtQuick
import Brothwell

// The container of every text field: filled with surface-container-highest at half opacity,
// no border line, radius 12, and the kit's focus ring while `input` has the keyboard focus.
// The ring shows for a click as well as for Tab, since that is where typing goes.
Rectangle {
    id: root

    required property Item input

    implicitHeight: 56
    radius: Metrics.radiusMedium
    color: Qt.rgba(Theme.surfaceContainerHighest.r, Theme.surfaceContainerHighest.g,
                   Theme.surfaceContainerHighest.b, 0.5)

    FocusRing {
        control: root.input
        controlRadius: root.radius
        shown: root.input !== null && root.input.activeFocus
    }
}
