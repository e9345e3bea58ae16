import QtQuick
import QtQuick.Templates as T
import Brothwell

// The kit's scroll indicator for views too short to need a scroll bar (a long menu): a slim
// rounded line in the outline-variant colour that shows while the view moves and then fades.
// Attach it as `T.ScrollIndicator.vertical: AppScrollIndicator {}`.
T.ScrollIndicator {
    id: root

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    // Only a picture of where the view is, which nobody can operate: screen readers skip it
    // (Qt reads its role as "unknown").
    Accessible.ignored: true

    contentItem: Rectangle {
        implicitWidth: 4
        implicitHeight: 4
        radius: 2
        color: Theme.outlineVariant
        visible: root.size < 1.0
        opacity: root.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.fast } }
    }
}
