import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material menu: a surface-container sheet with an elevation shadow, opened below its
// parent (the control that opens it). Arrow keys move through the items, Enter chooses, Escape
// closes. Keyboard focus goes back to `opener` when the menu closes with focus inside it, so
// the user never lands on nothing. Put PopupMenuItem children in it.
T.Menu {
    id: root

    property Item opener: parent
    // Focus goes back to the opener shown as keyboard focus when the menu was opened from the
    // keyboard.
    property int returnReason: Qt.PopupFocusReason

    y: parent ? parent.height : 0
    modal: false
    focus: true
    // A press on the opener must not close the menu first: the opener's click toggles it.
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
    topPadding: 8
    bottomPadding: 8
    margins: 8
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    onAboutToShow: returnReason = opener && opener.visualFocus === true ? Qt.TabFocusReason : Qt.PopupFocusReason
    // Opened from the keyboard, the first item takes the focus (not the menu itself), so that
    // the arrows start from there and screen readers read an item.
    onOpened: if (returnReason === Qt.TabFocusReason) { currentIndex = -1; currentIndex = 0 }
    // The menu gives the keyboard focus to its menu items only: a PopupMenuChoice that the arrows
    // reach takes it here.
    onCurrentIndexChanged: {
        const item = itemAt(currentIndex)
        if (item && !(item instanceof T.MenuItem) && opened)
            item.forceActiveFocus(Qt.TabFocusReason)
    }
    // Unless the close came with a click that put focus on another control.
    onClosed: if (opener && opener.visible && landsOnNothing(opener.Window.activeFocusItem)) opener.forceActiveFocus(returnReason)

    function landsOnNothing(item) { return !item || item === opener.Window.contentItem || !item.visible }

    delegate: PopupMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: root.contentModel
        interactive: Window.window ? contentHeight + root.topPadding + root.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: root.currentIndex
        T.ScrollIndicator.vertical: AppScrollIndicator {}
        // The menu for screen readers is the list's content item, the parent of the items: the
        // popup's item and this list are focus scopes, which would read as focused together
        // with the item that has the focus.
        onParentChanged: if (parent) parent.Accessible.ignored = true
        Component.onCompleted: contentItem.Accessible.role = Accessible.PopupMenu
    }

    background: Item {
        implicitWidth: 200
        implicitHeight: 48
        Elevation {
            anchors.fill: parent
            radius: surface.radius
            level: 2
        }
        Rectangle {
            id: surface
            anchors.fill: parent
            radius: Metrics.radiusExtraSmall
            color: Theme.surfaceContainer
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.fast }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.fast }
    }
}
