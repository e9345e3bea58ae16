import QtQuick
import Brothwell

// The filled tonal button: secondary container colour, radius 12.
ButtonBase {
    containerColor: Theme.secondaryContainer
    contentColor: Theme.onSecondaryContainer
}
