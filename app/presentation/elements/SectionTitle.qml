import QtQuick
import QtQuick.Layouts
import Brothwell

// A heading inside a screen: large title, 24 above and 8 below, filling the row.
Text {
    id: root

    property string title
    // Scrolled into view with the control that follows it.
    readonly property bool keepsWithNext: true

    Layout.fillWidth: true
    text: title
    font: Metrics.titleLarge
    color: Theme.onSurface
    topPadding: 24
    bottomPadding: 8
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.ignored: !visible
    Accessible.name: title
}
