import QtQuick
import Brothwell

// The Material small top app bar: surface colour, the title at the start, an optional back
// button before it and the actions (this item's children) at the end. While `scrolled` (content
// passes under it) it takes the surface-container tint and a faint shadow.
Rectangle {
    id: root

    property string title
    property bool showBack: false
    // The back button calls Router.back() unless this is false; backClicked() is emitted
    // either way.
    property bool routerBack: true
    property bool scrolled: false
    // Qt.TabFocus where a click on back must leave the keyboard focus where it is.
    property int backFocusPolicy: Qt.StrongFocus

    default property alias actions: actionRow.data

    signal backClicked()

    implicitWidth: 360
    implicitHeight: Metrics.appBarHeight
    z: 1
    color: scrolled ? Theme.surfaceContainer : Theme.surface
    Behavior on color { ColorAnimation { duration: Motion.themeFade; easing.type: Easing.Linear } }

    Accessible.role: Accessible.ToolBar
    Accessible.ignored: !visible
    Accessible.name: title

    IconButton {
        id: back
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        objectName: "backButton"
        visible: root.showBack
        focusPolicy: root.backFocusPolicy
        iconName: "arrow_back"
        iconColor: Theme.onSurface
        toolTip: "Back"
        onClicked: {
            root.backClicked()
            if (root.routerBack) Router.back()
        }
    }

    Text {
        objectName: "appBarTitle"
        anchors.left: parent.left
        anchors.leftMargin: root.showBack ? 56 : 16
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font: Metrics.titleLarge
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
        Accessible.ignored: !visible
        Accessible.name: text
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }

    // Elevation 1 while content scrolls under the bar.
    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 3
        opacity: root.scrolled ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.fast } }
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, Theme.dark ? 0.35 : 0.12) }
            GradientStop { position: 1; color: "transparent" }
        }
        Accessible.ignored: true
    }
}
