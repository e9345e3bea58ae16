// Asks an X window to close as a window manager's close button does: a WM_DELETE_WINDOW
// client message. For the shell tests, which run without a window manager.
// Usage: x11_close_window WINDOW-ID
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Waits for the server's reply, so each call costs a round trip. The 0 passed to xcb_intern_atom
// has the server create a missing name; a failed request yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // Base 0 accepts decimal and 0x-prefixed hex: "0x20" and "32" both give 32.
    event.window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the event to the client that created the window, whatever
    // events it selected. The check flushes the request and waits for the server's verdict, so the
    // message is out before the disconnect.
    xcb_generic_error_t *failure = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char *>(&event)));
    // Zero means the server accepted the event, not that the window has closed.
    const int error = failure ? 1 : 0;
    if (failure)
        std::fprintf(stderr, "the window cannot be sent to (X error %d)\n", failure->error_code);
    std::free(failure);
    xcb_disconnect(connection);
    return error;
}
