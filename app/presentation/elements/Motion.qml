pragma Singleton
import QtQuick
import Brothwell

// Durations of the interface's movements. `reduced` follows the desktop's request to turn
// animations off; colour cross-fades keep their time since they do not move anything.
QtObject {
    property bool reduced: Theme.reducedMotion

    readonly property int themeFade: Theme.fadeMs
    readonly property int stateLayer: reduced ? 0 : 120
    readonly property int fast: reduced ? 0 : 150
    readonly property int standard: reduced ? 0 : 250
    readonly property int slow: reduced ? 0 : 350
}
