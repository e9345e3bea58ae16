import QtQuick
import QtQuick.Layouts
import Brothwell

// The chef's tip of a recipe or sauce.
Card {
    id: root

    property string tip

    Layout.fillWidth: true
    color: Theme.secondaryContainer
    padding: 16
    implicitWidth: 320

    Row {
        id: row
        width: parent.width
        spacing: 12
        Icon {
            name: "lightbulb_outline"
            color: Theme.onSecondaryContainer
        }
        Column {
            width: parent.width - 36
            spacing: 4
            Text {
                width: parent.width
                text: "Chef's tip"
                font: Metrics.titleSmall
                color: Theme.onSecondaryContainer
                Accessible.role: Accessible.Heading
                Accessible.ignored: !visible
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: root.tip
                font: Metrics.bodyMedium
                color: Theme.onSecondaryContainer
                wrapMode: Text.Wrap
            }
        }
    }
}
