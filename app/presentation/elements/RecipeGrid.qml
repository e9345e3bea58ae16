import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Brothwell

// The responsive grid of recipe cards, built lazily as rows scroll into view. Insets: 16 left
// and right, 8 above the first row, 24 below the last; columns from GridMetrics (at most 260
// wide, 12 apart); tiles are width / 0.74 high. `model` has the roles recipeId, name, meta,
// thumbAsset, alt and hasAlcohol. `headerComponent` is built above the cards and scrolls with
// them (a screen's filter area), full width of the view.
GridView {
    id: root

    property Component headerComponent
    readonly property real innerWidth: GridMetrics.innerWidth(width)
    readonly property int columns: GridMetrics.columns(innerWidth)
    readonly property real tileWidth: GridMetrics.tileWidth(innerWidth)
    readonly property real tileHeight: GridMetrics.tileHeight(innerWidth)
    readonly property int decodeWidth: GridMetrics.cardThumbDecodeWidth(Screen.devicePixelRatio)

    // Cells are a tile plus the gap after it, over the inner width plus one gap, so columns
    // sit flush with both insets; the extra hundredth keeps rounding from losing a column.
    leftMargin: GridMetrics.insetLeft
    rightMargin: GridMetrics.insetRight - GridMetrics.gap - 0.01
    bottomMargin: GridMetrics.insetBottom - GridMetrics.gap
    cellWidth: GridMetrics.cellWidth(innerWidth)
    cellHeight: GridMetrics.cellHeight(innerWidth)
    boundsBehavior: Flickable.StopAtBounds
    // Rows below the view stay out of the room left for a message.
    clip: true
    // Rows below the view are built ahead for smooth scrolling, but only once the window has
    // shown a frame with the grid: the rows on screen come first.
    cacheBuffer: buildAhead ? 400 : 0
    activeFocusOnTab: false
    reuseItems: false

    // The grid has no current item and no key navigation of its own: the cards take focus by
    // Tab like any control. A view's current item is given focus whenever it changes (the
    // model filling, rows removed before it, arrow keys), which would pull focus out of the
    // header's fields while the user types; pinned at -1 that can never happen.
    currentIndex: -1
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1

    T.ScrollBar.vertical: AppScrollBar {}

    property bool buildAhead: false
    Timer {
        id: buildAheadTimer
        interval: 100
        onTriggered: root.buildAhead = true
    }
    Connections {
        target: root.Window.window
        enabled: !root.buildAhead && !buildAheadTimer.running
        function onFrameSwapped() { buildAheadTimer.start() }
    }

    // True until new cells have taken their place in the Tab order.
    readonly property bool tabOrderPending: sortTimer.running
    // Cells are built over several frames; one sort once they are all there. The view builds
    // the cells of new rows on its next layout, which may come after the timer: the layout is
    // done first, and the cells it builds start the timer again.
    Timer {
        id: sortTimer
        interval: 1
        onTriggered: { root.forceLayout(); TabOrder.sortCells(root) }
    }
    onCountChanged: sortTimer.restart()

    // One Tab stop into the grid: the card last focused (the first card at first); the arrow
    // keys move between the cards, Home and End go to the first and the last.
    readonly property int tabRow: focusedRow >= 0 && focusedRow < count ? focusedRow : 0
    function moveFocus(row, onHeart) {
        if (row < 0 || row >= count)
            return
        positionViewAtIndex(row, GridView.Contain)
        focusRow(row, onHeart)
    }

    // Keyboard focus on a card that leaves the model (a heart pressed on the favourites)
    // moves to the card now in its place, or to the last one, on the same part.
    property int focusedRow: -1
    function refocusRow(row, onHeart) { Qt.callLater(root.focusRow, row, onHeart) }
    function focusRow(row, onHeart) { forceLayout(); const cell = count > 0 ? itemAtIndex(Math.min(row, count - 1)) : null; if (cell) cell.focusCard(onHeart); else focusLeftEmpty() }
    // The focused card left and none is left to take the focus: the screen places it.
    signal focusLeftEmpty()

    // Focus given to the grid as a whole (its screen shown again after the page above it went)
    // lands on the card last focused. That card may have left meanwhile (a favourite removed on
    // its page): the card now in its place takes it, or the screen when none is left.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(placeFocus)
    function placeFocus() {
        const item = Window.activeFocusItem
        if (!activeFocus || focusedRow < 0 || (item !== root && item !== null && item.visible))
            return
        focusRow(focusedRow)
    }

    header: Item {
        width: root.innerWidth
        height: headerLoader.height + GridMetrics.insetTop
        Loader {
            id: headerLoader
            x: -GridMetrics.insetLeft
            width: root.width
            sourceComponent: root.headerComponent
        }
    }

    delegate: Item {
        id: cell

        required property int index
        required property var recipeId
        required property string name
        required property string meta
        required property string thumbAsset
        required property string alt
        required property bool hasAlcohol

        width: root.cellWidth
        height: root.cellHeight
        // A cell built later than its neighbours (rows coming back) still takes its place in
        // the Tab order; one sort after every batch of new cells.
        Component.onCompleted: sortTimer.restart()

        function focusCard(onHeart) { card.focusPart(onHeart, Qt.TabFocusReason) }
        // A removed cell's index is already -1 when it hears of the removal: the row it had
        // is kept while it holds the focus.
        readonly property bool focused: card.activeFocus
        // A cell already removed from the model (its card given the focus back after the page
        // above went) hands it on to the card now in its row.
        onFocusedChanged: if (focused) { if (index >= 0) root.focusedRow = index; else root.refocusRow(root.focusedRow, card.heartFocused) }
        onIndexChanged: if (focused && index >= 0) root.focusedRow = index
        GridView.onRemove: if (focused) root.refocusRow(root.focusedRow, card.heartFocused)

        // Above its neighbours while focused, so that nothing covers the focus ring.
        z: card.activeFocus ? 1 : 0

        Keys.onLeftPressed: root.moveFocus(index - 1, card.heartFocused)
        Keys.onRightPressed: root.moveFocus(index + 1, card.heartFocused)
        Keys.onUpPressed: root.moveFocus(index - root.columns, card.heartFocused)
        Keys.onDownPressed: root.moveFocus(index + root.columns, card.heartFocused)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Home) root.moveFocus(0, false)
            else if (event.key === Qt.Key_End) root.moveFocus(root.count - 1, false)
            else return
            event.accepted = true
        }

        RecipeCard {
            id: card
            width: root.tileWidth
            height: root.tileHeight
            recipeId: cell.recipeId
            name: cell.name
            meta: cell.meta
            thumbAsset: cell.thumbAsset
            alt: cell.alt
            hasAlcohol: cell.hasAlcohol
            decodeWidth: root.decodeWidth
            tabStop: cell.index === root.tabRow
        }
    }
}
