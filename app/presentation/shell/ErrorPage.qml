import QtQuick
import Brothwell

// Shown for a location that matches no route.
Item {
    AppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: ""
        showBack: Router.canGoBack
    }

    EmptyState {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        iconName: Icons.noodleBowl
        title: "This recipe could not be found."
        message: ""
        actionLabel: "Browse recipes"
        action: function() { Router.go("/") }
    }
}
