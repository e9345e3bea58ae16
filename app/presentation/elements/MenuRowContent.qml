import QtQuick
import Brothwell

// The inside of a menu row: for a row of a single-choice list (`choice`), a check mark while it
// is the current one (`chosen`) or an empty space of the same size, so that labels line up;
// then the label in the label-large style.
Row {
    id: root

    property string text
    property bool choice: false
    property bool chosen: false
    property color color: Theme.onSurface

    spacing: 12

    Item {
        visible: root.choice
        width: Metrics.iconSize
        height: Metrics.iconSize
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            anchors.centerIn: parent
            visible: root.chosen
            name: "check"
            color: root.color
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: Metrics.labelLarge
        color: root.color
        Accessible.ignored: true
    }
}
