import QtQuick
import Brothwell

// A plain tooltip for `target`, built only while the pointer rests on it, so that lists of
// controls do not each carry a popup.
Loader {
    id: loader

    property Item target: parent
    property string text
    property bool hovered: false

    active: hovered && text !== ""
    sourceComponent: PlainToolTip {
        parent: loader.target
        text: loader.text
        visible: loader.active
    }
}
