import QtQuick
import Brothwell

// Waits for the catalog: a progress indicator while the first load runs, the error view with
// "Try again" when it failed (kept on screen while a retry runs), else `content`. A focus
// scope, so that the focus given to it reaches the content's own focused item.
FocusScope {
    id: root

    property Component content
    readonly property Item item: contentLoader.item
    readonly property bool loaded: CatalogState.status === CatalogState.Loaded

    Component.onCompleted: CatalogState.ensureLoaded()

    // The progress indicator and the error view are built only while they are shown: the
    // catalog is usually there before the window is.
    Loader {
        anchors.centerIn: parent
        active: CatalogState.status === CatalogState.Loading
        // Loaded by its file: its type is read only if the catalog is ever waited for.
        source: active ? Qt.resolvedUrl("../elements/CircularProgress.qml") : ""
        onLoaded: {
            item.size = 48
            item.strokeWidth = 4
            item.label = "Loading recipes"
        }
    }

    Loader {
        anchors.fill: parent
        active: CatalogState.status === CatalogState.Failed
        sourceComponent: EmptyState {
            iconName: "error_outline"
            title: "The recipe book did not load"
            message: "Something went wrong reading the built-in recipes. Please restart the app. Your favorites, notes and shopping list are not affected."
            actionLabel: "Try again"
            action: function() { CatalogState.retry() }
        }
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        active: root.loaded
        focus: true
        sourceComponent: root.content
    }
}
