import QtQuick
import QtTest
import Brothwell

// The scrolling chip row: it fades out where chips lie beyond an edge, and a vertical wheel
// scrolls it sideways until it reaches its end.
Item {
    id: testRoot
    width: 600
    height: 400

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: 2000

        ChipRow {
            id: row
            width: 300
            model: ["All styles", "Asian Classics", "Spicy & Bold", "Creamy & Rich", "Western Fusion", "Herb & Fresh"]
            delegate: FilterChip {
                required property string modelData
                text: modelData
            }
        }
    }

    TestCase {
        name: "ChipRow"
        when: windowShown

        function init() {
            row.positionViewAtBeginning()
            row.contentX = row.originX - row.leftMargin
            page.contentY = 0
        }

        function test_vertical_wheel_scrolls_the_row_then_the_page() {
            const before = row.contentX
            mouseWheel(row, 150, 20, 0, -120)
            verify(row.contentX > before, "the row moved: " + before + " -> " + row.contentX)
            compare(page.contentY, 0)
            for (let i = 0; i < 40 && !row.atXEnd; ++i)
                mouseWheel(row, 150, 20, 0, -120)
            verify(row.atXEnd)
            // At the end the wheel goes on to the page.
            mouseWheel(row, 150, 20, 0, -120)
            tryVerify(() => page.contentY > 0)
        }
    }
}
