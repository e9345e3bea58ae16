pragma Singleton
import QtQuick

// The room the window's message bar takes at the bottom of a page's body (above its bottom
// bar, if it has one) while a message shows, 0 otherwise. Page bodies leave it free, so that a
// message, which may stay until it is used, never covers a control. The window sets it.
QtObject {
    property real room: 0
}
