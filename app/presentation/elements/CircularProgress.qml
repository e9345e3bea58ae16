import QtQuick
import QtQuick.Shapes
import Brothwell

// An indeterminate circular progress indicator: a turning arc of `color`.
Item {
    id: root

    property real size: 18
    property real strokeWidth: 2
    property color color: Theme.primary
    // What screen readers hear.
    property string label: "Working"
    readonly property bool running: visible && !Motion.reduced

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.ignored: !visible
    Accessible.name: label

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root.strokeWidth) / 2
                radiusY: (root.size - root.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            running: root.running
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
