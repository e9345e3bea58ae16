import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brothwell

// The print dialog of the window: the printers of the system (the default one first) and
// "Save as PDF" (first when there is no printer), the number of copies and the pages for a
// printer. It answers the question PrintDialogHost holds; Escape and a click outside cancel.
Popup {
    id: root

    readonly property bool saving: printerBox.currentIndex === PrintDialogHost.saveAsPdfIndex
    readonly property bool pagesOk: saving || PrintDialogHost.pagesValid(pagesField.text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    focus: true
    padding: 24
    visible: PrintDialogHost.open
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The control that opened the dialog has the focus again when it closes.
    readonly property FocusReturn focusReturn: FocusReturn {}
    onAboutToShow: focusReturn.remember(parent ? parent.Window.activeFocusItem : null)
    onClosed: { PrintDialogHost.cancel(); focusReturn.giveBack() }
    // The box may have the focus already, given by the popup as it opened: its reason (which
    // decides the focus ring) is set as well.
    onOpened: { printerBox.forceActiveFocus(InputMode.focusReason()); printerBox.focusReason = InputMode.focusReason() }

    palette.base: Theme.surfaceContainerHighest
    palette.text: Theme.onSurface
    palette.button: Theme.surfaceContainerHighest
    palette.buttonText: Theme.onSurface
    palette.window: Theme.surfaceContainerHigh
    palette.windowText: Theme.onSurface
    palette.highlight: Theme.primary
    palette.highlightedText: Theme.onPrimary
    palette.mid: Theme.outline
    palette.dark: Theme.outline

    background: Rectangle {
        color: Theme.surfaceContainerHigh
        radius: Metrics.radiusExtraLarge
    }

    contentItem: ColumnLayout {
        spacing: 16
        // A popup is no item: the dialog's role and name sit on its content.
        Accessible.role: Accessible.Dialog
        // The popup's own item, a focus scope, would read as focused together with the
        // control inside that has the focus: it leaves the tree.
        onParentChanged: if (parent) parent.Accessible.ignored = true
        Accessible.ignored: !visible
        Accessible.name: "Print " + PrintDialogHost.documentName

        Text {
            Layout.fillWidth: true
            text: "Print"
            font: Metrics.headlineSmall
            color: Theme.onSurface
        }
        Text {
            Layout.fillWidth: true
            text: PrintDialogHost.documentName
            font: Metrics.bodyMedium
            color: Theme.onSurfaceVariant
            elide: Text.ElideMiddle
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 16
            rowSpacing: 12

            Label { text: "Destination"; color: Theme.onSurface; font: Metrics.bodyMedium }
            ComboBox {
                id: printerBox
                objectName: "printerBox"
                Layout.fillWidth: true
                model: PrintDialogHost.destinations
                font: Metrics.bodyLarge
                Accessible.name: "Destination"
                // Enter opens the list, as Space does; in the open list it chooses. The box closes
                // its list when Enter is released, so the list opens on the release too.
                property bool openOnRelease: false
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
                        openOnRelease = true
                        event.accepted = true
                    }
                }
                Keys.onReleased: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && openOnRelease) {
                        openOnRelease = false
                        popup.open()
                        event.accepted = true
                    }
                }

                contentItem: Text {
                    leftPadding: 16
                    rightPadding: printerBox.indicator.width + 8
                    text: printerBox.displayText
                    font: printerBox.font
                    color: Theme.onSurface
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                indicator: Icon {
                    x: printerBox.width - width - 12
                    y: (printerBox.height - height) / 2
                    name: printerBox.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
                    color: Theme.onSurfaceVariant
                }
                background: Rectangle {
                    implicitWidth: 200
                    implicitHeight: 56
                    radius: Metrics.radiusExtraSmall
                    color: "transparent"
                    border.width: printerBox.activeFocus || printerBox.popup.visible ? 2 : 1
                    border.color: printerBox.activeFocus || printerBox.popup.visible ? Theme.primary : Theme.outline
                    FocusRing {
                        control: printerBox
                        controlRadius: parent.radius
                    }
                }
                delegate: ItemDelegate {
                    id: destination
                    required property int index
                    required property string modelData
                    objectName: "printerChoice"
                    width: ListView.view ? ListView.view.width : implicitWidth
                    implicitHeight: 48
                    text: modelData
                    font: printerBox.font
                    highlighted: printerBox.highlightedIndex === index
                    contentItem: Text {
                        leftPadding: 4
                        text: destination.text
                        font: destination.font
                        color: Theme.onSurface
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        color: destination.highlighted || destination.hovered
                               ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                               : printerBox.currentIndex === destination.index ? Theme.secondaryContainer : "transparent"
                    }
                }
                popup: Popup {
                    objectName: "printerList"
                    y: printerBox.height + 4
                    width: printerBox.width
                    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                    topPadding: 8
                    bottomPadding: 8
                    padding: 0
                    contentItem: ListView {
                        clip: true
                        implicitHeight: contentHeight
                        model: printerBox.popup.visible ? printerBox.delegateModel : null
                        currentIndex: printerBox.highlightedIndex
                        highlightMoveDuration: 0
                    }
                    background: Item {
                        Elevation {
                            anchors.fill: parent
                            radius: Metrics.radiusExtraSmall
                            level: 2
                        }
                        Rectangle {
                            objectName: "printerListSurface"
                            anchors.fill: parent
                            radius: Metrics.radiusExtraSmall
                            color: Theme.surfaceContainer
                        }
                    }
                }
            }

            Label { text: "Copies"; visible: !root.saving; color: Theme.onSurface; font: Metrics.bodyMedium }
            SpinBox {
                visible: !root.saving
                id: copiesBox
                objectName: "copiesBox"
                from: 1
                to: 99
                value: 1
                editable: true
                Accessible.name: "Copies"
            }

            Label { text: "Pages"; visible: !root.saving; color: Theme.onSurface; font: Metrics.bodyMedium }
            TextField {
                visible: !root.saving
                id: pagesField
                objectName: "pagesField"
                Layout.fillWidth: true
                placeholderText: "All pages, or e.g. 1-2, 4"
                color: Theme.onSurface
                placeholderTextColor: Theme.onSurfaceVariant
                font: Metrics.bodyLarge
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                background: FieldBackground { input: pagesField }
                Accessible.name: "Pages"
                Accessible.description: root.pagesOk ? "" : "Not a list of pages"
                onAccepted: printButton.clicked()
            }

            Item { width: 1; height: 1; visible: !root.pagesOk }
            Text {
                visible: !root.pagesOk
                text: "Type page numbers and ranges, such as 1-2, 4."
                color: Theme.error
                font: Metrics.bodySmall
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                id: closeButton
                objectName: "cancelPrint"
                text: "Cancel"
                onClicked: root.close()
            }
            TextButton {
                id: printButton
                objectName: "confirmPrint"
                enabled: root.pagesOk
                text: root.saving ? "Save" : "Print"
                onClicked: PrintDialogHost.accept(printerBox.currentIndex, copiesBox.value, pagesField.text)
            }
        }
    }

    Connections {
        target: PrintDialogHost
        function onRequestChanged() {
            if (!PrintDialogHost.open)
                return
            printerBox.currentIndex = 0
            copiesBox.value = 1
            pagesField.text = ""
        }
    }
}
