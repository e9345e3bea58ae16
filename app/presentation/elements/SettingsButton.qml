import QtQuick
import Brothwell

// The settings action of a tab screen's app bar: the gear outline in the on-surface colour,
// opening "/settings" above the shell.
IconButton {
    objectName: "settingsButton"
    iconName: "settings_outline"
    iconColor: Theme.onSurface
    toolTip: "Settings"
    onClicked: Router.open("/settings")
}
