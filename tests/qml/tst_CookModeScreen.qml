import QtQuick
import QtTest
import Brothwell

// Cook mode by keyboard: what Tab reaches, what Space means after a click, the question before
// running countdowns are thrown away, the "Time's up" banner and the ingredients sheet.
Item {
    id: testRoot
    width: 1280
    height: 800

    Component {
        id: screenComponent
        CookModeScreen { width: testRoot.width; height: testRoot.height }
    }

    TestCase {
        name: "CookModeScreen"
        when: windowShown

        // Hot and Sour Egg Drop Noodle Soup: five steps, of which 1, 2, 3 and 5 name a time.
        function open() {
            Router.go("/")
            Router.open("/recipe/27")
            Router.open("/recipe/27/cook")
            const screen = createTemporaryObject(screenComponent, testRoot, { location: "/recipe/27/cook" })
            tryCompare(CatalogState, "status", CatalogState.Loaded, 10000)
            const state = findChild(screen, "cookModeState")
            tryVerify(() => findChild(screen, "cookView") !== null)
            waitForItemPolished(findChild(screen, "cookPager"))
            return { screen: screen, state: state, view: findChild(screen, "cookView") }
        }

        // Moves to `step` and waits until the pager has come to rest there: only that page
        // is shown.
        function goTo(cook, step) {
            cook.state.goTo(step)
            tryCompare(cook.state, "currentStep", step)
            const pager = findChild(cook.screen, "cookPager")
            tryVerify(() => {
                for (let i = 0; i < cook.state.stepCount; ++i) {
                    const page = pager.itemAtIndex(i)
                    if (page !== null && page.shown !== (i === step))
                        return false
                }
                return true
            })
        }

        function within(item, ancestor) {
            for (let it = item; it !== null; it = it.parent)
                if (it === ancestor)
                    return true
            return false
        }

        function pageOf(item) {
            for (let it = item; it !== null; it = it.parent)
                if (it.objectName === "stepPage")
                    return it
            return null
        }

        function shownButton(cook, name) {
            const page = pageOf(findChild(cook.screen, "cookPager").itemAtIndex(cook.state.currentStep))
            return findChild(page, name)
        }

        // Presses Tab until `item` has the focus, at most 20 times.
        function tabTo(item) {
            for (let i = 0; i < 20 && testRoot.Window.activeFocusItem !== item; ++i)
                keyClick(Qt.Key_Tab)
            compare(testRoot.Window.activeFocusItem, item)
        }

        function cleanup() {
            Router.go("/")
            testTimers.forgetAll()
        }

        function test_tab_reaches_only_the_step_shown_data() {
            return [ { tag: "first step", step: 0 }, { tag: "middle step", step: 2 }, { tag: "last step", step: 4 } ]
        }

        // Around the whole Tab cycle, focus never lands on a neighbouring page's buttons.
        function test_tab_reaches_only_the_step_shown(data) {
            const cook = open()
            goTo(cook, data.step)
            const seen = []
            for (let i = 0; i < 14; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = testRoot.Window.activeFocusItem
                verify(focused !== null)
                const page = pageOf(focused)
                if (page !== null)
                    compare(page.index, data.step, "Tab reached " + focused.objectName + " on another step")
                seen.push(focused.objectName)
            }
            // The step's own timer buttons are among the stops when it has a countdown.
            if (data.step !== 3)
                verify(seen.indexOf("countdownMain") >= 0, seen.join(","))
        }

        // A click on a button does its job and leaves the keys with the page: Space is "next".
        function test_space_goes_on_after_a_click_data() {
            return [ { tag: "Start", button: "countdownMain" }, { tag: "Previous", button: "previousButton" }, { tag: "Next", button: "nextButton" } ]
        }

        function test_space_goes_on_after_a_click(data) {
            const cook = open()
            goTo(cook, 1)
            const button = data.button === "countdownMain" ? shownButton(cook, data.button) : findChild(cook.view, data.button)
            mouseClick(button)
            const after = data.button === "previousButton" ? 0 : (data.button === "nextButton" ? 2 : 1)
            tryCompare(cook.state, "currentStep", after)
            verify(!button.activeFocus)
            verify(cook.view.activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(cook.state, "currentStep", after + 1)
            if (data.button === "countdownMain")
                verify(cook.state.timerFor(1).running, "Space paused the countdown")
        }

        function test_buttons_reached_by_tab_work_with_space_and_enter() {
            const cook = open()
            const start = shownButton(cook, "countdownMain")
            tabTo(start)
            keyClick(Qt.Key_Space)
            verify(cook.state.timerFor(0).running)
            keyClick(Qt.Key_Return)
            verify(!cook.state.timerFor(0).running)
            compare(cook.state.currentStep, 0)
        }

        function test_leaving_with_running_timers_asks_data() {
            return [ { tag: "Escape keeps cooking", answer: "escape" }, { tag: "Keep cooking", answer: "confirmCancel" },
                     { tag: "Stop and leave", answer: "confirmAccept" } ]
        }

        function test_leaving_with_running_timers_asks(data) {
            const cook = open()
            mouseClick(shownButton(cook, "countdownMain"))
            goTo(cook, 1)
            mouseClick(shownButton(cook, "countdownMain"))
            compare(cook.state.runningCount, 2)
            const focusedBefore = testRoot.Window.activeFocusItem

            Router.back()
            const dialog = findChild(cook.view, "leaveDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Stop 2 running timers?")
            compare(Router.depth, 2)
            // "Keep cooking" is the default.
            const keep = findChild(dialog.footer, "confirmCancel")
            compare(keep.text, "Keep cooking")
            compare(findChild(dialog.footer, "confirmAccept").text, "Stop and leave")
            verify(keep.activeFocus)

            if (data.answer === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(dialog.footer, data.answer))
            tryCompare(dialog, "visible", false)
            if (data.answer === "confirmAccept") {
                compare(Router.depth, 1)
                compare(Router.location, "/recipe/27")
                return
            }
            compare(Router.depth, 2)
            verify(cook.state.timerFor(0).running && cook.state.timerFor(1).running)
            // The focus is where it was, and Space still means "next".
            compare(testRoot.Window.activeFocusItem, focusedBefore)
            keyClick(Qt.Key_Space)
            tryCompare(cook.state, "currentStep", 2)
        }

        function test_leaving_without_started_timers_does_not_ask() {
            const cook = open()
            Router.back()
            compare(Router.depth, 1)
            verify(!findChild(cook.view, "leaveDialog").visible)
        }

        function test_time_up_on_another_step_shows_a_banner() {
            const cook = open()
            goTo(cook, 2)
            mouseClick(shownButton(cook, "countdownMain"))
            goTo(cook, 3)
            // Step 3's countdown is ten seconds long: wait for it to run out.
            tryVerify(() => findChild(cook.view, "timeUpBanner") !== null, 30000)
            const banner = findChild(cook.view, "timeUpBanner")
            compare(findChild(banner, "timeUpText").text, "Step 3: Time's up")
            compare(banner.color, Theme.errorContainer)
            const go = findChild(banner, "timeUpGo")
            compare(go.text, "Go to step 3")
            // The banners' column makes room for the new one in its next polish; until then the
            // running-timers strip below it still lies over the banner and takes the click.
            waitForItemPolished(findChild(cook.view, "timeUpBanners"))
            mouseClick(go)
            tryCompare(cook.state, "currentStep", 2)
            tryVerify(() => findChild(cook.view, "timeUpBanner") === null)
        }

        function test_step_text_grows_with_the_window_data() {
            return [ { tag: "1280 x 800", width: 1280, height: 800, atLeast: 32 }, { tag: "600 x 800", width: 600, height: 800, atLeast: 24 } ]
        }

        function test_step_text_grows_with_the_window(data) {
            testRoot.width = data.width
            testRoot.height = data.height
            const cook = open()
            const text = findChild(cook.screen, "stepText")
            verify(text.font.pixelSize >= data.atLeast, "" + text.font.pixelSize)
            // About 26 ems at most: comfortable lines.
            verify(text.width <= text.font.pixelSize * 26 + 0.5)
            const clock = findChild(cook.screen, "countdownClock")
            verify(clock.font.pixelSize > text.font.pixelSize)
            testRoot.width = 1280
            testRoot.height = 800
        }

        // A narrower window keeps the step shown in the pager's view.
        function test_resizing_keeps_the_step_in_view() {
            const cook = open()
            goTo(cook, 1)
            testRoot.width = 600
            const pager = findChild(cook.screen, "cookPager")
            waitForItemPolished(pager)
            const text = findChild(pageOf(pager.itemAtIndex(1)), "stepText")
            tryVerify(() => { const p = text.mapToItem(pager, 0, 0); return p.x >= 0 && p.x + text.width <= pager.width })
            verify(text.visible)
            testRoot.width = 1280
        }

        function test_ingredients_sheet_keeps_focus_and_scrolls() {
            testRoot.height = 500
            const cook = open()
            const sheet = findChild(cook.view, "ingredientsSheet")
            const button = findChild(cook.screen, "ingredientsButton")
            tabTo(button)
            keyClick(Qt.Key_Return)
            tryCompare(sheet, "opened", true)
            const content = sheet.flickable
            verify(content.activeFocus)
            verify(content.contentHeight > content.height)
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Tab)
                verify(within(testRoot.Window.activeFocusItem, sheet.contentItem), "Tab left the sheet")
            }
            keyClick(Qt.Key_End)
            compare(content.contentY, content.contentHeight - content.height)
            keyClick(Qt.Key_Home)
            compare(content.contentY, 0)
            keyClick(Qt.Key_Down)
            verify(content.contentY > 0)
            keyClick(Qt.Key_Home)

            // Dragging the content up raises the sheet to 95 %, no further; then it scrolls.
            const start = content.mapToItem(testRoot, content.width / 2, content.height / 2)
            mouseDrag(testRoot, start.x, start.y, 0, -200, Qt.LeftButton, Qt.NoModifier, 10)
            tryVerify(() => sheet.fraction > 0.6)
            mouseDrag(testRoot, start.x, start.y, 0, -400, Qt.LeftButton, Qt.NoModifier, 10)
            fuzzyCompare(sheet.fraction, 0.95, 0.001)

            // Escape closes it and gives the focus back to the button that opened it.
            keyClick(Qt.Key_Escape)
            tryCompare(sheet, "visible", false)
            compare(testRoot.Window.activeFocusItem, button)
            testRoot.height = 800
        }
    }
}
