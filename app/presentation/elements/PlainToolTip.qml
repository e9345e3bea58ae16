import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material plain tooltip: a small inverse-surface label shown after a short hover.
T.ToolTip {
    id: root

    delay: 600
    timeout: -1
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 4 : 0
    padding: 8
    topPadding: 4
    bottomPadding: 4
    margins: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
            | T.Popup.CloseOnReleaseOutsideParent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(24, contentHeight + topPadding + bottomPadding)

    contentItem: Text {
        text: root.text
        font: Metrics.bodySmall
        color: Theme.inverseOnSurface
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        color: Theme.inverseSurface
        radius: Metrics.radiusExtraSmall
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.fast }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.fast }
    }
}
