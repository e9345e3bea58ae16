import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 800
    height: 600
    // Watching the input from the start, as the window does.
    readonly property bool keyboardInUse: InputMode.keyboard

    ShareAndPrint {
        id: block
        width: parent.width
        recipeId: "1"
    }

    PrintDialog {
        id: dialog
    }

    TestCase {
        name: "ShareAndPrint"
        when: windowShown && CatalogState.status === CatalogState.Loaded

        function initTestCase() {
            CatalogState.ensureLoaded()
        }

        function cleanup() {
            PrintDialogHost.cancel()
            Messages.dismiss()
            block.width = testRoot.width
        }

        function button(name) {
            return findChild(block, name)
        }

        function test_buttons() {
            const share = button("shareButton")
            const print = button("printButton")
            compare(share.text, "Share recipe")
            compare(print.text, "Print recipe")
            compare(share.Accessible.name, "Share recipe")
            verify(share.enabled && print.enabled)
            // Side by side, 12 apart, when there is room.
            const at = print.mapToItem(block, 0, 0)
            compare(at.y, share.y)
            compare(at.x, share.x + share.width + 12)
        }

        function test_wrapsWhenNarrow() {
            const share = button("shareButton")
            const print = button("printButton")
            block.width = share.width + 20
            waitForRendering(block)
            const at = print.mapToItem(block, 0, 0)
            compare(at.x, 0)
            compare(at.y, share.height + 12)
        }

        function test_shareFallsBackToTheClipboard() {
            mouseClick(button("shareButton"))
            tryCompare(Messages, "visible", true)
            compare(Messages.text, "Sharing is not available here, so the recipe was copied to the clipboard.")
            verify(!block.busy)
        }

        function test_printCancelled() {
            const print = button("printButton")
            mouseClick(print)
            // Busy at once: the button is disabled and shows the progress indicator.
            verify(block.busy)
            verify(!print.enabled)
            tryCompare(PrintDialogHost, "open", true, 10000)
            tryCompare(dialog, "opened", true)
            compare(PrintDialogHost.destinations, ["Kitchen printer", "Office printer", "Save as PDF"])
            compare(PrintDialogHost.documentName, "Shoyu Chashu Ramen.pdf")
            verify(print.busy)
            const spinner = findChild(print, "busyIndicator")
            verify(spinner.visible && spinner.item !== null && spinner.item.running)
            compare(spinner.item.color, print.effectiveContentColor)
            keyClick(Qt.Key_Escape)
            tryCompare(PrintDialogHost, "open", false)
            tryCompare(block, "busy", false)
            verify(print.enabled)
            verify(!spinner.visible)
            verify(!Messages.visible)
        }

        function test_printConfirmed() {
            mouseClick(button("printButton"))
            tryCompare(dialog, "opened", true, 10000)
            const confirm = findChild(dialog.contentItem, "confirmPrint")
            verify(confirm.visible && confirm.enabled)
            mouseClick(confirm)
            tryCompare(block, "busy", false)
            verify(!Messages.visible)
            verify(!dialog.visible)
        }

        function test_saveAsPdf_data() {
            return [
                { tag: "saved", file: "Soup.pdf", message: "Saved Soup.pdf" },
                { tag: "file chooser cancelled", file: "", message: "" },
            ]
        }

        function test_saveAsPdf(data) {
            testFiles.chooserAnswer = data.file ? testFiles.path(data.file) : ""
            mouseClick(button("printButton"))
            tryCompare(dialog, "opened", true, 10000)
            const box = findChild(dialog.contentItem, "printerBox")
            const confirm = findChild(dialog.contentItem, "confirmPrint")
            const copies = findChild(dialog.contentItem, "copiesBox")
            // Chosen with the keyboard, as the list's last entry.
            verify(box.activeFocus)
            keyClick(Qt.Key_End)
            compare(box.currentIndex, PrintDialogHost.saveAsPdfIndex)
            compare(box.displayText, "Save as PDF")
            // Copies and pages are for printers; the button says what it does.
            verify(!copies.visible)
            compare(confirm.text, "Save")
            mouseClick(confirm)
            tryCompare(block, "busy", false)
            compare(testFiles.suggestedNames[testFiles.suggestedNames.length - 1], "Shoyu Chashu Ramen.pdf")
            if (!data.file) {
                verify(!Messages.visible)
                return
            }
            tryCompare(Messages, "visible", true)
            compare(Messages.text, data.message)
            compare(Messages.actionLabel, "Open")
            compare(testFiles.head(testFiles.path(data.file), 5), "%PDF-")
            Messages.trigger()
            compare(testFiles.opened[testFiles.opened.length - 1], "file://" + testFiles.path(data.file))
        }

        // The print button focused by the keyboard and pressed by Space, Enter or Ctrl+P: the
        // dialog's destination has the focus, shown; every way of closing the dialog gives the
        // focus back to the button, shown, once it can take it again.
        function test_focusReturnsToPrint_data() {
            return [
                { tag: "Space, Escape", open: Qt.Key_Space, close: "escape" },
                { tag: "Enter, Cancel", open: Qt.Key_Return, close: "cancelPrint" },
                { tag: "Ctrl+P, Print", open: "ctrlP", close: "confirmPrint" },
                { tag: "Space, click outside", open: Qt.Key_Space, close: "outside" },
                { tag: "Space, Enter on Print", open: Qt.Key_Space, close: "enter" },
            ]
        }

        function test_focusReturnsToPrint(data) {
            const print = button("printButton")
            print.forceActiveFocus(Qt.TabFocusReason)
            verify(print.visualFocus)
            if (data.open === "ctrlP")
                keyClick(Qt.Key_P, Qt.ControlModifier)
            else
                keyClick(data.open)
            tryCompare(dialog, "opened", true, 10000)
            const box = findChild(dialog.contentItem, "printerBox")
            tryVerify(() => box.activeFocus)
            verify(box.visualFocus)
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.close === "outside") {
                mouseClick(testRoot, 2, 2)
            } else if (data.close === "enter") {
                const confirm = findChild(dialog.contentItem, "confirmPrint")
                confirm.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(findChild(dialog.contentItem, data.close))
            }
            tryCompare(dialog, "visible", false)
            tryCompare(block, "busy", false)
            tryVerify(() => print.activeFocus, 2000, "focus is on " + testRoot.Window.activeFocusItem)
            if (data.close !== "outside" && data.close !== "cancelPrint" && data.close !== "confirmPrint")
                verify(print.visualFocus)
        }

        // Enter and Space open the destination's list, the arrows and Enter choose in it; the
        // list is in the dialog's colours and type size.
        function test_destinationListByKeys_data() {
            return [ { tag: "Enter", key: Qt.Key_Return }, { tag: "Space", key: Qt.Key_Space } ]
        }

        function test_destinationListByKeys(data) {
            const print = button("printButton")
            print.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(dialog, "opened", true, 10000)
            const box = findChild(dialog.contentItem, "printerBox")
            tryVerify(() => box.activeFocus)
            keyClick(data.key)
            tryCompare(box.popup, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
            compare(box.currentIndex, 1)
            compare(box.displayText, "Office printer")
            verify(box.activeFocus)
            const pages = findChild(dialog.contentItem, "pagesField")
            compare(box.font.pixelSize, pages.font.pixelSize)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "opened", true)
            const surface = findChild(box.popup.background, "printerListSurface")
            compare(surface.color, Theme.surfaceContainer)
            let choice = null
            tryVerify(() => (choice = findChild(box.popup.contentItem, "printerChoice")) !== null)
            compare(choice.font.pixelSize, pages.font.pixelSize)
            compare(choice.contentItem.color, Theme.onSurface)
            keyClick(Qt.Key_Escape)
            tryCompare(box.popup, "visible", false)
            verify(dialog.visible)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        function test_badPagesKeepPrintDisabled() {
            mouseClick(button("printButton"))
            tryCompare(dialog, "opened", true, 10000)
            const pages = findChild(dialog.contentItem, "pagesField")
            const confirm = findChild(dialog.contentItem, "confirmPrint")
            pages.text = "3-1"
            verify(!confirm.enabled)
            pages.text = "1-2, 4"
            verify(confirm.enabled)
            mouseClick(findChild(dialog.contentItem, "cancelPrint"))
            tryCompare(block, "busy", false)
        }
    }
}
