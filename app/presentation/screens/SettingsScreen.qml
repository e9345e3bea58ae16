import QtQuick
import QtQuick.Layouts
import Brothwell

// The appearance choice (system, light, dark) and the application's identity: icon, name,
// version, the three links and the open-source licences.
FocusScope {
    id: root

    readonly property var modes: [ThemeModeState.System, ThemeModeState.Light, ThemeModeState.Dark]

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        showBack: true
        title: "Settings"
        scrolled: !page.atYBeginning
    }

    ScrollPage {
        id: page
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        topInset: 0
        bottomInset: 32

        ColumnLayout {
            width: parent.width
            spacing: 0

            SectionTitle { title: "Appearance" }
            SegmentedButton {
                id: themeChoice
                objectName: "themeChoice"
                Layout.fillWidth: true
                accessibleName: "Appearance"
                model: [{ text: "System", icon: "brightness_auto" },
                        { text: "Light", icon: "light_mode" },
                        { text: "Dark", icon: "dark_mode" }]
                currentIndex: root.modes.indexOf(ThemeModeState.mode)
                onActivated: (index) => ThemeModeState.mode = root.modes[index]
            }

            SectionTitle { title: "About" }
            Card {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight

                Column {
                    id: rows
                    width: parent.width

                    ListRow {
                        objectName: "identityRow"
                        width: parent.width
                        interactive: false
                        title: "Brothwell"
                        subtitle: PackageInfo.versionText
                        leading: Card {
                            width: 40
                            height: 40
                            radius: Metrics.radiusSmall
                            clipContent: true
                            color: "transparent"
                            backdrop: Theme.surfaceContainerLow
                            Accessible.ignored: true
                            Image {
                                anchors.fill: parent
                                source: "qrc:/assets/branding/app_icon.png"
                                sourceSize: Qt.size(80, 80)
                                fillMode: Image.PreserveAspectCrop
                                smooth: true
                                Accessible.ignored: true
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.outlineVariant
                    }
                    ListRow {
                        width: parent.width
                        iconName: "privacy_tip_outline"
                        title: "Privacy policy"
                        trailingIconName: "open_in_new"
                        onClicked: Actions.openExternal(Links.privacyPage)
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                    ListRow {
                        width: parent.width
                        iconName: "help_outline"
                        title: "Help and support"
                        trailingIconName: "open_in_new"
                        onClicked: Actions.openExternal(Links.contactPage)
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                    ListRow {
                        width: parent.width
                        iconName: "language"
                        title: "Quillfern website"
                        trailingIconName: "open_in_new"
                        onClicked: Actions.openExternal(Links.productPage)
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                    ListRow {
                        objectName: "licensesRow"
                        width: parent.width
                        iconName: "description_outline"
                        title: "Open-source licenses"
                        onClicked: Router.open("/settings/licenses")
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Every recipe and photo is built into the app. No account, no ads, no tracking.\nMade by Quillfern"
                font: Metrics.bodySmall
                color: Theme.onSurfaceVariant
            }
        }
    }
}
