import QtQuick
import Brothwell

PlaceholderPage {
    title: "Shopping"
}
