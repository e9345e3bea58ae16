import QtQuick
import Brothwell

// The medium-emphasis button: an outline, radius 12, at least 64 by 48.
ButtonBase {
    contentColor: Theme.primary
    outlineColor: Theme.outline
}
