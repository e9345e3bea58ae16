import QtQuick
import Brothwell

// A glyph of the Material Icons font by ligature name, or one of the drawn icons
// (Icons.drawn). Decorative: the control around it carries the accessible name.
Item {
    id: root

    property string name
    property real size: Metrics.iconSize
    property color color: Theme.onSurface

    readonly property bool drawn: Icons.isDrawn(name)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        anchors.fill: parent
        visible: !root.drawn && root.name !== ""
        text: root.drawn ? "" : root.name
        font.family: Icons.family
        font.pixelSize: root.size
        color: root.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        renderType: Text.NativeRendering
        Accessible.ignored: true
    }

    SvgIcon {
        anchors.fill: parent
        visible: root.drawn
        source: root.drawn ? Icons.drawnSource(root.name) : ""
        color: root.color
    }
}
