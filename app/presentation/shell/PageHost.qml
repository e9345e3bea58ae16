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

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (root.pageKind) {
            case Router.Recipe: return recipePage
            case Router.Cook: return cookPage
            case Router.Sauce: return saucePage
            case Router.Settings: return settingsPage
            case Router.Licenses: return licensesPage
            default: return errorPage
            }
        }
    }

    // A new page takes the keyboard focus, and so does a page uncovered by going back.
    onVisibleChanged: if (visible) loader.forceActiveFocus()
    Component.onCompleted: if (visible) loader.forceActiveFocus()

    Component { id: recipePage; RecipeDetailScreen { recipeId: root.pageIdText } }
    Component { id: cookPage; CookModeScreen { location: root.pageLocation } }
    Component { id: saucePage; SauceDetailScreen { location: root.pageLocation } }
    Component { id: settingsPage; SettingsScreen {} }
    Component { id: licensesPage; LicensesPage {} }
    Component { id: errorPage; ErrorPage {} }
}
