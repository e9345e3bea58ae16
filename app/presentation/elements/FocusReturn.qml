import QtQuick
import Brothwell

// The keyboard focus of a dialog or sheet: remember() the control that had the focus as the
// popup opens, giveBack() as it closes (Qt 6.4's popups hand the focus to the window instead).
// The control gets it back when it is still shown and enabled and nothing else took the focus
// meanwhile, with its focus ring when it had one or when the keyboard is in use.
QtObject {
    property Item opener: null
    property bool openerShowedFocus: false

    function remember(item) {
        const window = item ? item.Window.window : null
        // The window's own item is no control: focus left a control that went away or was disabled.
        opener = item && window && item !== window.contentItem ? item : null
        openerShowedFocus = opener !== null && opener.visualFocus === true
    }

    function giveBack() {
        if (opener && opener.visible && opener.enabled && landsOnNothing(opener.Window.activeFocusItem))
            opener.forceActiveFocus(openerShowedFocus || InputMode.keyboard ? Qt.TabFocusReason : Qt.PopupFocusReason)
    }

    function landsOnNothing(item) { return !item || item === opener.Window.contentItem || !item.visible }
}
