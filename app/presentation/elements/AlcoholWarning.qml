import QtQuick
import QtQuick.Layouts
import Brothwell

// The alcohol notice of a recipe or sauce: nothing at all (no space either) without words,
// otherwise an error-container card that screen readers read as one unit.
Card {
    id: root

    property var words: []

    readonly property bool shown: words !== null && words !== undefined && words.length > 0
    readonly property string title: shown ? S.alcoholWarningTitle(words) : ""
    readonly property string body: S.alcoholAdvice()

    Layout.fillWidth: true
    visible: shown
    color: Theme.errorContainer
    padding: 16
    implicitWidth: 320
    implicitHeight: shown ? row.implicitHeight + 2 * padding : 0
    height: shown ? implicitHeight : 0

    Accessible.role: Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: shown ? title + ". " + body : ""

    Row {
        id: row
        width: parent.width
        spacing: 12
        Icon {
            name: "warning_amber"
            color: Theme.onErrorContainer
        }
        Column {
            width: parent.width - 36
            spacing: 4
            Text {
                objectName: "alcoholWarningTitle"
                width: parent.width
                text: root.title
                font: Metrics.titleSmall
                color: Theme.onErrorContainer
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: root.body
                font: Metrics.bodyMedium
                color: Theme.onErrorContainer
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
