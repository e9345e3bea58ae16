import QtQuick
import QtQuick.Controls
import Brothwell

// A page's vertical scrolling body: its content in a column centred and at most
// `maximumContentWidth` wide, 16 in from the sides, with `topInset` and `bottomInset` above
// and below. It scrolls even when the content is shorter than the view. Up, Down, Page Up,
// Page Down, Home and End scroll it; `reveal(item)` scrolls a focused item into view.
Flickable {
    id: root

    property real maximumContentWidth: 720
    property real topInset: 0
    property real bottomInset: 32
    default property alias contentData: column.data

    contentWidth: width
    contentHeight: Math.max(height + 1, column.height + topInset + bottomInset)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    activeFocusOnTab: false

    // The extra pixel that keeps a short page scrollable is no reason to show a bar.
    ScrollBar.vertical: AppScrollBar {
        policy: column.height + root.topInset + root.bottomInset > root.height
                ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }

    Item {
        id: column
        x: (root.width - width) / 2
        y: root.topInset
        width: Math.min(root.maximumContentWidth, Math.max(0, root.width - 32))
        height: childrenRect.height
    }

    function scrollBy(dy) { contentY = Math.max(0, Math.min(contentHeight - height, contentY + dy)) }

    function reveal(item) {
        const r = item.mapToItem(column, 0, 0)
        const top = r.y + topInset - 8
        const bottom = r.y + topInset + item.height + 8
        if (top < contentY) contentY = Math.max(0, top)
        else if (bottom > contentY + height) contentY = Math.min(contentHeight - height, bottom - height)
    }

    Keys.onUpPressed: scrollBy(-48)
    Keys.onDownPressed: scrollBy(48)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_PageDown) scrollBy(height - 48)
        else if (event.key === Qt.Key_PageUp) scrollBy(-(height - 48))
        else if (event.key === Qt.Key_Home) contentY = 0
        else if (event.key === Qt.Key_End) contentY = Math.max(0, contentHeight - height)
        else return
        event.accepted = true
    }
}
