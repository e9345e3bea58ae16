import QtQuick
import QtQuick.Layouts
import Brothwell

// Ingredient lines, each behind a small primary dot centred on its first text line. Every
// line is drawn the same way.
Column {
    id: root

    property var lines: []

    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.List
    Accessible.ignored: !visible

    FontMetrics {
        id: metrics
        font: Metrics.bodyLarge
    }

    Repeater {
        model: root.lines

        Item {
            id: line

            required property string modelData

            width: root.width
            implicitHeight: label.implicitHeight
            height: implicitHeight
            Accessible.role: Accessible.ListItem
            Accessible.ignored: !visible
            Accessible.name: modelData

            Rectangle {
                x: 4
                y: (metrics.height - height) / 2
                width: 7
                height: 7
                radius: 3.5
                color: Theme.primary
            }
            Text {
                id: label
                x: 23
                width: parent.width - x
                text: line.modelData
                font: Metrics.bodyLarge
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
