import QtQuick
import QtQuick.Templates as T
import Brothwell

// The common body of the labelled Material buttons: a container of `containerColor` with an
// optional outline, an optional leading icon and the label, with state layer and focus ring.
T.Button {
    id: root

    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color outlineColor: "transparent"
    property real radius: Metrics.radiusMedium
    property string iconName
    property string toolTip
    // A progress indicator in the icon's place while work started by the button runs.
    property bool busy: false

    readonly property color effectiveContentColor: enabled ? contentColor
        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)

    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Metrics.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: iconName !== "" || busy ? 16 : 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.name: text
    // Out of the accessibility tree while hidden.
    Accessible.ignored: !visible

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: root.spacing
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconName !== "" && !root.busy
                name: root.iconName
                size: Metrics.smallIconSize
                color: root.effectiveContentColor
            }
            // Built only while busy, and loaded by its file: few buttons ever are.
            Loader {
                objectName: "busyIndicator"
                anchors.verticalCenter: parent.verticalCenter
                active: root.busy
                visible: active
                source: Qt.resolvedUrl("CircularProgress.qml")
                onLoaded: {
                    item.size = 18
                    item.strokeWidth = 2
                    item.color = Qt.binding(() => root.effectiveContentColor)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: Metrics.labelLarge
                color: root.effectiveContentColor
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Metrics.buttonHeight
        radius: root.radius
        color: !root.enabled && root.containerColor.a > 0
               ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContainerOpacity)
               : root.containerColor
        border.width: root.outlineColor.a > 0 ? 1 : 0
        border.color: root.enabled ? root.outlineColor
            : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContainerOpacity)

        StateLayer {
            radius: parent.radius
            color: root.contentColor
            enabled: root.enabled
            hovered: root.hovered
            pressed: root.down
            focused: root.visualFocus
        }
        FocusRing {
            control: root
            controlRadius: parent.radius
        }
    }

    ToolTipLoader {
        target: root
        text: root.toolTip
        hovered: root.hovered
    }
}
