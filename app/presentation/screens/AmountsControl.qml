import QtQuick
import QtQuick.Templates as T
import Brothwell

// "Amounts" and the factors ½ to 4 as one compact segmented row: a group named "Amounts" of
// radio buttons, one per factor, the chosen one checked. Keyboard: one Tab stop, on the chosen
// factor; Left/Right (Up/Down) choose the factor before or after, Home/End the first or last,
// and the focus goes with the choice. A click chooses too.
Row {
    id: root

    // {halves, label, name} per factor, smallest first.
    property var choices: []
    // The chosen factor, in halves.
    property int halves: 2
    // The name of the chosen factor, "Amounts: ×{factor}".
    property string accessibleName
    // The chosen factor's segment: the row's one Tab stop.
    readonly property Item currentSegment: repeater.count > 0 && currentIndex >= 0 ? repeater.itemAt(currentIndex) : null

    signal chosen(int halves)

    spacing: Metrics.space3

    function indexOfHalves(h) {
        for (let i = 0; i < choices.length; ++i) {
            if (choices[i].halves === h)
                return i
        }
        return -1
    }

    readonly property int currentIndex: indexOfHalves(halves)

    // Chooses the factor at `index`; nothing past the ends. The keyboard focus follows the
    // choice once the owner has taken it.
    function choose(index) {
        if (index < 0 || index >= choices.length)
            return
        const hadFocus = segments.activeFocusInside()
        root.chosen(choices[index].halves)
        if (hadFocus)
            Qt.callLater(() => { if (root.currentSegment) root.currentSegment.forceActiveFocus(Qt.TabFocusReason) })
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Amounts"
        font: Metrics.labelLarge
        color: Theme.onSurfaceVariant
        Accessible.ignored: true
    }

    Item {
        id: segments
        objectName: "amountsSegments"
        width: inner.width
        height: 32
        Accessible.role: Accessible.Grouping
        Accessible.ignored: !visible
        Accessible.name: "Amounts"
        Accessible.description: "Arrow keys choose the factor."

        function activeFocusInside() {
            for (let i = 0; i < repeater.count; ++i) {
                if (repeater.itemAt(i).activeFocus)
                    return true
            }
            return false
        }

        Keys.onLeftPressed: root.choose(root.currentIndex - 1)
        Keys.onUpPressed: root.choose(root.currentIndex - 1)
        Keys.onRightPressed: root.choose(root.currentIndex + 1)
        Keys.onDownPressed: root.choose(root.currentIndex + 1)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Home) {
                root.choose(0)
                event.accepted = true
            } else if (event.key === Qt.Key_End) {
                root.choose(root.choices.length - 1)
                event.accepted = true
            }
        }

        Row {
            id: inner
            height: parent.height

            Repeater {
                id: repeater
                model: root.choices

                // A radio button whose checked state follows the owner's choice: a click only
                // reports it.
                T.RadioButton {
                    id: segment

                    required property var modelData
                    required property int index
                    readonly property bool selected: modelData.halves === root.halves
                    readonly property bool first: index === 0
                    readonly property bool last: index === root.choices.length - 1
                    readonly property color contentColor: selected ? Theme.onSecondaryContainer : Theme.onSurface

                    objectName: "amounts_" + modelData.halves
                    width: 44
                    height: segments.height
                    text: modelData.label
                    // The chosen segment is the row's one Tab stop; the others are only clicked.
                    focusPolicy: selected || activeFocus ? Qt.StrongFocus : Qt.NoFocus
                    hoverEnabled: true
                    checkable: false
                    autoExclusive: false
                    checked: selected
                    indicator: null

                    onClicked: root.choose(index)
                    Accessible.name: modelData.name
                    Accessible.ignored: !visible

                    ToolTipLoader { hovered: segment.hovered; text: segment.modelData.name }

                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: segment.first || segment.last ? height / 2 : 0
                            color: segment.selected ? Theme.secondaryContainer : "transparent"
                        }
                        // Square inner ends where a selected outer segment meets its neighbour.
                        Rectangle {
                            x: segment.first ? parent.width / 2 : 0
                            width: parent.width / 2
                            height: parent.height
                            visible: segment.selected && (segment.first || segment.last)
                            color: Theme.secondaryContainer
                        }
                        Rectangle {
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
                            focused: segment.activeFocus
                        }
                        // The row's keyboard focus is shown on the chosen factor.
                        FocusRing {
                            control: segment
                            controlRadius: segment.first || segment.last ? height / 2 : 0
                            shown: segment.activeFocus
                        }
                    }

                    contentItem: Text {
                        text: "\u00D7" + segment.modelData.label
                        font: Metrics.labelLarge
                        color: segment.contentColor
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        Accessible.ignored: true
                    }
                }
            }
        }

        // The outline around the whole group, drawn over the segment fills.
        Rectangle {
            anchors.fill: inner
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Theme.outline
            Accessible.ignored: true
        }
    }
}
