import QtQuick
import QtQuick.Templates as T
import Brothwell

// A row of a PopupMenu's single-choice list: a radio button for screen readers (Qt 6.4 reads
// every menu item as a plain menu item), checked while it is the current choice (`chosen`,
// which the owner sets; choosing never flips it). It looks like a PopupMenuItem with `choice`.
// Choosing it, by click, Space or Enter, reports `triggered()`; the owner closes the menu. The
// menu's arrow keys reach it like its other items.
T.RadioButton {
    id: root

    property bool chosen: false

    signal triggered()

    readonly property color contentColor: enabled ? Theme.onSurface
        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    checkable: false
    autoExclusive: false
    checked: chosen
    indicator: null

    onClicked: root.triggered()
    Keys.onReturnPressed: root.triggered()
    Keys.onEnterPressed: root.triggered()
    Accessible.name: text
    Accessible.ignored: !visible

    contentItem: MenuRowContent {
        text: root.text
        choice: true
        chosen: root.chosen
        color: root.contentColor
    }

    background: MenuRowBackground {
        color: root.contentColor
        hovered: root.hovered
        pressed: root.down
        current: root.activeFocus
    }
}
