import QtQuick
import QtQuick.Controls
import Brothwell

// The open-source licence notices: the application's name and version, then every component
// the program ships or links, each opening to its licence text.
FocusScope {
    id: root

    LicenseList { id: licenses }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        showBack: true
        title: "Open-source licenses"
        scrolled: !list.atYBeginning
    }

    ListView {
        id: list
        objectName: "licenseList"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        clip: true
        model: licenses
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        header: Column {
            width: list.width
            topPadding: 24
            bottomPadding: 16
            spacing: 4
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Brothwell"
                font: Metrics.headlineSmall
                color: Theme.onSurface
                Accessible.role: Accessible.Heading
                Accessible.ignored: !visible
                Accessible.name: text
            }
            Text {
                objectName: "licensesVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                text: PackageInfo.version
                font: Metrics.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
        footer: Item { width: 1; height: 32 }

        // Up and Down move between the rows, Page Up and Page Down by a screenful, Home and End
        // to the ends; the row reached has the keyboard focus, shown.
        keyNavigationEnabled: false
        Keys.onUpPressed: moveTo(currentIndex - 1)
        Keys.onDownPressed: moveTo(currentIndex + 1)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Home) moveTo(0)
            else if (event.key === Qt.Key_End) moveTo(count - 1)
            else if (event.key === Qt.Key_PageDown) movePage(1)
            else if (event.key === Qt.Key_PageUp) movePage(-1)
            else return
            event.accepted = true
        }

        function moveTo(index) {
            if (count === 0)
                return
            const target = Math.max(0, Math.min(index, count - 1))
            // The first row brings the page's heading back with it, the last one the footer.
            if (target === 0) positionViewAtBeginning()
            else if (target === count - 1) positionViewAtEnd()
            else positionViewAtIndex(target, ListView.Contain)
            // The row takes the focus first and so becomes the current one: the list's own
            // hand-over of the focus to its current entry would hide the ring.
            forceLayout()
            const entry = itemAtIndex(target)
            if (entry) entry.focusRow()
        }
        function movePage(direction) {
            const bottom = originY + Math.max(0, contentHeight - height)
            contentY = Math.max(originY, Math.min(bottom, contentY + direction * (height - 48)))
            // The row now at the middle of the view, or the end reached.
            const row = contentY <= originY ? 0 : contentY >= bottom ? count - 1
                : indexAt(width / 2, contentY + height / 2)
            const entry = row >= 0 ? itemAtIndex(row) : null
            if (entry) entry.focusRow()
        }

        // A focus scope, so that the focus the list gives its current entry reaches the row.
        delegate: FocusScope {
            id: entry
            required property int index
            required property string name
            required property string license
            required property string note
            property bool open: false
            x: (list.width - width) / 2
            width: Math.min(720, list.width - 32)
            height: entryColumn.height

            function focusRow() { row.forceActiveFocus(Qt.TabFocusReason) }

            Column {
                id: entryColumn
                width: entry.width

                ListRow {
                    id: row
                    width: entry.width
                    focus: true
                    title: entry.name
                    subtitle: entry.license
                    trailingIconName: entry.open ? "expand_less" : "expand_more"
                    Accessible.role: Accessible.Button
                    Accessible.ignored: !visible
                    Accessible.description: entry.license + (entry.open ? ", expanded" : ", collapsed")
                    onClicked: entry.open = !entry.open
                    // The row focused by Tab or a click is the list's current one, so that Up and
                    // Down go on from it, to a row brought into view.
                    onActiveFocusChanged: if (activeFocus) { list.currentIndex = entry.index; list.positionViewAtIndex(entry.index, ListView.Contain) }
                }
                Loader {
                    width: entry.width
                    active: entry.open
                    visible: active
                    sourceComponent: Column {
                        width: entry.width
                        leftPadding: 16
                        rightPadding: 16
                        bottomPadding: 16
                        spacing: 8
                        Text {
                            width: parent.width - 32
                            visible: entry.note !== ""
                            text: entry.note
                            font: Metrics.bodyMedium
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                        TextEdit {
                            width: parent.width - 32
                            readOnly: true
                            selectByMouse: true
                            activeFocusOnPress: false
                            textFormat: TextEdit.PlainText
                            text: licenses.text(entry.index)
                            font.family: "monospace"
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                            selectionColor: Theme.primaryContainer
                            selectedTextColor: Theme.onPrimaryContainer
                            wrapMode: TextEdit.Wrap
                        }
                    }
                }
            }
        }
    }
}
