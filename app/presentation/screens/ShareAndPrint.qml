import QtQuick
import Brothwell

// "Share recipe" and "Print recipe" at the end of a recipe's details, side by side and
// wrapping onto a new row when the width does not suffice.
Flow {
    id: root

    // Recipe ids are 64-bit integers, passed as text.
    property string recipeId
    readonly property alias busy: state.busy

    spacing: 12

    ShareAndPrintState {
        id: state
        recipeId: root.recipeId
    }

    TonalButton {
        id: shareButton
        objectName: "shareButton"
        text: "Share recipe"
        iconName: "share_outline"
        onClicked: state.share(width > 0 && height > 0 ? Qt.rect(mapToGlobal(0, 0).x, mapToGlobal(0, 0).y, width, height) : Qt.rect(0, 0, 0, 0))
    }

    // The button and, where documents cannot be made, the tooltip saying why.
    Item {
        implicitWidth: printButton.implicitWidth
        implicitHeight: printButton.implicitHeight
        width: implicitWidth
        height: implicitHeight

        TonalButton {
            id: printButton
            objectName: "printButton"
            text: "Print recipe"
            iconName: "print_outline"
            busy: state.busy
            enabled: !state.busy && state.documentsUnavailable === ""
            toolTip: state.documentsUnavailable === "" ? "Print recipe (Ctrl+P)" : state.documentsUnavailable
            Accessible.description: state.documentsUnavailable !== "" ? state.documentsUnavailable : state.busy ? "Preparing the document" : ""
            onClicked: root.startPrint()
        }

        DisabledReason {
            control: printButton
            reason: state.documentsUnavailable
        }
    }

    // Print disables its button at once, which takes the focus from it: the button has it back
    // once printing has ended, unless the user has put it elsewhere meanwhile.
    property bool printHadFocus: false
    property bool printShowedFocus: false
    function startPrint() {
        printHadFocus = printButton.activeFocus
        printShowedFocus = printButton.visualFocus
        state.print()
    }
    Connections {
        target: state
        function onBusyChanged() {
            if (state.busy || !root.printHadFocus)
                return
            root.printHadFocus = false
            const now = root.Window.activeFocusItem
            if (root.visible && (!now || now === root.Window.contentItem || !now.visible))
                printButton.forceActiveFocus(root.printShowedFocus || InputMode.keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }

    // The focus goes to the button first, so the print dialog gives it back there.
    Shortcut {
        sequences: [StandardKey.Print]
        enabled: root.visible && printButton.enabled
        onActivated: { printButton.forceActiveFocus(Qt.ShortcutFocusReason); root.startPrint() }
    }
}
