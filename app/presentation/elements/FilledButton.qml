import QtQuick
import Brothwell

// The high-emphasis button: primary container colour, radius 12.
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
