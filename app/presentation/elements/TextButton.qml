import QtQuick
import Brothwell

// The low-emphasis button: label only, 40 high, stadium-shaped state layer.
ButtonBase {
    id: root
    contentColor: Theme.primary
    implicitHeight: Metrics.textButtonHeight
    radius: height / 2
    leftPadding: 12
    rightPadding: iconName !== "" ? 16 : 12
}
