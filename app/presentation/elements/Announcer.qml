import QtQuick

// Reads a short text out to screen readers without showing anything: an alert that appears
// with the text at every announce(). Put one where the news belongs.
Item {
    id: root

    property string text

    // Hidden first, so that the same text twice is announced twice.
    function announce(message) { root.visible = false; root.text = message; root.visible = true }

    visible: false
    width: 1
    height: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
