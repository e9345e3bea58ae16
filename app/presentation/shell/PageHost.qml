import QtQuick
import Brothwell

// One page stacked above the shell, built for its route kind. It keeps its identity while
// pages above it come and go.
FocusScope {
    id: root

    property int pageKind
    property var pageId: -1
    // The same id as decimal text, exact for any 64-bit id.
    property string pageIdText: "-1"
    // The location the page was reached by; screens read 64-bit ids from it exactly.
    property string pageLocation
    // Gives the focus back to where it was when the pages above this one close.
    property FocusStack focusStack: null
    readonly property bool focusLayer: true

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        // A Loader is a focus scope: the screen must hold its focus for the keys to reach
        // the screen's own focused item (a page's scrolling body, for one).
        onLoaded: item.focus = true
    }

    // A new page takes the keyboard focus; a page uncovered by going back gives it to the
    // control that had it (the one that opened the page above), else takes it itself.
    onVisibleChanged: if (visible && !(focusStack !== null && focusStack.restore(root, InputMode.focusReason()))) loader.forceActiveFocus()
    // Each kind of page is loaded by its file, so that its types are read only when such a
    // page is first opened. A page's route never changes, so its values are given once.
    Component.onCompleted: {
        switch (root.pageKind) {
        case Router.Recipe:
            loader.setSource(Qt.resolvedUrl("../screens/RecipeDetailScreen.qml"), { recipeId: root.pageIdText })
            break
        case Router.Cook:
            loader.setSource(Qt.resolvedUrl("../screens/CookModeScreen.qml"), { location: root.pageLocation })
            break
        case Router.Sauce:
            loader.setSource(Qt.resolvedUrl("../screens/SauceDetailScreen.qml"), { location: root.pageLocation })
            break
        case Router.Settings:
            loader.setSource(Qt.resolvedUrl("../screens/SettingsScreen.qml"))
            break
        case Router.Licenses:
            loader.setSource(Qt.resolvedUrl("../screens/LicensesPage.qml"))
            break
        default:
            loader.setSource(Qt.resolvedUrl("ErrorPage.qml"))
        }
        if (visible) {
            loader.forceActiveFocus()
            Qt.callLater(root.announceTitle)
        }
    }

    // A screen reader hears the new page's title first.
    function announceTitle() { if (root.focusStack !== null) root.focusStack.announceTitle(loader.item) }
}
