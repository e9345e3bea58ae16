import QtQuick
import Brothwell

// A page whose screen is not built yet: its app bar with the title (and, on stacked pages,
// the back button) over a short note.
Item {
    id: root

    property string title
    property bool stacked: false
    property bool showSettings: !stacked

    AppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: root.title
        showBack: root.stacked
        SettingsButton {
            visible: root.showSettings
        }
    }

    EmptyState {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        iconName: Icons.noodleBowl
        title: root.title
        message: "This page is on its way."
    }
}
