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
    // Qt 6.4's popups hand the focus to the window when they close: it goes back to the
    // control that opened this one instead, when that is still shown.
    property Item opener: null
    onAboutToShow: opener = parent ? parent.Window.activeFocusItem : null
    onClosed: { PrintDialogHost.cancel(); if (opener && opener.visible && opener.enabled) opener.forceActiveFocus(Qt.PopupFocusReason) }
    onOpened: printerBox.forceActiveFocus()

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
                Accessible.name: "Destination"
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
