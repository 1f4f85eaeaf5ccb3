#!/usr/bin/env python3
"""The real program, driven as a user drives it.

Each case starts its own X server (Xvfb, on a display it picks itself), the openbox
window manager and tessamark with a picture on the command line, then presses and types
through XTEST (xdotool) and looks at the screen (ImageMagick's import). Windows are found
by their titles. A message box's text is read as another program would: Ctrl+C in the
box puts its title and text on the clipboard, and xclip reads it back.

    e2e.py <tessamark> <case>      run one case
    e2e.py --list                  name the cases

Cases that need commands still being built (save, copy, print) go in CASES like the
others; the session helpers below (clipboard, windows, screen) are what they need.
"""

import csv
import glob
import os
import pwd
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 1024)
# Picture pixels of the two markers in the test picture, and their colours: found on
# the screen, they say where the picture is and at what zoom it is shown.
MARKERS = {"corner": ((20, 20), (0xEE, 0x11, 0xDD)), "centre": ((290, 190), (0x11, 0xDD, 0xEE))}
MARKER_SIDE = 20
PICTURE_SIZE = (600, 400)
# The tool buttons on the toolbar strip, from its inside top-left corner, in pixels:
# left, top and the size 36.7 x 36 of each button.
BUTTONS = {"Command1": 104, "Command2": 140.7, "Command3": 200, "Command4": 252.8,
           "Command6": 289.6, "Command7": 326.4, "Command8": 362.4}
BUTTON_TOP, BUTTON_SIZE = 2.7, (36.7, 36)


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


class Screen:
    """One screenshot of the whole display, as RGB rows."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def find_near(self, colour, tolerance):
        """The bounding box of the pixels within tolerance of this colour in every
        channel, as find_block gives it; for pages that went through a printer's filters."""
        left = top = right = bottom = None
        for y in range(self.height):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width):
                r, g, b = row[3 * x:3 * x + 3]
                if abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance:
                    left = x if left is None else min(left, x)
                    right = x + 1 if right is None else max(right, x + 1)
                    top = y if top is None else top
                    bottom = y + 1
        return None if top is None else (left, top, right, bottom)

    @staticmethod
    def read_ppm(ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        check(match is not None, "not a picture")
        return Screen(ppm[match.end():], int(match.group(1)), int(match.group(2)))

    def find_block(self, colour, top=0):
        """The bounding box (left, top, right, bottom; right and bottom exclusive) of the
        pixels of exactly this colour, at or below row top; None when there are none."""
        run = bytes(colour)
        left = right = bottom = None
        first = None
        stride = self.width * 3
        for y in range(top, self.height):
            row = self.data[y * stride:(y + 1) * stride]
            start = row.find(run)
            while start != -1 and start % 3:
                start = row.find(run, start + 1)
            if start == -1:
                continue
            end = row.rfind(run)
            while end % 3:
                end = row.rfind(run, 0, end + 2)
            if first is None:
                first = y
            left = start // 3 if left is None else min(left, start // 3)
            right = end // 3 + 1 if right is None else max(right, end // 3 + 1)
            bottom = y + 1
        return None if first is None else (left, first, right, bottom)


class PrivateCups:
    """A CUPS scheduler of the test's own, on a socket in a temporary folder, whose
    default queue is a PDF printer (cups-pdf); the program finds it through CUPS_SERVER.
    cups-pdf writes each job into its owner's ~/PDF."""

    QUEUE = "TessamarkE2E"

    def __init__(self, root):
        self.root = root
        # The filters run as the user lp, and read the spooled job under our folder.
        os.chmod(os.path.dirname(root), 0o711)
        for folder in ("etc", "spool/tmp", "cache", "state", "log"):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
        os.chmod(os.path.join(root, "spool/tmp"), 0o1777)
        self.socket = os.path.join(root, "cups.sock")
        with open(os.path.join(root, "etc/cupsd.conf"), "w") as conf:
            conf.write("Listen %s\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                       % self.socket)
        with open(os.path.join(root, "etc/cups-files.conf"), "w") as conf:
            conf.write("ServerRoot {0}/etc\nRequestRoot {0}/spool\nTempDir {0}/spool/tmp\nCacheDir {0}/cache\n"
                       "StateDir {0}/state\nErrorLog {0}/log/error_log\nAccessLog {0}/log/access_log\n"
                       "PageLog {0}/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                       "SystemGroup root\nUser lp\nGroup lp\n".format(root))
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.cupsd = subprocess.Popen(["cupsd", "-f", "-c", os.path.join(root, "etc/cupsd.conf"),
                                       "-s", os.path.join(root, "etc/cups-files.conf")],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        Session._wait(lambda: os.path.exists(self.socket), "cupsd to listen")
        for command in (["lpadmin", "-p", self.QUEUE, "-E", "-v", "cups-pdf:/",
                         "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"],
                        ["lpadmin", "-d", self.QUEUE]):
            subprocess.run(command, env=self.env, capture_output=True, timeout=20, check=True)
        self.output = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")
        self.output_existed = os.path.isdir(self.output)
        # cups-pdf names a job's file after its title (and this scheduler numbers its jobs
        # from 1), replacing a file of that name: the files already there are told apart
        # by what they are, not by their names, and those a job of ours could replace are
        # kept aside to be put back.
        self.before = self._pdfs()
        self.seen = dict(self.before)
        self.kept = {}
        os.makedirs(os.path.join(root, "kept"))
        for number, path in enumerate(self.before):
            if os.path.basename(path).startswith("Tessamark"):
                self.kept[path] = os.path.join(root, "kept", str(number))
                shutil.copy2(path, self.kept[path])

    def _pdfs(self):
        """Each PDF of the output folder with what tells one version of it from another."""
        found = {}
        for path in glob.glob(os.path.join(self.output, "*.pdf")):
            try:
                status = os.stat(path)
            except FileNotFoundError:
                continue
            found[path] = (status.st_ino, status.st_mtime_ns, status.st_size)
        return found

    def _written(self):
        return [path for path, state in self._pdfs().items() if self.seen.get(path) != state]

    def next_pdf(self):
        """The PDF of the next job: the file made or rewritten since the last one, once the
        queue is empty, so that cups-pdf has written it whole."""
        def done():
            pending = subprocess.run(["lpstat", "-o", self.QUEUE], env=self.env, capture_output=True,
                                     timeout=20).stdout.strip()
            return self._written() and not pending
        Session._wait(done, "the printed PDF", seconds=60)
        path = max(self._written(), key=os.path.getmtime)
        self.seen = self._pdfs()
        return path

    def close(self):
        if self.cupsd.poll() is None:
            self.cupsd.terminate()
            self.cupsd.wait(10)
        for path, state in self._pdfs().items():
            if self.before.get(path) != state:
                os.remove(path)
        for path, copy in self.kept.items():
            if not os.path.exists(path):
                shutil.copy2(copy, path)
        if not self.output_existed and os.path.isdir(self.output) and not os.listdir(self.output):
            os.rmdir(self.output)


class Session:
    """Xvfb, openbox and one tessamark, torn down together."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="tessamark-e2e-")
        self.processes = []
        self.env = dict(os.environ)
        self.log = None
        self.display = None
        self.cups = None

    def start(self, program, picture, printer=False, shown=MARKERS["corner"][1]):
        """shown: a colour of the picture that is on the screen once it is shown."""
        self.picture = picture
        if printer:
            self.cups = PrivateCups(os.path.join(self.home, "cups"))
        read, write = os.pipe()
        self.xvfb = self._start(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp",
                                 "-screen", "0", "%dx%dx24" % SCREEN], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        check(number.isdigit(), "Xvfb gave no display number")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.home,
                        XDG_RUNTIME_DIR=self.home, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        if self.cups:
            self.env["CUPS_SERVER"] = self.cups.socket
        # Used only when the program is built with the address sanitizer.
        self.env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "lsan.supp")
        self._start_window_manager()
        self.log = open(os.path.join(self.home, "tessamark.log"), "w+b")
        self.program = subprocess.Popen([program, picture], env=self.env, cwd=self.home,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.processes.append(self.program)
        self.zoom_item = 3  # 100%
        self.pointer = None
        self.main = self.window("^Tessamark$")
        self._wait(lambda: self.screen().find_block(shown) is not None, "the picture to show")

    def _start_window_manager(self):
        # On a loaded machine openbox has been seen not to come up once in a few hundred
        # starts; it gets a second and a third try, and its own words go in the failure.
        log_path = os.path.join(self.home, "openbox.log")
        for _ in range(3):
            with open(log_path, "ab") as log:
                openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=log, stderr=subprocess.STDOUT)
            self.processes.append(openbox)
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and openbox.poll() is None:
                if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self._run(
                        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check_status=False):
                    return
                time.sleep(0.1)
            if openbox.poll() is None:
                openbox.kill()
                openbox.wait()
        with open(log_path, errors="replace") as log:
            raise Failed("openbox did not start in three tries; it said:\n" + log.read()[-2000:])

    def _start(self, command, **options):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def _run(self, command, check_status=True, stdin=None):
        result = subprocess.run(command, env=self.env, input=stdin, capture_output=True, timeout=20)
        if check_status and result.returncode != 0:
            raise Failed("%s: %s" % (" ".join(command), result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    @staticmethod
    def _wait(condition, what, seconds=15):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.1)
        raise Failed("timed out waiting for " + what)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        if self.cups:
            self.cups.close()
        if self.log:
            self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def program_output(self):
        if not self.log:
            return ""
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    # --- the screen --------------------------------------------------------------------

    def screen(self):
        return Screen.read_ppm(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                                              capture_output=True, timeout=20).stdout)

    def toolbar_corner(self, screen):
        """The inside top-left corner of the toolbar strip: below its black top border."""
        for y in range(screen.height):
            if all(screen.pixel(x, y) == (0, 0, 0) for x in range(2, 400, 7)):
                return 1, y + 1
        raise Failed("no toolbar strip on the screen")

    def picture_origin(self, zoom=1.0, moved_to=None):
        """Where the picture's pixel (0, 0) is on the screen, from a marker found there,
        once the marker shows at this zoom (and at moved_to, when given): the program
        repaints in its own time."""
        seen = "no marker of the picture on the screen"
        deadline = time.monotonic() + 10
        while True:
            screen = self.screen()
            for (x, y), colour in MARKERS.values():
                box = screen.find_block(colour)
                if box:
                    side = box[2] - box[0]
                    origin = (box[0] - x * zoom, box[1] - y * zoom)
                    seen = "marker %d pixels wide at zoom %g, picture at %s" % (side, zoom, origin)
                    if abs(side - MARKER_SIDE * zoom) <= 1 and moved_to in (None, origin):
                        return origin
                    break
            if time.monotonic() > deadline:
                raise Failed(seen)
            time.sleep(0.1)

    # --- windows, keys and the mouse ---------------------------------------------------

    def window(self, title, seconds=10):
        """The visible window with this title (a regular expression), once it shows."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self._run(["xdotool", "search", "--onlyvisible", "--name", title],
                              check_status=False).split()
            if found:
                return found[-1]
            time.sleep(0.1)
        raise Failed("no window titled %r" % title)

    def window_exists(self, title):
        return bool(self._run(["xdotool", "search", "--onlyvisible", "--name", title], check_status=False).split())

    def gone(self, window_id):
        self._wait(lambda: window_id not in self._run(
            ["xdotool", "search", "--onlyvisible", "--name", "."], check_status=False).split(),
            "window %s to close" % window_id)

    def key(self, window_id, *keys):
        self._run(["xdotool", "windowactivate", "--sync", window_id])
        self._run(["xdotool", "key", "--clearmodifiers"] + list(keys))

    def type(self, window_id, text):
        self._run(["xdotool", "windowactivate", "--sync", window_id])
        self._run(["xdotool", "type", "--delay", "20", text])

    def move(self, x, y):
        # --sync waits for the pointer to move, which it never does when it is there.
        at = (round(x), round(y))
        if at != self.pointer:
            self._run(["xdotool", "mousemove", "--sync", str(at[0]), str(at[1])])
            self.pointer = at

    def click(self, x, y, button=1):
        self.move(x, y)
        self._run(["xdotool", "click", str(button)])
        time.sleep(0.05)

    def drag(self, start, end, button):
        self.move(*start)
        self._run(["xdotool", "mousedown", str(button)])
        steps = 10
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
        self._run(["xdotool", "mouseup", str(button)])
        time.sleep(0.2)

    def button(self, name):
        """Clicks a toolbar button by its name."""
        left, top = self.toolbar_corner(self.screen())
        self.click(left + BUTTONS[name] + BUTTON_SIZE[0] / 2, top + BUTTON_TOP + BUTTON_SIZE[1] / 2)

    def clipboard_text(self):
        return self._run(["xclip", "-o", "-selection", "clipboard"])

    def message(self, title, answer="Return"):
        """The text of the message box with this title, read through the clipboard; then
        the box is answered with a key."""
        box = self.window("^" + re.escape(title) + "$")
        # xclip stays behind to serve what it put there, so its output is not waited for.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env, input=b"(nothing copied)",
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
        self.key(box, "ctrl+c")
        self._wait(lambda: title in self.clipboard_text(), "the box's text on the clipboard")
        parts = [p.strip() for p in re.split(r"^-{20,}$", self.clipboard_text(), flags=re.M)]
        parts = [p for p in parts if p]
        check(parts[0] == title, "clipboard holds %r" % parts)
        self.key(box, answer)
        self.gone(box)
        return parts[1]

    def answer(self, title, key):
        """Answers the box with this title without reading it, leaving the clipboard be."""
        box = self.window("^" + re.escape(title) + "$")
        self.key(box, key)
        self.gone(box)

    def answer_input(self, title, text):
        box = self.window("^" + re.escape(title) + "$")
        self.type(box, text)
        self.key(box, "Return")
        self.gone(box)

    def zoom(self, item):
        """Chooses the item'th entry (0 for 25%) of the Zoom menu with the keyboard. The
        entry of the zoom in force is disabled, and the arrow keys pass over it."""
        check(item != self.zoom_item, "zoom %d is in force already" % item)
        self.key(self.main, "alt+z")
        time.sleep(0.3)
        downs = item - (1 if self.zoom_item < item else 0)
        self._run(["xdotool", "key"] + ["Down"] * downs + ["Return"])
        self.zoom_item = item
        time.sleep(0.5)


    def zoom_wheel(self, notches):
        """Ctrl held and the wheel turned at the pointer: away from the user (up) zooms in."""
        self._run(["xdotool", "keydown", "ctrl"])
        try:
            for _ in range(abs(notches)):
                self._run(["xdotool", "click", "4" if notches > 0 else "5"])
                time.sleep(0.2)
        finally:
            self._run(["xdotool", "keyup", "ctrl"])
        self.zoom_item += notches
        time.sleep(0.3)


# --- the cases -------------------------------------------------------------------------

def calibrate(s, origin, answer="30"):
    """The start-up chose the scale tool: 300 pixels are 30 units, 0.1 units a pixel."""
    ox, oy = origin
    s.click(ox + 50, oy + 350)
    s.click(ox + 350, oy + 350)
    s.answer_input("Scale the picture", answer)


def expect(actual, wanted):
    check(actual == wanted, "got %r, wanted %r" % (actual, wanted))


def case_straight_distances(s):
    origin = s.picture_origin()
    calibrate(s, origin)
    ox, oy = origin
    s.button("Command4")
    s.answer("OK - 3D          Cancel - 2D", "Escape")
    s.click(ox + 100, oy + 100)
    s.click(ox + 130, oy + 140)
    expect(s.message("Converted 2D-length"), "The distance is: 5")

    s.button("Command4")
    s.answer("OK - 3D          Cancel - 2D", "Return")
    s.click(ox + 100, oy + 100)
    s.click(ox + 130, oy + 140)
    s.answer_input("Perpendicular depth difference", "5")
    expect(s.message("Converted 3D-length"), "The distance is: 7.071")


def case_angle(s):
    ox, oy = s.picture_origin()
    s.button("Command2")
    s.click(ox + 100, oy + 100)
    s.click(ox + 130, oy + 140, button=3)
    s.click(ox + 160, oy + 100)
    expect(s.message("Calculated angle"), "The measured angle is: 73.7398 degrees")


def case_polyline_tools(s):
    origin = s.picture_origin()
    calibrate(s, origin)
    ox, oy = origin
    s.button("Command6")
    for x, y in ((100, 100), (130, 140), (160, 180)):
        s.click(ox + x, oy + y)
    s.click(ox + 160, oy + 180, button=3)
    expect(s.message("Calculated cummulative distance"), "The cumulative distance is: 10")

    s.button("Command7")
    for x, y in ((100, 100), (200, 100), (200, 200)):
        s.click(ox + x, oy + y)
    s.click(ox + 150, oy + 290, button=3)
    expect(s.message("Calculated surface area"), "The total surface area is: 50")

    s.button("Command8")
    for x, y in ((100, 100), (200, 100), (200, 200)):
        s.click(ox + x, oy + y)
    s.click(ox + 200, oy + 200, button=3)
    expect(s.message("Calculated values"),
           "The area is: 50   The perimeter is: 34.142   The hydraulic radius is: 1.464")


def case_zoom_keeps_the_scale(s):
    calibrate(s, s.picture_origin())
    s.zoom(7)  # 200%
    ox, oy = s.picture_origin(zoom=2)
    s.button("Command4")
    s.answer("OK - 3D          Cancel - 2D", "Escape")
    # 50 picture pixels, 100 on the screen: still 5 units.
    s.click(ox + 200, oy + 200)
    s.click(ox + 260, oy + 280)
    expect(s.message("Converted 2D-length"), "The distance is: 5")
    s.zoom(1)  # 50%
    s.picture_origin(zoom=0.5)


def case_middle_button_pans(s):
    s.zoom(11)  # 400%: 2400 x 1600, larger than the window
    before = s.picture_origin(zoom=4)
    start = (640, 600)
    s.drag(start, (start[0] - 150, start[1] - 100), button=2)
    # The picture follows the pointer.
    s.picture_origin(zoom=4, moved_to=(before[0] - 150, before[1] - 100))


def case_paste_from_another_program(s):
    # xclip offers a PNG as image/png, as an image editor would; Ctrl+V takes it in.
    pasted = os.path.join(s.home, "pasted.png")
    subprocess.run(["convert", "-size", "300x200", "xc:white", "-fill", "#22CC33", "-draw",
                    "rectangle 100,50 119,69", pasted], check=True)
    subprocess.run(["xclip", "-i", "-selection", "clipboard", "-t", "image/png", pasted], env=s.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
    s.key(s.main, "ctrl+v")
    s.answer("This action will erase the current file from memory", "Return")
    s._wait(lambda: s.screen().find_block((0x22, 0xCC, 0x33)) is not None, "the pasted picture")
    screen = s.screen()
    box = screen.find_block((0x22, 0xCC, 0x33))
    expect((box[2] - box[0], box[3] - box[1]), (MARKER_SIDE, MARKER_SIDE))
    for _, colour in MARKERS.values():
        check(screen.find_block(colour) is None, "the first picture still shows")


def offer_on_clipboard(s, path, kind="image/png"):
    """Another program (xclip) offers the file's bytes on the clipboard and stays to serve
    them; the process is the session's, so it goes with it."""
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", kind, "-i", path], env=s.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.processes.append(owner)
    s._wait(lambda: kind in s._run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], check_status=False),
            "xclip to offer its data")
    return owner


def markers_show(s):
    screen = s.screen()
    return all(screen.find_block(colour) is not None for _, colour in MARKERS.values())


def case_paste_from_an_owner_that_never_answers(s):
    # The clipboard's owner offers a PNG, then stops (SIGSTOP) before it hands anything
    # over. One wait of Qt's five seconds at most, the window painting meanwhile, then
    # Paste's box; the picture stays.
    owner = offer_on_clipboard(s, s.picture)
    owner.send_signal(signal.SIGSTOP)
    try:
        s.key(s.main, "ctrl+v")
        s.answer("This action will erase the current file from memory", "Return")
        start = time.monotonic()
        # A window laid over the picture and taken away: the picture is painted again.
        cover = subprocess.Popen(["xmessage", "-geometry", "900x700+150+150", "cover"], env=s.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        s.processes.append(cover)
        s.window("^xmessage$")
        s._wait(lambda: not markers_show(s), "the cover over the picture", seconds=3)
        cover.kill()
        cover.wait()
        s._wait(lambda: markers_show(s), "the picture to be painted again while the paste waits", seconds=3)
        check(time.monotonic() - start < 4.5, "the window painted only after the wait")
        expect(s.message("Unsuspected format"), "Format of file not supported")
        waited = time.monotonic() - start
        check(waited < 7, "the paste held the window %.1f s" % waited)
    finally:
        owner.kill()
    check(markers_show(s), "the picture stays")


def case_paste_of_a_damaged_or_empty_offer(s):
    # A PNG cut in half, then an empty one: Paste's box each time, and the picture stays.
    with open(s.picture, "rb") as whole:
        data = whole.read()
    for name, part in (("half.png", data[:len(data) // 2]), ("empty.png", b"")):
        path = os.path.join(s.home, name)
        with open(path, "wb") as out:
            out.write(part)
        owner = offer_on_clipboard(s, path)
        s.key(s.main, "ctrl+v")
        s.answer("This action will erase the current file from memory", "Return")
        expect(s.message("Unsuspected format"), "Format of file not supported")
        owner.kill()
        check(markers_show(s), "the picture stays after %s" % name)


def drag_from_another_program(s, path, to, move=False):
    """Drags the file from a small program of its own (its window at the screen's top-left
    corner) to a point of the screen and lets go; the drag source's process, which prints
    the action the target took and then ends."""
    command = [os.environ["TESSAMARK_E2E_DRAG_SOURCE"], path] + (["--move"] if move else [])
    source = subprocess.Popen(command, env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    s.processes.append(source)
    s.window("^dragsource$")
    time.sleep(0.3)
    s.move(75, 75)
    s._run(["xdotool", "mousedown", "1"])
    steps = 20
    for i in range(1, steps + 1):
        s.move(75 + (to[0] - 75) * i / steps, 75 + (to[1] - 75) * i / steps)
        time.sleep(0.03)
    time.sleep(0.3)
    s._run(["xdotool", "mouseup", "1"])
    return source


def drop_result(source):
    try:
        out, _ = source.communicate(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failed("the drag source did not hear how its drag ended")
    match = re.search(rb"drop result: (\d+)", out)
    check(match is not None, "the drag source said %r" % out)
    return int(match.group(1))


def case_drop_is_a_copy_and_refusals_are_not_silent(s):
    ox, oy = s.picture_origin()
    target = (ox + 300, oy + 200)
    # A picture dragged as a move, as a file manager does with Shift held, and Cancel in
    # the question: the source is told of a copy at most, and keeps its file.
    dragged = os.path.join(s.home, "dragged.png")
    shutil.copy(s.picture, dragged)
    source = drag_from_another_program(s, dragged, target, move=True)
    s.answer("This action will erase the current file from memory", "Escape")
    check(drop_result(source) in (0, 1), "the drop was taken as a move")
    check(os.path.exists(dragged), "the dragged file is gone")
    check(markers_show(s), "Cancel kept the picture")

    # A text file named as a picture: the question, then Paste's box; the picture stays.
    junk = os.path.join(s.home, "dropped junk.jpg")
    with open(junk, "w") as out:
        out.write("not a picture at all\n")
    source = drag_from_another_program(s, junk, target)
    s.answer("This action will erase the current file from memory", "Return")
    expect(s.message("Unsuspected format"), "Format of file not supported")
    # A Qt source reads the action last agreed while the drag passed over the window;
    # whatever it reads, it is no move.
    check(drop_result(source) in (0, 1), "the drop was taken as a move")
    check(markers_show(s), "the picture stays")

    # A folder is refused while it passes over the window: no question, no box.
    folder = os.path.join(s.home, "a folder")
    os.mkdir(folder)
    source = drag_from_another_program(s, folder, target)
    expect(drop_result(source), 0)
    time.sleep(1)
    found = s._run(["xdotool", "search", "--onlyvisible", "--name", "^(This action|Unsuspected)"],
                   check_status=False).split()
    check(not found, "a box came for a folder")


def case_copy_to_another_program(s):
    # Edit > Copy after the scale line is drawn, read back as image/png by xclip as an
    # image editor would, and looked at with ImageMagick: the picture's pixels and the line.
    calibrate(s, s.picture_origin())
    s.key(s.main, "ctrl+c")
    copied = os.path.join(s.home, "copied.png")
    deadline = time.monotonic() + 15
    while True:
        with open(copied, "wb") as out:
            status = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], env=s.env,
                                    stdout=out, stderr=subprocess.DEVNULL, timeout=20).returncode
        if status == 0 and os.path.getsize(copied) > 0:
            break
        check(time.monotonic() < deadline, "no image/png on the clipboard")
        time.sleep(0.2)

    def pixel(x, y):
        return subprocess.run(["convert", copied, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                              capture_output=True, timeout=20, check=True).stdout.decode()

    size = subprocess.run(["identify", "-format", "%wx%h", copied], capture_output=True, timeout=20,
                          check=True).stdout.decode()
    expect(size, "%dx%d" % PICTURE_SIZE)
    expect([pixel(25, 25), pixel(295, 195)], ["srgb(238,17,221)", "srgb(17,221,238)"])
    expect([pixel(200, 350), pixel(200, 340)], ["srgb(0,0,0)", "srgb(255,255,255)"])


def case_print_at_physical_size(s):
    # File > Print on the default printer, a PDF printer of CUPS; the page read back by
    # poppler at 96 dots per inch shows the picture at its size in pixels, and twice as
    # large at zoom 2.
    for item, zoom in ((None, 1), (7, 2)):
        if item is not None:
            s.zoom(item)
        s.key(s.main, "alt+f")
        time.sleep(0.3)
        s._run(["xdotool", "key", "p"])
        pdf = s.cups.next_pdf()
        # Named after the picture, in the queue and in the file cups-pdf wrote (which
        # keeps the brackets of the PostScript string it took the title from).
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, timeout=60, check=True).stdout.decode()
        expect(re.findall(r"^Title: *\(?(.*?)\)?$", info, re.M), ["Tessamark - Pasted file"])
        page = Screen.read_ppm(subprocess.run(["pdftoppm", "-r", "96", "-f", "1", "-l", "1", pdf],
                                              capture_output=True, timeout=60, check=True).stdout)
        for _, colour in MARKERS.values():
            box = page.find_near(colour, 40)
            check(box is not None, "no marker on the page at zoom %d" % zoom)
            sides = (box[2] - box[0], box[3] - box[1])
            check(all(abs(side - MARKER_SIDE * zoom) <= 1 for side in sides),
                  "marker %s at zoom %d" % (sides, zoom))


def case_print_service_stalled_or_gone(s):
    # File > Print while the scheduler takes connections and never answers (stopped),
    # then once it is gone: each time the box names the reason within the service's
    # limit, and while the program waits the window repaints what another window covered.
    marker = s.screen().find_block(MARKERS["corner"][1])
    s.cups.cupsd.send_signal(signal.SIGSTOP)
    try:
        s.key(s.main, "alt+f")
        time.sleep(0.3)
        s._run(["xdotool", "key", "p"])
        time.sleep(0.5)
        cover = subprocess.Popen(["xmessage", "-geometry", "200x150+%d+%d" % (marker[0] - 50, marker[1] - 50),
                                  "covering the picture"], env=s.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        s.processes.append(cover)
        s._wait(lambda: s.screen().find_block(MARKERS["corner"][1]) is None, "the cover to show", seconds=3)
        cover.terminate()
        cover.wait()
        s._wait(lambda: s.screen().find_block(MARKERS["corner"][1]) == marker,
                "the window to repaint while the print waits", seconds=2)
        expect(s.message("Print"), "The picture could not be printed: the print service does not answer")
    finally:
        s.cups.cupsd.send_signal(signal.SIGCONT)
    s.cups.cupsd.terminate()
    s.cups.cupsd.wait(10)
    s.key(s.main, "alt+f")
    time.sleep(0.3)
    s._run(["xdotool", "key", "p"])
    expect(s.message("Print"), "The picture could not be printed: the print service is not running")


def case_close(s):
    s.key(s.main, "alt+F4")
    try:
        status = s.program.wait(10)
    except subprocess.TimeoutExpired:
        raise Failed("the program did not end on close")
    expect(status, 0)


def case_results_log_export(s):
    """Calibrated with "4 m", a distance and a hydraulic radius, then Measure > Export
    Results: the file holds a row for each with its unit, and the values the boxes showed."""
    origin = s.picture_origin()
    calibrate(s, origin, "4 m")  # 300 pixels: 4/300 m a pixel
    ox, oy = origin
    s.button("Command4")
    s.answer("OK - 3D          Cancel - 2D", "Escape")
    s.click(ox + 100, oy + 100)
    s.click(ox + 130, oy + 140)
    expect(s.message("Converted 2D-length"), "The distance is: 0.667")
    s.button("Command8")
    for x, y in ((100, 100), (100, 250), (250, 250)):
        s.click(ox + x, oy + y)
    s.click(ox + 250, oy + 100, button=3)
    shown = s.message("Calculated values")
    expect(shown, "The area is: 2   The perimeter is: 6   The hydraulic radius is: 0.333")

    path = os.path.join(s.home, "channel results.csv")
    s.key(s.main, "ctrl+e")
    dialog = s.window("^Export Results$")
    s.type(dialog, path)
    s.key(dialog, "Return")
    s.gone(dialog)
    s._wait(lambda: os.path.exists(path), "the exported file")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    expect([r["Tool"] for r in rows], ["Scale", "Distance 2D", "Hydraulic radius"])
    expect([r["Unit"] for r in rows], ["m", "m", "m"])
    expect(rows[0]["Value"], "4")
    expect(rows[0]["Picture"], "Pasted file")  # the command line pastes its picture
    expect(round(float(rows[1]["Value"]), 3), 0.667)
    hr = rows[2]
    expect((round(float(hr["Area"]), 3), round(float(hr["Perimeter"]), 3), round(float(hr["Value"]), 3)),
           (2, 6, 0.333))
    # Traced from one bank (100, 100) down, across and up to the other: the closing
    # line is the water surface, 150 pixels of 4/300 m.
    expect(round(float(hr["Closing length"]), 4), 2.0)
    expect(round(float(hr["Wetted perimeter"]), 4), 4.0)
    expect(round(float(hr["R (wetted)"]), 4), 0.5)
    expect(hr["Points"], "100.00 100.00;100.00 250.00;250.00 250.00;250.00 100.00")


ZOOMS = (0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4)


def screen_at(origin, zoom, point):
    """The screen position of a picture point, at the middle of the surface pixel a press
    there takes."""
    return origin[0] + point[0] * zoom, origin[1] + point[1] * zoom


def white_along(s, origin, zoom, start, end, away_from=()):
    """Checks that the screen shows the picture's white along the segment between two
    picture points, except within 6 screen pixels of the points in away_from."""
    screen = s.screen()
    for i in range(1, 40):
        x = start[0] + (end[0] - start[0]) * i / 40
        y = start[1] + (end[1] - start[1]) * i / 40
        if any(abs(x - px) * zoom < 6 and abs(y - py) * zoom < 6 for px, py in away_from):
            continue
        sx, sy = screen_at(origin, zoom, (x, y))
        # A line of one pixel may pass beside the rounded point.
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                pixel = screen.pixel(round(sx) + dx, round(sy) + dy)
                check(pixel == (255, 255, 255),
                      "a stray pixel %s at picture (%.0f, %.0f), zoom %g" % (pixel, x, y, zoom))


def curve_length(points, units_per_pixel=0.1):
    return units_per_pixel * sum(((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
                                 for (x1, y1), (x2, y2) in zip(points, points[1:]))


def reported_length(s):
    text = s.message("Calculated cummulative distance")
    match = re.match(r"The cumulative distance is: ([0-9.]+)$", text)
    check(match is not None, "the box said %r" % text)
    return float(match.group(1))


def case_ctrl_wheel_keeps_the_point_under_the_pointer(s):
    # The centre marker's middle under the pointer, then four notches of Ctrl+wheel
    # towards larger zooms and back: the same picture point stays under the pointer.
    point = (300, 200)
    zoom = 1
    origin = s.picture_origin()
    pointer = screen_at(origin, zoom, (point[0] - 30, point[1] + 10))
    s.move(*pointer)
    pointer = s.pointer
    for notches in (1, 1, 1, -1, 1):
        s.zoom_wheel(notches)
        zoom = ZOOMS[s.zoom_item]
        origin = s.picture_origin(zoom=zoom)
        under = ((pointer[0] - origin[0]) / zoom, (pointer[1] - origin[1]) / zoom)
        # Within one screen pixel: the picture point under the pointer moved by at most
        # one pixel of the screen, which is 1 / zoom picture pixels.
        check(abs(under[0] - (point[0] - 30)) * zoom <= 1 and abs(under[1] - (point[1] + 10)) * zoom <= 1,
              "at %g%% the pointer is over picture (%.2f, %.2f)" % (zoom * 100, under[0], under[1]))
    expect(s.zoom_item, 6)  # 175%


def case_curve_across_three_zooms(s):
    # A curve begun at 100%, continued at 250% and finished at 50%: the length of its
    # picture points, as if all were pressed at one zoom, and no band left behind on the
    # fresh pictures.
    calibrate(s, s.picture_origin())
    points = [(200, 120), (260, 150), (300, 230), (340, 210), (400, 300)]
    s.button("Command6")
    origin = s.picture_origin()
    for point in points[:2]:
        s.click(*screen_at(origin, 1, point))
    # The band out to picture (560, 380), then the pointer off the picture, so that no
    # move redraws the band on the fresh one.
    s.move(*screen_at(origin, 1, (560, 380)))
    s.move(SCREEN[0] - 5, SCREEN[1] - 5)
    s.zoom(8)  # 250%
    origin = s.picture_origin(zoom=2.5)
    # The pointer back on the picture moves the band. The band at 100%, had it stayed
    # to be inverted away now, would lie at its old surface pixels on the fresh picture:
    # from picture (104, 60) to (224, 152) at 250%, in the white.
    s.move(*screen_at(origin, 2.5, points[2]))
    time.sleep(0.3)
    white_along(s, origin, 2.5, (150, 95), (224, 152))
    for point in points[2:4]:
        s.click(*screen_at(origin, 2.5, point))
    s.move(*screen_at(origin, 2.5, (290, 260)))
    s.zoom(1)  # 50%
    origin = s.picture_origin(zoom=0.5)
    s.click(*screen_at(origin, 0.5, points[4]))
    s.click(*screen_at(origin, 0.5, points[4]), button=3)
    length = reported_length(s)
    check(abs(length - curve_length(points)) <= 0.0011,
          "reported %g, the picture points give %.4f" % (length, curve_length(points)))


def case_backspace_then_the_right_point(s):
    # The wrong point's segment crosses the centre marker: Backspace puts the marker's
    # pixels back, not white, and the right point then gives the clean trace's length.
    calibrate(s, s.picture_origin())
    s.button("Command6")
    origin = s.picture_origin()
    clean = [(100, 100), (200, 130), (260, 220)]
    wrong = (360, 250)
    s.click(*screen_at(origin, 1, clean[0]))
    s.click(*screen_at(origin, 1, clean[1]))
    s.click(*screen_at(origin, 1, wrong))
    s.key(s.main, "BackSpace")
    time.sleep(0.3)
    s.click(*screen_at(origin, 1, clean[2]))
    s.click(*screen_at(origin, 1, clean[2]), button=3)
    length = reported_length(s)
    check(abs(length - curve_length(clean)) <= 0.0011,
          "reported %g, the clean trace is %.4f" % (length, curve_length(clean)))
    (mx, my), colour = MARKERS["centre"]
    left, top = screen_at(origin, 1, (mx, my))

    def clean_screen():
        screen = s.screen()
        off = [(x, y) for x in range(round(left), round(left) + MARKER_SIDE)
               for y in range(round(top), round(top) + MARKER_SIDE) if screen.pixel(x, y) != colour]
        check(not off, "%d pixels of the marker are not its colour, first at %s" % (len(off), off[:1]))
        # White along the rest of the wrong segment, on either side of the marker.
        white_along(s, origin, 1, clean[1], (275, 186.25), away_from=[clean[1]])
        white_along(s, origin, 1, (315, 216.25), wrong)

    # The message box lay over the picture: the window repaints there in its own time.
    deadline = time.monotonic() + 5
    while True:
        try:
            clean_screen()
            break
        except Failed:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)
# The large metafile: 4000 x 3000 pixels at 96 per inch, big ellipses all over, and in the
# middle a part worth looking at closely (LARGE_WMF_PART, in picture pixels): squares in
# two colours, slanted and curved edges, and a marker square at the centre that tells
# where the picture is on the screen.
LARGE_WMF_SIZE = (4000, 3000)
LARGE_WMF_PART = (1880, 1420, 240, 160)  # 960 x 640 on the screen
LARGE_WMF_MARKER = ((1994, 1494, 12), (0x11, 0xDD, 0xEE))


def wmf_records(whole):
    """The records of the whole picture, or of its part alone moved to the origin: the
    part's squares cover it, so the rest of the picture shows nowhere in it."""
    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<H", w & 0xFFFF) for w in words)

    def brush(colour):
        ref = colour[0] | colour[1] << 8 | colour[2] << 16
        return record(0x02FC, 0, ref & 0xFFFF, ref >> 16, 0)  # CREATEBRUSHINDIRECT, solid

    records = [record(0x02FA, 5, 0, 0, 0, 0), record(0x012D, 0)]  # a null pen, in slot 0
    slot = 2

    def fill(colour):
        # Each brush takes the slot the one before the last left free: slots 1 and 2 in turn.
        nonlocal slot
        previous, slot = slot, 3 - slot
        records.extend([brush(colour), record(0x012D, slot)])  # SELECTOBJECT
        if len(records) > 4:
            records.append(record(0x01F0, previous))  # DELETEOBJECT

    left, top, width, height = LARGE_WMF_PART
    dx, dy = (0, 0) if whole else (left, top)

    def box(function, x0, y0, x1, y1):  # RECTANGLE, ELLIPSE: bottom, right, top, left
        records.append(record(function, y1 - dy, x1 - dx, y0 - dy, x0 - dx))

    if whole:
        random.seed(3)
        fill((255, 255, 255))
        box(0x041B, 0, 0, *LARGE_WMF_SIZE)
        for _ in range(150):
            fill((random.randrange(256), random.randrange(256), random.randrange(256)))
            x, y = random.randrange(0, 3600), random.randrange(0, 2600)
            box(0x0418, x, y, x + random.randrange(50, 400), y + random.randrange(50, 400))
    for row in range(0, height, 20):
        for column in range(0, width, 20):
            fill((0xCC, 0x33, 0x22) if (row + column) // 20 % 2 else (0x22, 0x55, 0xCC))
            box(0x041B, left + column, top + row, left + column + 20, top + row + 20)
    fill((0xF0, 0xE0, 0x30))
    for cx, cy, r in ((1930, 1460, 37), (2060, 1540, 23), (1975, 1545, 9)):
        box(0x0418, cx - r, cy - r, cx + r, cy + r)
    points = ((1900, 1560), (2100, 1430), (2110, 1570))
    records.append(record(0x0324, 3, *[c for x, y in points for c in (x - dx, y - dy)]))  # POLYGON
    (mx, my, side), colour = LARGE_WMF_MARKER
    fill(colour)
    box(0x041B, mx, my, mx + side, my + side)
    return records


def write_wmf(path, whole):
    """The large metafile, or its part alone (as a picture of the part's size)."""
    width, height = LARGE_WMF_SIZE if whole else LARGE_WMF_PART[2:]
    body = [struct.pack("<IHH", 4, 0x0103, 8),  # SETMAPMODE anisotropic
            struct.pack("<IHhh", 5, 0x020B, 0, 0),  # SETWINDOWORG
            struct.pack("<IHhh", 5, 0x020C, height, width)] + wmf_records(whole)  # SETWINDOWEXT
    body = b"".join(body) + struct.pack("<IH", 3, 0)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(body)) // 2, 3, 10, 0)
    placeable = struct.pack("<IhhhhhhI", 0x9AC6CDD7, 0, 0, 0, width, height, 96, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from("<H", placeable, 2 * i)[0]
    with open(path, "wb") as out:
        out.write(placeable + struct.pack("<H", checksum) + header + body)


def case_metafile_zoomed_to_400(s):
    # Zoom > 400% of a 4000 x 3000 WMF: 16000 x 12000, drawn only where the window shows
    # it. The middle of the screen against ImageMagick's drawing of the same part (its
    # WMF reader, at four times 96 dots per inch, of the part's records alone).
    s.zoom(11)
    (mx, my, side), colour = LARGE_WMF_MARKER
    # The zoom shows the middle rows a little below the view (the scroll bars are set to
    # 1/2.25 and 1/2.15 of their range): the part is brought up with the middle button.
    red = (0xCC, 0x33, 0x22)
    s._wait(lambda: s.screen().find_block(red) is not None, "the part's squares after the zoom", seconds=20)
    squares = s.screen().find_block(red)
    start = (900, 900)
    s.drag(start, (start[0] + 200 - squares[0], start[1] + 200 - squares[1]), button=2)
    deadline = time.monotonic() + 20
    while True:
        box = s.screen().find_block(colour)
        if box and box[2] - box[0] == side * 4:
            break
        check(time.monotonic() < deadline, "no marker 48 pixels wide after the zoom: %s" % (box,))
        time.sleep(0.2)
    ox, oy = box[0] - mx * 4, box[1] - my * 4
    left, top, width, height = LARGE_WMF_PART
    part = os.path.join(s.home, "part.wmf")
    write_wmf(part, whole=False)
    theirs = Screen.read_ppm(subprocess.run(
        ["convert", "-density", "384", part, "-background", "white", "-alpha", "remove", "-depth", "8", "ppm:-"],
        capture_output=True, timeout=60, check=True).stdout)
    expect((theirs.width, theirs.height), (width * 4, height * 4))

    def compare():
        screen = s.screen()
        same = total = blocky = blocks = 0
        for y in range(theirs.height):
            for x in range(theirs.width):
                a, b = screen.pixel(ox + left * 4 + x, oy + top * 4 + y), theirs.pixel(x, y)
                same += max(abs(a[i] - b[i]) for i in range(3)) <= 48
                total += 1
        # A part not drawn yet shows the natural size stretched: four by four alike.
        for y in range(0, theirs.height, 4):
            for x in range(0, theirs.width, 4):
                corner = screen.pixel(ox + left * 4 + x, oy + top * 4 + y)
                blocks += 1
                blocky += all(screen.pixel(ox + left * 4 + x + dx, oy + top * 4 + y + dy) == corner
                              for dx in range(4) for dy in range(4))
        return same / total, 1 - blocky / blocks

    deadline = time.monotonic() + 20
    while True:
        agreement, smooth = compare()
        if agreement >= 0.97 and smooth > 0.01:
            break
        check(time.monotonic() < deadline,
              "the screen agrees with ImageMagick on %.3f of the part (at least 0.97 wanted); %.4f of its "
              "4 x 4 blocks show detail finer than the natural size" % (agreement, smooth))
        time.sleep(0.5)
    check(not s.window_exists("^File too big$"), "a message box came up")
    # Every other zoom too, each without a message box.
    for item in range(11):
        s.zoom(item)
        check(not s.window_exists("^File too big$"), "a message box came up at zoom item %d" % item)


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def make_picture(directory):
    """The test picture, written by ImageMagick: white, with the two markers."""
    path = os.path.join(directory, "markers.png")
    draw = []
    for (x, y), colour in MARKERS.values():
        draw += ["-fill", "#%02X%02X%02X" % colour, "-draw",
                 "rectangle %d,%d %d,%d" % (x, y, x + MARKER_SIDE - 1, y + MARKER_SIDE - 1)]
    subprocess.run(["convert", "-size", "%dx%d" % PICTURE_SIZE, "xc:white"] + draw + [path], check=True)
    return path


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    program, name = sys.argv[1:3]
    directory = tempfile.mkdtemp(prefix="tessamark-e2e-picture-")
    session = Session()
    try:
        if name.startswith("metafile"):
            picture = os.path.join(directory, "large.wmf")
            write_wmf(picture, whole=True)
            session.start(os.path.abspath(program), picture, shown=LARGE_WMF_MARKER[1])
        else:
            session.start(os.path.abspath(program), make_picture(directory), printer=name.startswith("print"))
        CASES[name](session)
    except Failed as failure:
        if session.display:
            shot = os.path.join(tempfile.gettempdir(), "tessamark-e2e-%s.png" % name)
            subprocess.run(["import", "-window", "root", shot], env=session.env, timeout=20)
            print("screen at the failure: " + shot)
            print("the program's output:\n" + session.program_output()[-4000:])
        print("FAILED: %s" % failure)
        return 1
    finally:
        session.close()
        shutil.rmtree(directory, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
