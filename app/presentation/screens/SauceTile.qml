import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Brothwell

// One sauce of the sauces grid, one tap target: the first bowl's thumbnail (or the
// soup-kitchen icon when no bowl uses the sauce), the name and "{type} · Used in {n} bowls"
// (each on up to two lines), and a chevron. Opens the sauce.
T.AbstractButton {
    id: root

    property string sauceId
    property string name
    property string subtitle
    property string thumbAsset
    property string alt

    implicitWidth: 520
    implicitHeight: 96
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: name

    onClicked: Router.open("/sauce/" + sauceId)
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: name
    Accessible.description: subtitle

    contentItem: Card {
        clipContent: true

        Item {
            id: picture
            width: 96
            height: 96
            RecipeImage {
                anchors.fill: parent
                visible: root.thumbAsset !== ""
                asset: root.thumbAsset
                label: root.alt
                decodeWidth: GridMetrics.sauceTileDecodeWidth(Screen.devicePixelRatio)
            }
            Icon {
                anchors.centerIn: parent
                visible: root.thumbAsset === ""
                name: Icons.masterSauce
                color: Theme.onSurfaceVariant
            }
        }

        Column {
            anchors.left: picture.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: root.name
                font: Metrics.titleMedium
                color: Theme.onSurface
                // Narrow tiles (two columns at 600 px) wrap rather than cut the text off: two
                // lines of each still fit the tile's 96 pixels.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "sauceSubtitle"
                width: parent.width
                text: root.subtitle
                font: Metrics.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        Icon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            color: Theme.onSurfaceVariant
        }

        StateLayer {
            radius: Metrics.radiusLarge
            hovered: root.hovered
            pressed: root.down
            focused: root.visualFocus
        }
    }

    FocusRing {
        control: root
        controlRadius: Metrics.radiusLarge
    }
}
