import QtQuick
import QtQuick.Templates as T
import Brothwell

// A single-choice Material segmented button. `model` lists the segments, each a label or an
// object { text, icon }. The owner keeps the choice: `currentIndex` shows it and
// `activated(index)` reports a click (or Enter/Space) on a segment. The selected segment is
// filled with the secondary container and shows a check mark in place of its icon.
Item {
    id: root

    property var model: []
    property int currentIndex: -1
    property string accessibleName

    signal activated(int index)

    readonly property int count: model ? model.length : 0
    readonly property real segmentWidth: count > 0 ? width / count : 0

    implicitWidth: Math.max(count * 96, row.implicitWidth)
    implicitHeight: Metrics.touchTarget

    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: accessibleName

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        height: Metrics.segmentHeight

        Repeater {
            id: repeater
            model: root.model

            // A radio button of its own: the role and the checked state reach screen readers
            // from the control itself, the selected one from the start.
            T.RadioButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: index === root.currentIndex
                readonly property bool first: index === 0
                readonly property bool last: index === root.count - 1
                readonly property string label: modelData.text !== undefined ? modelData.text : modelData
                readonly property string iconName: modelData.icon !== undefined ? modelData.icon : ""
                readonly property color contentColor: selected ? Theme.onSecondaryContainer : Theme.onSurface

                width: root.segmentWidth
                height: parent.height
                text: label
                checked: selected
                onToggled: checked = Qt.binding(() => segment.selected)
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                padding: 12
                indicator: null

                onClicked: root.activated(index)
                Keys.onReturnPressed: root.activated(index)
                Keys.onEnterPressed: root.activated(index)
                Keys.onLeftPressed: root.focusSegment(index - 1)
                Keys.onRightPressed: root.focusSegment(index + 1)
                Accessible.name: label
                Accessible.ignored: !visible

                background: Item {
                    // A stadium for the outer ends and plain sides where segments meet.
                    Rectangle {
                        anchors.fill: parent
                        radius: segment.first || segment.last ? height / 2 : 0
                        color: segment.selected ? Theme.secondaryContainer : "transparent"
                        Behavior on color { ColorAnimation { duration: Motion.fast } }
                    }
                    Rectangle {
                        x: segment.first ? parent.width / 2 : 0
                        width: segment.first && segment.last ? 0 : segment.first || segment.last ? parent.width / 2 : parent.width
                        height: parent.height
                        visible: segment.selected && !(segment.first && segment.last)
                        color: Theme.secondaryContainer
                    }
                    Rectangle {
                        // Divider before every segment but the first.
                        visible: !segment.first
                        width: 1
                        height: parent.height
                        color: Theme.outline
                    }
                    StateLayer {
                        radius: segment.first || segment.last ? height / 2 : 0
                        color: segment.contentColor
                        hovered: segment.hovered
                        pressed: segment.down
                        focused: segment.visualFocus
                    }
                    FocusRing {
                        control: segment
                        controlRadius: segment.first || segment.last ? height / 2 : 0
                    }
                }

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: segment.selected || segment.iconName !== ""
                            name: segment.selected ? "check" : segment.iconName
                            size: Metrics.smallIconSize
                            color: segment.contentColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.label
                            font: Metrics.labelLarge
                            color: segment.contentColor
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    // The outline around the whole group, drawn over the segment fills.
    Rectangle {
        anchors.fill: row
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
        Accessible.ignored: true
    }

    function focusSegment(index) {
        if (index >= 0 && index < count)
            repeater.itemAt(index).forceActiveFocus(Qt.TabFocusReason)
    }
}
