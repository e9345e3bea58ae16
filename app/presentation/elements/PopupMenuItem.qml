import QtQuick
import QtQuick.Templates as T
import Brothwell

// An item of a PopupMenu: its label in the label-large style. An item of a single-choice
// list (`choice`) has a check mark in front while it is the current one (`chosen`) and an
// empty space of the same size otherwise, so that labels line up; the owner sets `chosen`,
// choosing an item does not toggle it. Highlighted (arrow keys) and hovered items take the
// state layer. (For a single choice that screen readers read as radio buttons, see
// PopupMenuChoice.)
T.MenuItem {
    id: root

    property bool choice: false
    property bool chosen: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    spacing: 12
    hoverEnabled: true

    readonly property color contentColor: enabled ? Theme.onSurface
        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)

    // The item's own checked state tells screen readers which choice is current; it follows
    // `chosen`, and a click never flips it.
    checkable: false
    checked: chosen
    Accessible.name: text
    Accessible.ignored: !visible

    contentItem: MenuRowContent {
        text: root.text
        choice: root.choice
        chosen: root.chosen
        color: root.contentColor
    }

    background: MenuRowBackground {
        color: root.contentColor
        hovered: root.hovered
        pressed: root.down
        current: root.highlighted
    }
}
