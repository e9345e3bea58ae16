import QtQuick
import QtQuick.Layouts
import Brothwell

// Ingredient lines, each behind a small primary dot centred on its first text line. Every
// line is drawn the same way; a line whose amounts were rounded ends with a quiet "≈".
Column {
    id: root

    // Lines as text, or as {text, rough, name, html} maps for scaled lines (name: what a screen
    // reader says, html: the text escaped for styled text).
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

            required property var modelData
            readonly property bool plain: typeof modelData === "string"
            readonly property bool rough: !plain && modelData.rough

            width: root.width
            implicitHeight: label.implicitHeight
            height: implicitHeight
            Accessible.role: Accessible.ListItem
            Accessible.ignored: !visible
            Accessible.name: plain ? modelData : modelData.name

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
                objectName: "ingredientText"
                // The mark stays on the line of the last word.
                text: line.rough ? line.modelData.html + "\u00A0<font color=\"" + Theme.onSurfaceVariant + "\">\u2248</font>"
                                 : line.plain ? line.modelData : line.modelData.text
                textFormat: line.rough ? Text.StyledText : Text.PlainText
                font: Metrics.bodyLarge
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
