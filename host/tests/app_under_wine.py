#!/usr/bin/env python3
"""The real Brothwell.exe under Wine, on a private X display, driven as a user would drive it.

    app_under_wine.py PREFIX PROGRAM_DIR WINE_CONTROL SHOTS_DIR CASE

PREFIX is the Wine prefix, PROGRAM_DIR the shipped folder, WINE_CONTROL the helper program
that closes the window and switches the system's app mode, SHOTS_DIR where the screenshots go.
CASE is one of: grid, search, recipe, favourite, theme, close, pdf, cookbook, print, pdf-printer, no-builder. What the window shows is read from
screenshots: colours by pixel, words by OCR (tesseract). Exits 77 (skipped) when the shipped
folder has no engine library, that is when Qt for Windows has not been built.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

PREFIX, PROGRAM_DIR, WINE_CONTROL, SHOTS_DIR, CASE = sys.argv[1:6]
PROGRAM = os.path.join(PROGRAM_DIR, "Brothwell.exe")
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"


def fail(message):
    print(f"FAIL ({CASE}): {message}", flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print(f"ok: {message}", flush=True)


class Display:
    """An Xvfb of our own, so that tests never share a screen."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.name = ":" + pipe.readline().strip()

    def close(self):
        self.server.terminate()
        self.server.wait()


class Wine:
    def __init__(self, display):
        self.env = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all", WINEARCH="win64",
                        DISPLAY=display.name, WINEDLLOVERRIDES="mscoree=;mshtml=")
        self.display = display
        self.process = None
        self.origin = (0, 0)
        self.size = (0, 0)

    def run(self, *args, check_rc=True, timeout=60):
        # Files, not pipes: the Wine server that a first wine starts keeps its descriptors,
        # and a pipe would never reach its end.
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            done = subprocess.run(["wine", *args], env=self.env, stdout=out, stderr=err,
                                  stdin=subprocess.DEVNULL, timeout=timeout)
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read(), err.read()
        if check_rc and done.returncode != 0:
            fail(f"wine {' '.join(args)} exited {done.returncode}: {stderr.strip()}")
        return stdout

    def app_data(self):
        users = glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "AppData", "Roaming"))
        users = [u for u in users if "/Public/" not in u]
        if not users:
            fail("the prefix has no user AppData folder")
        return os.path.join(users[0], "Quillfern", "Brothwell.ini")

    def set_light_theme(self, light):
        self.run("reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD",
                 "/d", "1" if light else "0", "/f")

    def start(self):
        # The places below are at 96 DPI; another test may have left the prefix at 144.
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", "96", "/f")
        self.log = open(os.path.join(SHOTS_DIR, f"windows-{CASE}.log"), "a")
        self.process = subprocess.Popen(["wine", PROGRAM], env=self.env, cwd=PROGRAM_DIR,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log)
        shown = self.run(WINE_CONTROL, "shown", "90", timeout=120).split()
        x, y, width, height = (int(v) for v in shown)
        self.origin, self.size = (x, y), (width, height)
        check(width > 600 and height > 400, f"the window shows its client area of {width}x{height}")
        self.settle()

    def screenshot(self, name=None, whole=False):
        """The program's window, or with `whole` the whole screen (the system's dialogs open
        outside the window); saved as windows-{name}.png when named."""
        with tempfile.NamedTemporaryFile(suffix=".png") as shot:
            subprocess.run(["import", "-display", self.display.name, "-window", "root", shot.name],
                           check=True)
            image = Image.open(shot.name).convert("RGB")
            image.load()
        if not whole:
            x, y = self.origin
            image = image.crop((x, y, x + self.size[0], y + self.size[1]))
        if name:
            os.makedirs(SHOTS_DIR, exist_ok=True)
            image.save(os.path.join(SHOTS_DIR, f"windows-{name}.png"))
        return image

    def settle(self, seconds=20):
        """Waits until two screenshots a moment apart are the same: the view is drawn."""
        deadline = time.monotonic() + seconds
        last = None
        while time.monotonic() < deadline:
            image = self.screenshot()
            if last is not None and list(image.getdata()) == list(last.getdata()):
                return image
            last = image
            time.sleep(0.7)
        return last

    def forget_data(self):
        """Starts the next run without a data file: no favourites, no timers."""
        store = self.app_data()
        if os.path.exists(store):
            os.remove(store)
        return store

    def click(self, x, y):
        self.xdotool("mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def close(self):
        self.run(WINE_CONTROL, "close")
        try:
            rc = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the program did not end within 30 s of its window closing")
        check(rc == 0, f"the program exits 0 when its window is closed (it exited {rc})")
        self.process = None

    def kill(self):
        if self.process:
            self.process.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env)


def for_ocr(image):
    """Doubled, grey and stretched to full contrast: words on tinted surfaces and under a
    dialog's scrim are read as well as black on white."""
    from PIL import ImageOps
    big = image.resize((image.width * 2, image.height * 2), Image.LANCZOS)
    return ImageOps.autocontrast(big.convert("L"))


def text_of(image):
    """The words in the picture, by OCR on a doubled picture."""
    big = for_ocr(image)
    with tempfile.NamedTemporaryFile(suffix=".png") as file:
        big.save(file.name)
        done = subprocess.run(["tesseract", file.name, "-", "--psm", "11"],
                              capture_output=True, text=True)
    return " ".join(done.stdout.split())


def word_at(image, word):
    """The centre of the first word read as `word` (in window pixels), or None."""
    big = for_ocr(image)
    with tempfile.NamedTemporaryFile(suffix=".png") as file:
        big.save(file.name)
        done = subprocess.run(["tesseract", file.name, "-", "--psm", "11", "tsv"],
                              capture_output=True, text=True)
    for row in done.stdout.splitlines()[1:]:
        cells = row.split("\t")
        if len(cells) == 12 and cells[11].strip() == word:
            left, top, width, height = (int(c) for c in cells[6:10])
            return (left + width // 2) // 2, (top + height // 2) // 2
    return None


def click_word(wine, word, seconds=15):
    deadline = time.monotonic() + seconds
    while True:
        image = wine.settle(5)
        place = word_at(image, word)
        if place:
            wine.click(*place)
            return
        if time.monotonic() > deadline:
            wine.screenshot(f"no-{word}")
            fail(f"no '{word}' on screen to click, read: {text_of(image)[:300]}")
        time.sleep(0.5)


def brightness(image, box):
    return sum(ImageStat.Stat(image.crop(box)).mean) / 3


def spread(image, box):
    return sum(ImageStat.Stat(image.crop(box)).stddev) / 3


# Places in the 1280 x 800 window, in logical pixels (the tests run at 96 DPI): the app bar's
# background, the search field, the first card's photo, its heart; the first recipe's "Start
# Cook Mode" and its first step's Start (white on colour, which OCR does not read).
APP_BAR = (150, 5, 500, 25)
SEARCH_FIELD = (400, 100)
FIRST_PHOTO = (120, 300, 320, 480)
FIRST_CARD = (220, 380)
FIRST_HEART = (291, 280)
START_COOK_MODE = (300, 747)
START_TIMER = (585, 403)
# A print server that is not there: Wine then lists no printer.
NO_PRINT_SERVER = "/nonexistent/cups.sock"


def open_first_recipe(wine, name=None):
    """From the grid, the first card's recipe, Shoyu Chashu Ramen."""
    wait_for(wine, ["32 bowls"])
    wine.click(*FIRST_CARD)
    wait_for(wine, ["Ingredients", "Shoyu Chashu Ramen"], absent=["32 bowls"], name=name)


def wait_for(wine, words, absent=(), seconds=15, name=None):
    """Screenshots until every word is read and none of `absent`; returns the last text."""
    deadline = time.monotonic() + seconds
    while True:
        image = wine.settle(5)
        text = text_of(image)
        if all(w in text for w in words) and not any(a in text for a in absent):
            if name:
                wine.screenshot(name)
            return image, text
        if time.monotonic() > deadline:
            if name:
                wine.screenshot(name + "-failed")
            fail(f"expected {words} and not {list(absent)} on screen, read: {text[:400]}")
        time.sleep(0.5)


def case_grid(wine):
    wine.set_light_theme(True)
    wine.start()
    image, text = wait_for(wine, ["32 bowls", "Shoyu Chashu Ramen", "Tantanmen"], name="grid-light")
    check(True, "the grid shows 32 bowls with their names")
    check(brightness(image, APP_BAR) > 225, "the app bar is on the light background")
    photo = spread(image, FIRST_PHOTO)
    check(photo > 25, f"the first card shows its photo, not the flat fallback (spread {photo:.1f})")
    wine.close()


def case_search(wine):
    wine.start()
    wait_for(wine, ["32 bowls"])
    wine.click(*SEARCH_FIELD)
    wine.xdotool("type", "--delay", "80", "pho")
    image, text = wait_for(wine, ["Beef Pho"], absent=["32 bowls", "Tantanmen"], name="search")
    check(True, "typing 'pho' narrows the grid to the pho bowls")
    wine.close()


def case_recipe(wine):
    wine.start()
    open_first_recipe(wine, name="recipe")
    check(True, "a click on the first card opens its recipe")
    wine.xdotool("key", "Escape")
    wait_for(wine, ["32 bowls"])
    check(True, "Escape goes back to the grid")
    wine.close()


def case_favourite(wine):
    store = wine.forget_data()
    wine.start()
    wait_for(wine, ["32 bowls"])
    wine.click(*FIRST_HEART)
    time.sleep(1.5)
    wine.close()
    check(os.path.exists(store), f"the data file is in %APPDATA%: {store}")
    with open(store, encoding="utf-8") as file:
        saved = file.read()
    check("favorites=1" in saved.replace(" ", ""), f"the favourite is saved: {saved.strip()!r}")
    wine.start()
    wine.xdotool("key", "ctrl+3")
    wait_for(wine, ["Shoyu Chashu Ramen"], absent=["Tantanmen"], name="favourites")
    check(True, "after a restart the Favorites tab holds the bowl")
    wine.close()


def case_close(wine):
    store = wine.forget_data()
    wine.start()
    wait_for(wine, ["32 bowls"])
    wine.click(*FIRST_CARD)
    wait_for(wine, ["Ingredients"])
    wine.click(*START_COOK_MODE)
    wait_for(wine, ["Step 1 of"], name="cook-mode")
    wine.click(*START_TIMER)
    wait_for(wine, ["7:"], absent=["8:00"])
    # The close box asks first while a countdown runs, and the window stays.
    wine.run(WINE_CONTROL, "close")
    wait_for(wine, ["running timer", "Closing Brothwell"], name="close-question")
    check(wine.process.poll() is None, "closing with a timer running asks, and the window stays")
    wine.xdotool("key", "Escape")
    wait_for(wine, ["Step 1 of"], absent=["Closing Brothwell"])
    check(wine.process.poll() is None, "Escape keeps cooking")
    # Ctrl+Q asks the same, and "Stop and quit" ends the program.
    wine.xdotool("key", "ctrl+q")
    wait_for(wine, ["running timer", "Closing Brothwell"])
    # "Keep cooking" has the focus; the next button is "Stop and quit".
    wine.xdotool("key", "Tab")
    time.sleep(0.5)
    wine.xdotool("key", "Return")
    try:
        rc = wine.process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program did not end after 'Stop and quit'")
    check(rc == 0, f"'Stop and quit' ends the program with exit code 0 (it exited {rc})")
    wine.process = None
    with open(store, encoding="utf-8") as file:
        saved = file.read()
    check("running_timers=[]" in saved.replace(" ", ""), "and forgets the stopped timers")


def case_theme(wine):
    wine.set_light_theme(False)
    wine.start()
    image, _ = wait_for(wine, ["32 bowls"], name="grid-dark")
    check(brightness(image, APP_BAR) < 60, "with AppsUseLightTheme 0 the window starts dark")
    # A recipe and cook mode, dark, for a person to look at beside the light ones.
    wine.click(*FIRST_CARD)
    wait_for(wine, ["Ingredients"], name="recipe-dark")
    wine.click(*START_COOK_MODE)
    wait_for(wine, ["Step 1 of"], name="cook-mode-dark")
    wine.xdotool("key", "Escape")
    wait_for(wine, ["Ingredients"])
    wine.xdotool("key", "Escape")
    wait_for(wine, ["32 bowls"])
    wine.run(WINE_CONTROL, "theme", "1")
    time.sleep(1.5)
    image = wine.settle()
    check(brightness(image, APP_BAR) > 225, "switching the system to light turns it light")
    wine.run(WINE_CONTROL, "theme", "0")
    time.sleep(1.5)
    image = wine.settle()
    check(brightness(image, APP_BAR) < 60, "and switching back turns it dark again")
    wine.close()
    wine.set_light_theme(True)


def screen_text(wine):
    return text_of(wine.screenshot(whole=True))


def wait_for_screen(wine, words, seconds=20, name=None):
    deadline = time.monotonic() + seconds
    while True:
        text = screen_text(wine)
        if all(w in text for w in words):
            return text
        if time.monotonic() > deadline:
            if name:
                wine.screenshot(f"{name}-failed", whole=True)
            fail(f"expected {words} on the screen, read: {text[:400]}")
        time.sleep(0.5)


def tool(*args):
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def run_linux(*args):
    """The Linux program of the same build, on a home of its own, with no display."""
    linux = os.environ.get("BROTHWELL_LINUX_PROGRAM", "")
    check(os.path.exists(linux), "the Linux program is there to compare with")
    home = tempfile.mkdtemp()
    return subprocess.run([linux, *args], capture_output=True, text=True,
                          env=dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen",
                                   XDG_CONFIG_HOME=os.path.join(home, ".config")))


def linux_document(recipe_id, path):
    """The Linux program's PDF of the same recipe, to hold the Windows one against."""
    done = run_linux("--export-pdf", str(recipe_id), path)
    check(done.returncode == 0, f"the Linux program writes recipe {recipe_id}'s PDF")


def check_like_linux(windows, linux, name):
    """The checks the Linux document passes, and the same words in the same order."""
    info = {}
    for path in (windows, linux):
        rc, out = tool("pdfinfo", path)
        check(rc == 0, f"pdfinfo reads {os.path.basename(path)}")
        info[path] = dict(line.split(":", 1) for line in out.splitlines() if ":" in line)
    for field in ("Title", "Author", "Pages", "Page size"):
        check(info[windows].get(field, "").strip() == info[linux].get(field, "").strip(),
              f"{field}: {info[windows].get(field, '').strip()} as on Linux")
    check(info[windows]["Author"].strip() == "Brothwell", "the author is Brothwell")
    check("letter" in info[windows]["Page size"], "the pages are US Letter")
    rc, fonts = tool("pdffonts", windows)
    rows = fonts.splitlines()[2:]
    check(rc == 0 and rows and all(" yes yes " in row for row in rows),
          f"every font is embedded as a subset ({len(rows)} fonts)")
    texts = []
    for path in (windows, linux):
        rc, out = tool("pdftotext", "-layout", path, "-")
        texts.append(out)
    check(texts[0] == texts[1], "pdftotext reads the same text, in the same order, as on Linux")
    check("2-\n3" not in texts[0] and "2–\n3" not in texts[0], "no number range is broken")
    # cairo 1.16 leaves a free object behind that qpdf warns about: on Linux as well.
    rc_windows, out = tool("qpdf", "--check", windows)
    rc_linux, _ = tool("qpdf", "--check", linux)
    check(rc_windows in (0, 3) and rc_windows == rc_linux,
          f"qpdf --check finds no error (exit {rc_windows}, Linux {rc_linux})")
    # The first pages side by side, for a person to look at.
    pages = tempfile.mkdtemp()
    for tag, path in (("linux", linux), ("windows", windows)):
        subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", path,
                        os.path.join(pages, tag)], check=True)
    left = Image.open(glob.glob(os.path.join(pages, "linux*.png"))[0]).convert("RGB")
    right = Image.open(glob.glob(os.path.join(pages, "windows*.png"))[0]).convert("RGB")
    both = Image.new("RGB", (left.width + right.width + 12, left.height), "white")
    both.paste(left, (0, 0))
    both.paste(right, (left.width + 12, 0))
    both.save(os.path.join(SHOTS_DIR, f"windows-{name}-beside-linux.png"))


def windows_path(path):
    """A Linux path as Wine's programs see it, on drive Z:."""
    return "Z:" + path.replace("/", "\\")


def save_in_dialog(wine, path):
    """Types `path` into the save dialog's file name (the caret starts at its beginning)."""
    wine.xdotool("key", "shift+End", "BackSpace")
    wine.xdotool("type", "--delay", "15", "Z:" + path.replace("/", "\\"))
    wine.xdotool("key", "Return")


def needs_document_builder():
    if not os.path.exists(os.path.join(PROGRAM_DIR, "data", "brothwell_pdf.dll")):
        print("skipped: the shipped folder has no document builder; build its libraries with "
              "scripts/windows-pdf-deps, then build again")
        sys.exit(77)


def case_pdf(wine):
    needs_document_builder()
    # No printer at all: printing offers the file alone.
    wine.env["CUPS_SERVER"] = NO_PRINT_SERVER
    out = tempfile.mkdtemp(prefix="brothwell-pdf-")
    saved = os.path.join(out, "Shoyu Chashu Ramen.pdf")
    wine.start()
    open_first_recipe(wine)

    # Cancelled: nothing is written and nothing is said.
    wine.xdotool("key", "ctrl+p")
    wait_for_screen(wine, ["File name", "Chashu Ramen", "Save"],
                    name="pdf-dialog")
    check(visible_window(wine, "^Save as PDF$"), "the save dialog is titled Save as PDF")
    wine.screenshot("save-dialog", whole=True)
    wine.xdotool("key", "Escape")
    image, text = wait_for(wine, ["Share recipe"], absent=["File name", "Saved", "Could not"])
    check(not os.listdir(out), "a cancelled save dialog writes nothing and shows no message")

    wine.xdotool("key", "ctrl+p")
    wait_for_screen(wine, ["File name"])
    save_in_dialog(wine, saved)
    image, _ = wait_for(wine, ["Saved", "Open"], name="pdf-saved")
    check(os.path.exists(saved), "the document is saved under the chosen name")
    # "Open" hands the file to the program the system opens PDF documents with: here one that
    # writes down what it was given.
    opened = os.path.join(out, "opened.txt")
    handler = (f'"{windows_path(WINE_CONTROL)}" record "{windows_path(opened)}" "%1"')
    wine.run("reg", "add", r"HKLM\Software\Classes\.pdf", "/ve", "/d", "BrothwellTest.PDF", "/f")
    wine.run("reg", "add", r"HKLM\Software\Classes\BrothwellTest.PDF\shell\open\command",
             "/ve", "/d", handler, "/f")
    try:
        place = word_at(image, "Open")
        check(place is not None, "the message offers Open")
        wine.click(*place)
        deadline = time.monotonic() + 20
        while not os.path.exists(opened) and time.monotonic() < deadline:
            time.sleep(0.2)
        with open(opened) if os.path.exists(opened) else open(os.devnull) as file:
            given = file.read().strip()
        check(given.lower() == windows_path(saved).lower(),
              f"Open opens the saved file with the system's PDF program ({given!r})")
    finally:
        wine.run("reg", "delete", r"HKLM\Software\Classes\.pdf", "/f", check_rc=False)
        wine.run("reg", "delete", r"HKLM\Software\Classes\BrothwellTest.PDF", "/f",
                 check_rc=False)
    reference = os.path.join(out, "linux.pdf")
    linux_document(1, reference)
    check_like_linux(saved, reference, "pdf")
    wine.close()
    # The builder's font copies are kept for the next document, not left behind per document.
    temp = glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "Temp", "Brothwell-*"))
    check(not temp, f"no document leaves a folder in the user's temporary folder ({temp})")


def linux_cookbook(path, *ids):
    done = run_linux("--export-cookbook", path, *map(str, ids))
    check(done.returncode == 0, "the Linux program writes the same cookbook")


def outline_and_destinations(path):
    rc, out = tool("qpdf", "--json", "--json-key=outlines", path)
    import json
    titles = [entry["title"] for entry in json.loads(out[out.index("{"):])["outlines"]]
    rc, dests = tool("pdfinfo", "-dests", path)
    return titles, dests.split()


COOKBOOK_BUTTON = (1196, 32)


def case_cookbook(wine):
    needs_document_builder()
    wine.env["CUPS_SERVER"] = NO_PRINT_SERVER
    wine.forget_data()
    out = tempfile.mkdtemp(prefix="brothwell-cookbook-")
    saved = os.path.join(out, "My Brothwell cookbook.pdf")
    wine.start()
    wait_for(wine, ["32 bowls"])
    wine.click(*FIRST_HEART)
    wine.xdotool("key", "ctrl+3")
    wait_for(wine, ["Shoyu Chashu Ramen"], absent=["Tantanmen"])
    wine.click(*COOKBOOK_BUTTON)
    wait_for_screen(wine, ["File name"], name="cookbook-dialog")
    save_in_dialog(wine, saved)
    wait_for(wine, ["Saved", "Open"], name="cookbook-saved")
    check(os.path.exists(saved), "the cookbook is saved under the chosen name")
    reference = os.path.join(out, "linux.pdf")
    linux_cookbook(reference, 1)
    check_like_linux(saved, reference, "cookbook")
    ours, theirs = outline_and_destinations(saved), outline_and_destinations(reference)
    check(ours[0] == ["Shoyu Chashu Ramen"] and ours == theirs,
          f"the outline {ours[0]} and the link targets are those of the Linux cookbook")
    wine.close()


def visible_window(wine, title):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                          env=wine.env, capture_output=True, text=True)
    return bool(done.stdout.split())


def case_no_builder(wine):
    """A program shipped without the document builder: printing is off and says why."""
    global PROGRAM, PROGRAM_DIR
    folder = os.path.join(tempfile.mkdtemp(prefix="brothwell-no-builder-"), "Brothwell")
    shutil.copytree(PROGRAM_DIR, folder, ignore=shutil.ignore_patterns("brothwell_pdf.dll"))
    PROGRAM_DIR, PROGRAM = folder, os.path.join(folder, "Brothwell.exe")
    wine.start()
    open_first_recipe(wine)
    wine.xdotool("key", "ctrl+p")
    time.sleep(3)
    check(not visible_window(wine, "^Print$") and not visible_window(wine, "^Save as PDF$"),
          "Ctrl+P opens neither the print dialog nor the save dialog")
    wine.close()
    shutil.rmtree(os.path.dirname(folder))


# A PostScript printer description of our own, enough for Wine's PostScript driver.
TEST_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "BROTHWELL.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "Test PostScript"
*ShortNickName: "Test PostScript"
*NickName: "Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "18 18 594 774"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
"""


def case_pdf_printer(wine):
    """Windows' "Microsoft Print to PDF" chosen in the print dialog: the document's own PDF is
    saved through the save dialog, with its links and outline, instead of a printed copy."""
    needs_document_builder()
    wine.env["CUPS_SERVER"] = NO_PRINT_SERVER
    drivers = os.path.join(PREFIX, "drive_c", "windows", "system32", "spool", "drivers", "x64",
                           "3")
    os.makedirs(drivers, exist_ok=True)
    with open(os.path.join(drivers, "brothwell-test.ppd"), "w") as ppd:
        ppd.write(TEST_PPD)
    out = tempfile.mkdtemp(prefix="brothwell-pdf-printer-")
    port = os.path.join(out, "printed.ps")
    saved = os.path.join(out, "Shoyu Chashu Ramen.pdf")
    wine.run(WINE_CONTROL, "pdf-printer",
             r"C:\windows\system32\spool\drivers\x64\3\brothwell-test.ppd", port)
    try:
        wine.start()
        open_first_recipe(wine)
        wine.xdotool("key", "ctrl+p")
        print_dialog(wine)
        wine.screenshot("pdf-printer-dialog", whole=True)
        text = screen_text(wine)
        check("PDF" in text, f"the print dialog offers Microsoft Print to PDF: {text[:200]}")
        wine.xdotool("key", "Return")
        wait_for_screen(wine, ["File name"], name="pdf-printer-save")
        check(True, "choosing the PDF printer asks where to save the file")
        save_in_dialog(wine, saved)
        wait_for(wine, ["Saved", "Open"])
        rc, info = tool("pdfinfo", saved)
        check(rc == 0 and "Shoyu Chashu Ramen" in info and "Brothwell" in info,
              "the saved file is the document's own PDF, with its information")
        check(not os.path.exists(port), "nothing went to the printer's port")
        wine.close()
    finally:
        wine.run(WINE_CONTROL, "remove-printer", "Microsoft Print to PDF", check_rc=False)


class PrivateCups:
    """A CUPS server of the test's own on a Unix socket in a temporary folder, with raw queues;
    Wine lists its queues as printers. Jobs stay in the spool after printing."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="brothwell-cups-")
        self.socket = os.path.join(self.dir, "cups.sock")
        for sub in ("root", "spool/tmp", "cache", "state", "log", "home"):
            os.makedirs(os.path.join(self.dir, sub), exist_ok=True)
        d = self.dir
        with open(os.path.join(d, "root", "cupsd.conf"), "w") as conf:
            conf.write(f"Listen {self.socket}\nLogLevel warn\nPreserveJobFiles Yes\n"
                       "PreserveJobHistory Yes\nWebInterface No\nBrowsing No\n"
                       "DefaultAuthType None\n<Location />\n Order allow,deny\n Allow all\n"
                       "</Location>\n<Location /admin>\n Order allow,deny\n Allow all\n"
                       "</Location>\n<Policy default>\n <Limit All>\n  Order deny,allow\n"
                       " </Limit>\n</Policy>\n")
        with open(os.path.join(d, "root", "cups-files.conf"), "w") as conf:
            conf.write(f"ServerRoot {d}/root\nRequestRoot {d}/spool\nTempDir {d}/spool/tmp\n"
                       f"CacheDir {d}/cache\nStateDir {d}/state\nAccessLog {d}/log/access_log\n"
                       f"ErrorLog {d}/log/error_log\nPageLog {d}/log/page_log\nFileDevice Yes\n")
        self.env = dict(os.environ, CUPS_SERVER=self.socket, HOME=os.path.join(d, "home"))
        self.env.pop("PRINTER", None)
        self.env.pop("LPDEST", None)
        self.server = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", f"{d}/root/cupsd.conf", "-s",
             f"{d}/root/cups-files.conf"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(self.socket):
            if time.monotonic() > deadline or self.server.poll() is not None:
                fail("the private cupsd did not start")
            time.sleep(0.1)

    def admin(self, *args):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True)
        check(done.returncode == 0, f"{' '.join(args)}: {done.stderr.strip() or 'done'}")

    def add_queue(self, name, description):
        self.admin("lpadmin", "-p", name, "-E", "-v", f"file://{self.dir}/{name}.out",
                   "-D", description)
        self.admin("lpadmin", "-d", name)

    def copies(self, job):
        """The copies job `job` asked for: its "copies" attribute in the server's job file."""
        with open(os.path.join(self.dir, "spool", f"c{job:05d}"), "rb") as file:
            data = file.read()
        at = data.find(b"\x21\x00\x06copies\x00\x04")
        return int.from_bytes(data[at + 11:at + 15], "big") if at >= 0 else 1

    def jobs(self):
        return sorted(glob.glob(os.path.join(self.dir, "spool", "d*-001")))

    def close(self):
        self.server.terminate()
        self.server.wait()


def print_dialog(wine):
    """The system's print dialog, once it is on screen: its window id."""
    done = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Print$"],
                          env=wine.env, capture_output=True, text=True, timeout=30)
    ids = done.stdout.split()
    check(bool(ids), "Ctrl+P opens the system's print dialog")
    time.sleep(1)
    return ids[0]


def wait_for_job(cups, count, seconds=30):
    deadline = time.monotonic() + seconds
    while len(cups.jobs()) < count:
        if time.monotonic() > deadline:
            fail(f"no print job {count} reached the print server")
        time.sleep(0.3)
    time.sleep(1)  # the spooler writes the job out at its end
    return cups.jobs()[count - 1]


def job_as_pdf(job):
    """The printed PostScript, turned into a PDF for poppler's tools to read."""
    with open(job, "rb") as file:
        head = file.read(200)
    check(head.startswith(b"%!PS"), "the printer gets PostScript from Wine's driver")
    pdf = job + ".pdf"
    done = subprocess.run(["ps2pdf", job, pdf], capture_output=True, text=True)
    check(done.returncode == 0, "ghostscript reads the printed job")
    return pdf


def page_image(path, page):
    folder = tempfile.mkdtemp()
    subprocess.run(["pdftoppm", "-png", "-r", "100", "-f", str(page), "-l", str(page), "-gray",
                    path, os.path.join(folder, "p")], check=True)
    return Image.open(glob.glob(os.path.join(folder, "p*.png"))[0]).convert("L")


def page_difference(printed, reference):
    """How far a printed page is from a page of the PDF: the mean grey difference over the
    part of the paper both have, the printed page moved by up to two pixels to fit best. The
    pages are placed from the paper's corner, whatever its size."""
    width, height = min(printed.width, reference.width), min(printed.height, reference.height)
    a, b = printed.crop((0, 0, width, height)), reference.crop((0, 0, width, height))
    return min(ImageStat.Stat(ImageChops.difference(ImageChops.offset(a, dx, dy), b)).mean[0]
               for dx in range(-2, 3) for dy in range(-2, 3))


def check_page(printed, page, reference, what):
    # The text is drawn as outlines on the printer; it is compared as a picture. The other
    # page of the same document shows how far apart two different pages are.
    image = page_image(printed, page[0])
    same = page_difference(image, page_image(reference, page[1]))
    other = page_difference(image, page_image(reference, 3 - page[1]))
    check(same < 6 and same * 3 < other,
          f"{what}: printed page {page[0]} is the PDF's page {page[1]} "
          f"(difference {same:.1f}, {other:.1f} from the other page)")


def page_count(path):
    rc, out = tool("pdfinfo", path)
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def case_print(wine):
    needs_document_builder()
    for program in ("/usr/sbin/cupsd", shutil.which("ps2pdf")):
        if not program or not os.path.exists(program):
            fail("cupsd and ghostscript are needed (scripts/setup-deps installs them)")
    wine.forget_data()
    cups = PrivateCups()
    try:
        cups.add_queue("Kitchen", "Kitchen printer")
        wine.env["CUPS_SERVER"] = cups.socket
        wine.env["BROTHWELL_ENGINE_LOG"] = "Z:" + os.path.join(SHOTS_DIR, "windows-print-engine.log").replace("/", "\\")
        wine.start()
        open_first_recipe(wine)
        reference = os.path.join(cups.dir, "linux.pdf")
        linux_document(1, reference)

        # Cancelled: no job, no message.
        wine.xdotool("key", "ctrl+p")
        dialog = print_dialog(wine)
        wine.screenshot("print-dialog", whole=True)
        wine.xdotool("key", "Escape")
        wait_for(wine, ["Share recipe"], absent=["Could not"])
        time.sleep(1)
        check(not cups.jobs(), "a cancelled print dialog prints nothing and shows no message")

        # Every page, as the Linux document has them.
        wine.xdotool("key", "ctrl+p")
        print_dialog(wine)
        wine.xdotool("key", "Return")
        printed = job_as_pdf(wait_for_job(cups, 1))
        check(page_count(printed) == page_count(reference) == 2,
              f"the printer gets the document's {page_count(reference)} pages")
        check_page(printed, (1, 1), reference, "every page")
        check_page(printed, (2, 2), reference, "every page")
        with open(cups.jobs()[0], "rb") as file:
            check(b"%%Title: Shoyu Chashu Ramen.pdf" in file.read(4000),
                  "the job carries the document's name")
        wait_for(wine, ["Share recipe"], absent=["Could not"])
        subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", printed,
                        os.path.join(SHOTS_DIR, "windows-printed")], check=True)

        # Pages 2 to 2 only, two copies: the copies are the printer's to make.
        wine.xdotool("key", "ctrl+p")
        dialog = print_dialog(wine)
        for x, y, value in ((165, 207, "2"), (247, 207, "2"), (450, 176, "2")):
            if y == 207:
                wine.xdotool("mousemove", "--window", dialog, "35", "207", "click", "1")
            wine.xdotool("mousemove", "--window", dialog, str(x), str(y), "click", "1")
            wine.xdotool("key", "End", "BackSpace", "BackSpace", "BackSpace")
            wine.xdotool("type", value)
        wine.xdotool("key", "Return")
        second = job_as_pdf(wait_for_job(cups, 2))
        check(page_count(second) == 1, "a range of one page prints one page")
        check_page(second, (1, 2), reference, "pages 2 to 2")
        check(cups.copies(2) == 2, f"the job asks the printer for 2 copies ({cups.copies(2)})")

        # The cookbook of the favourites prints as its PDF's pages.
        wine.xdotool("key", "Escape")
        wait_for(wine, ["32 bowls"])
        wine.click(*FIRST_HEART)
        wine.xdotool("key", "ctrl+3")
        wait_for(wine, ["Shoyu Chashu Ramen"], absent=["Tantanmen"])
        wine.click(*COOKBOOK_BUTTON)
        print_dialog(wine)
        wine.xdotool("key", "Return")
        book = job_as_pdf(wait_for_job(cups, 3))
        book_reference = os.path.join(cups.dir, "cookbook.pdf")
        linux_cookbook(book_reference, 1)
        check(page_count(book) == page_count(book_reference) == 4,
              f"the cookbook prints its {page_count(book_reference)} pages")
        image = page_image(book, 3)
        same = page_difference(image, page_image(book_reference, 3))
        other = page_difference(image, page_image(book_reference, 2))
        check(same < 6 and same * 3 < other,
              f"the cookbook's first recipe page prints as in its PDF ({same:.1f}, {other:.1f})")
        wine.xdotool("key", "ctrl+1")
        open_first_recipe(wine)

        # A printer that refuses the job: the reason is shown.
        cups.admin("cupsreject", "Kitchen")
        wine.xdotool("key", "ctrl+p")
        print_dialog(wine)
        wine.xdotool("key", "Return")
        # The message stays for a few seconds: read the screen as it comes.
        deadline = time.monotonic() + 30
        # OCR reads this font's narrow spaces now and then as none.
        while "Couldnotprint" not in (text := text_of(wine.screenshot()).replace(" ", "")):
            if time.monotonic() > deadline:
                fail(f"no report of the refused job, read: {text[-300:]}")
        wine.screenshot("print-refused")
        check("CouldnotprintShoyuChashuRamen.pdf:theprinterdidnotacceptthejob" in text,
              "a refused job is reported with its reason: "
              "Could not print Shoyu Chashu Ramen.pdf: the printer did not accept the job")
        wine.close()
    finally:
        cups.close()


def main():
    os.makedirs(SHOTS_DIR, exist_ok=True)
    if not os.path.exists(os.path.join(PROGRAM_DIR, "brothwell_engine.dll")):
        print("skipped: the shipped folder has no engine library; build Qt for Windows with "
              "scripts/windows-qt, then build again")
        sys.exit(77)
    global Image, ImageChops, ImageStat
    from PIL import Image, ImageChops, ImageStat
    for tool in ("tesseract", "xdotool", "import", "Xvfb"):
        if not shutil.which(tool):
            fail(f"{tool} is missing (scripts/setup-deps installs it)")
    display = Display()
    wine = Wine(display)
    try:
        {"grid": case_grid, "search": case_search, "recipe": case_recipe,
         "favourite": case_favourite, "theme": case_theme, "close": case_close,
         "pdf": case_pdf, "cookbook": case_cookbook, "print": case_print,
         "pdf-printer": case_pdf_printer, "no-builder": case_no_builder}[CASE](wine)
    finally:
        wine.kill()
        display.close()
    print(f"passed: {CASE}")


main()
