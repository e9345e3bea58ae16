import QtQuick
import Brothwell

// The tooltip of a control that is disabled for good in this build, saying why: a disabled
// control takes no hover of its own, so this area beside it does. Place it over the control.
MouseArea {
    id: root

    property Item control
    property string reason

    x: control ? control.x : 0
    y: control ? control.y : 0
    width: control ? control.width : 0
    height: control ? control.height : 0
    visible: reason !== ""
    hoverEnabled: true
    acceptedButtons: Qt.NoButton

    ToolTipLoader {
        target: root
        text: root.reason
        hovered: root.containsMouse
    }
}
