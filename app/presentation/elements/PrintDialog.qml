import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brothwell

// The print dialog of the window: the printers of the system (the default one first), the
// number of copies and the pages, or a note that no printer is set up. It answers the
// question PrintDialogHost holds; Escape and a click outside cancel.
Popup {
    id: root

    readonly property bool pagesOk: PrintDialogHost.pagesValid(pagesField.text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    focus: true
    padding: 24
    visible: PrintDialogHost.open
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: PrintDialogHost.cancel()
    onOpened: PrintDialogHost.hasDestinations ? printerBox.forceActiveFocus() : closeButton.forceActiveFocus()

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

        Text {
            objectName: "noPrinter"
            Layout.fillWidth: true
            visible: !PrintDialogHost.hasDestinations
            text: "No printer is set up. Add a printer in your system's printer settings, then try again."
            wrapMode: Text.WordWrap
            font: Metrics.bodyMedium
            color: Theme.onSurface
        }

        GridLayout {
            Layout.fillWidth: true
            visible: PrintDialogHost.hasDestinations
            columns: 2
            columnSpacing: 16
            rowSpacing: 12

            Label { text: "Printer"; color: Theme.onSurface; font: Metrics.bodyMedium }
            ComboBox {
                id: printerBox
                objectName: "printerBox"
                Layout.fillWidth: true
                model: PrintDialogHost.destinations
                Accessible.name: "Printer"
            }

            Label { text: "Copies"; color: Theme.onSurface; font: Metrics.bodyMedium }
            SpinBox {
                id: copiesBox
                objectName: "copiesBox"
                from: 1
                to: 99
                value: 1
                editable: true
                Accessible.name: "Copies"
            }

            Label { text: "Pages"; color: Theme.onSurface; font: Metrics.bodyMedium }
            TextField {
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
                text: PrintDialogHost.hasDestinations ? "Cancel" : "Close"
                onClicked: root.close()
            }
            TextButton {
                id: printButton
                objectName: "confirmPrint"
                visible: PrintDialogHost.hasDestinations
                enabled: root.pagesOk
                text: "Print"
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
