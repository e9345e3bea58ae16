import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material list row: a leading icon (or any `leading` item), a title with an optional
// subtitle, and an optional trailing icon of size 18. Clickable unless `interactive` is false,
// in which case it is plain text for screen readers and takes no focus.
T.ItemDelegate {
    id: root

    property string iconName
    property Item leading: null
    property string title
    property string subtitle
    property string trailingIconName
    property bool interactive: true

    implicitHeight: subtitle !== "" ? 72 : 56
    leftPadding: 16
    rightPadding: 16
    spacing: 16
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: interactive
    enabled: true
    text: title

    Keys.onReturnPressed: if (interactive) root.clicked()
    Keys.onEnterPressed: if (interactive) root.clicked()
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: title
    Accessible.description: subtitle

    onLeadingChanged: if (leading) leading.parent = leadingSlot

    background: Item {
        StateLayer {
            visible: root.interactive
            hovered: root.hovered
            pressed: root.down
            focused: root.visualFocus
        }
        FocusRing {
            control: root
            anchors.margins: 2
        }
    }

    contentItem: Item {
        implicitHeight: texts.implicitHeight
        Item {
            id: leadingSlot
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            // A row with nothing leading starts its text at the padding, like the text under it.
            readonly property bool empty: root.leading === null && root.iconName === ""
            width: root.leading ? root.leading.width : empty ? 0 : Metrics.iconSize
            height: root.leading ? root.leading.height : Metrics.iconSize
            Icon {
                visible: root.leading === null && root.iconName !== ""
                name: root.iconName
                color: Theme.onSurfaceVariant
            }
        }
        Column {
            id: texts
            anchors.left: leadingSlot.right
            anchors.leftMargin: leadingSlot.empty ? 0 : root.spacing
            anchors.right: trailing.left
            anchors.rightMargin: trailing.visible ? root.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: root.title
                font: Metrics.bodyLarge
                color: Theme.onSurface
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "listRowSubtitle"
                width: parent.width
                visible: root.subtitle !== ""
                text: root.subtitle
                font: Metrics.bodyMedium
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        Icon {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailingIconName !== ""
            width: visible ? 18 : 0
            name: root.trailingIconName
            size: 18
            color: Theme.onSurfaceVariant
        }
    }
}
