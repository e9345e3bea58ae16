import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 800
    height: 600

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
