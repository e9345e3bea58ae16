import QtQuick
import Brothwell

// A picture of the asset bundle covering its box, decoded `decodeWidth` physical pixels wide.
// A new picture replaces the old one only once it is ready, so there is never a blank frame.
// A missing or undecodable picture shows the fallback: a surface-container-highest box with
// a noodle bowl.
Item {
    id: root

    // Asset path as the catalog names it: "assets/recipes/07_thumb.webp".
    property string asset
    property string label
    property int decodeWidth: 300
    property int fillMode: Image.PreserveAspectCrop

    // Which of the two images is in front (0 or 1).
    property int front: 0
    readonly property bool available: Assets.isImage(asset)
    // Decoded ahead, while the window was being built: taken at once, without a blank frame.
    readonly property bool prefetched: available && Thumbnails.prefetched(asset, decodeWidth)
    readonly property url wanted: !available ? ""
        : prefetched ? "image://thumbnail/" + decodeWidth + "/" + asset
        : "qrc:/" + asset
    readonly property bool failed: !available
        || (first.source == wanted && first.status === Image.Error)
        || (second.source == wanted && second.status === Image.Error)
    readonly property bool ready: !failed
        && ((first.source == wanted && first.status === Image.Ready)
            || (second.source == wanted && second.status === Image.Ready))

    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.ignored: !visible
    Accessible.name: label

    // Loads the wanted picture into the image that is not in front; it comes forward when ready.
    function load() {
        const back = front === 0 ? second : first
        if (wanted != "" && back.source != wanted && (front === 0 ? first : second).source != wanted)
            back.source = wanted
    }
    onWantedChanged: load()
    Component.onCompleted: first.source = wanted

    Image {
        id: first
        objectName: "picture0"
        anchors.fill: parent
        visible: root.front === 0 && !root.failed
        asynchronous: !root.prefetched
        fillMode: root.fillMode
        sourceSize.width: root.decodeWidth
        smooth: true
        Accessible.ignored: true
        onStatusChanged: if (status === Image.Ready && source == root.wanted) root.front = 0
    }

    Image {
        id: second
        objectName: "picture1"
        anchors.fill: parent
        visible: root.front === 1 && !root.failed
        asynchronous: !root.prefetched
        fillMode: root.fillMode
        sourceSize.width: root.decodeWidth
        smooth: true
        Accessible.ignored: true
        onStatusChanged: if (status === Image.Ready && source == root.wanted) root.front = 1
    }

    Rectangle {
        objectName: "pictureFallback"
        anchors.fill: parent
        visible: root.failed
        color: Theme.surfaceContainerHighest
        Accessible.ignored: true
        Icon {
            anchors.centerIn: parent
            name: Icons.noodleBowl
            size: 40
            color: Theme.onSurfaceVariant
        }
    }
}
