import QtQuick
import Brothwell

PlaceholderPage {
    title: "Settings"
    stacked: true
}
