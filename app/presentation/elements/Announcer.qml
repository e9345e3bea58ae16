import QtQuick

// Reads a short text out to screen readers without showing anything: an alert that appears
// with the text at every announce(). Put one where the news belongs.
Item {
    id: root

    property string text

    // Hidden first, so that the same text twice is announced twice. Back in the accessibility
    // tree before it shows, so that screen readers hear it appear.
    function announce(message) { root.visible = false; root.text = message; Accessible.ignored = false; root.visible = true }

    visible: false
    width: 1
    height: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    // Out of the tree while hidden.
    Accessible.ignored: true
    onVisibleChanged: if (!visible) Accessible.ignored = true
}
