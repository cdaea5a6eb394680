"""Drives the settings dialog of a running clock through the accessibility bus.

Usage: dialog_atspi.py CLOCK_PID REGISTRY_FILE. Prints one line per check and exits non-zero
when any failed. Every wait polls with a bound; nothing waits a fixed long time.
"""
import re
import subprocess
import sys
import time

import pyatspi

clock_pid = int(sys.argv[1])
registry_file = sys.argv[2]
passed = 0
failed = 0


def check(name, ok):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok: {name}")
    else:
        failed += 1
        print(f"FAILED: {name}")
    sys.stdout.flush()
    return ok


def wait_for(fn, timeout=10.0):
    """The first true result of fn within timeout seconds, or None."""
    end = time.monotonic() + timeout
    while True:
        try:
            result = fn()
            if result:
                return result
        except Exception:  # the tree changes under us while windows come and go
            pass
        if time.monotonic() >= end:
            return None
        time.sleep(0.05)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout


def visible_windows():
    out = xdotool("search", "--onlyvisible", "--pid", str(clock_pid))
    return [w for w in out.split() if w]


def geometry(window):
    """The client area's absolute position and size."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=10).stdout

    def field(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == clock_pid:
            return app
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None, pattern=None, must_show=True):
    def match(acc):
        if acc is None or acc.getRoleName() != role:
            return False
        if name is not None and acc.name != name:
            return False
        if pattern is not None and not re.search(pattern, acc.name or ""):
            return False
        return not must_show or showing(acc)

    return pyatspi.findDescendant(root, match)


def act(acc, *names):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            action.doAction(i)
            return True
    raise AssertionError(f"{acc.name}: none of {names}")


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def registry_text():
    with open(registry_file, encoding="utf-8", errors="replace") as f:
        return f.read()


def value_count():
    return sum(1 for line in registry_text().splitlines() if line.startswith('"'))


def main_window_id():
    out = xdotool("search", "--onlyvisible", "--name", "^時計$")
    return out.split()[0] if out.split() else None


def window_state():
    return subprocess.run(["xprop", "-id", main_window_id(), "_NET_WM_STATE"], capture_output=True,
                          text=True, timeout=10).stdout


def pick_from_menu(first):
    """Opens the menu with a right-button release and clicks its first or last item."""
    wid = main_window_id()
    before = set(visible_windows())
    xdotool("mousemove", "--window", wid, "100", "8", "click", "3")
    menu = wait_for(lambda: next(iter(set(visible_windows()) - before), None), 5)
    if not menu:
        raise AssertionError("the menu did not open")
    x, y, w, h = geometry(menu)
    # A point well inside the first or the last row, whatever the rows between.
    xdotool("mousemove", str(x + w // 2), str(y + 10 if first else y + h - 10), "click", "1")


def dialog(app):
    return find(app, "dialog", "設定")


def open_dialog(app):
    pick_from_menu(first=True)
    return wait_for(lambda: dialog(app), 10)


def label_texts(frame):
    return [c.name for c in pyatspi.findAllDescendants(frame, lambda a: a.getRoleName() == "label")]


def clock_frame(app):
    # A plain top-level widget: Qt gives it no window role of its own.
    return find(app, "filler", "時計")


def main():
    app = wait_for(the_app, 15)
    if not check("the clock is on the accessibility bus", app):
        return
    frame = wait_for(lambda: clock_frame(app), 10)
    check("main window 時計", frame)
    check("first start wrote 27 values", wait_for(lambda: value_count() == 27, 5))

    settings = open_dialog(app)
    if not check("設定 opens the dialog", settings):
        return
    for tab in ["ＷａｖｅＦｉｌｅ", "時報／タイマー", "カウントダウンタイマー", "オプション", "Ｖｅｒｓｉｏｎ"]:
        check(f"tab {tab}", find(settings, "page tab", tab))
    rows = pyatspi.findAllDescendants(settings, lambda a: a.getRoleName() == "list item")
    check("eight sound rows", [r.name for r in rows][:1] == ["００分時報"] and len(rows) == 8)

    dialog_window = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", "^設定$").split(), 5)
    if check("the dialog is a window of its own", dialog_window):
        x, y, w, h = geometry(dialog_window[0])
        root = xdotool("getdisplaygeometry").split()
        cx, cy = int(root[0]) // 2, int(root[1]) // 2
        check(f"client area 423 x 276 ({w} x {h})", (w, h) == (423, 276))
        # Within the caption bar's height, which is unknown before the first showing.
        check(f"centred on the screen ({x},{y})", abs(x + w // 2 - cx) <= 2 and abs(y + h // 2 - cy) <= 24)

    # The main window takes no clicks while the dialog is open.
    one = find(frame, "check box", "1")
    xdotool("mousemove", "--window", main_window_id(), "12", "24", "click", "1")
    check("a click on the clock's button 1 does nothing", not wait_for(lambda: checked(one), 1))

    # The tick goes on behind the modal dialog.
    def time_text():
        frame.clearCache()
        return [t for t in label_texts(frame) if re.fullmatch(r"\d{1,2}:\d\d:\d\d", t or "")]

    first_time = wait_for(time_text, 5)
    check("the time moves while the dialog is open",
          first_time and wait_for(lambda: time_text() and time_text() != first_time, 5))

    act(find(settings, "page tab", "オプション"), "Press")
    four_digits = wait_for(lambda: find(settings, "check box", "西暦を４桁で表示"), 5)
    if not check("オプション page shown", four_digits):
        return
    check("西暦を４桁で表示 starts unchecked", not checked(four_digits))
    act(four_digits, "Toggle", "Press")
    check("西暦を４桁で表示 checked", wait_for(lambda: checked(four_digits), 3))
    act(find(settings, "push button", "保存終了"), "Press")
    check("保存終了 closes the dialog", wait_for(lambda: not dialog(app), 5))
    check("all 35 values stored with Option5 on",
          wait_for(lambda: value_count() == 35 and '"Option5"=dword:00000001' in registry_text(), 5))

    def date_text():
        frame.clearCache()
        return [t for t in label_texts(frame) if re.fullmatch(r"\d{2,4}/\d\d/\d\d", t or "")]

    check("the date shows four digits of the year",
          wait_for(lambda: date_text() and re.fullmatch(r"\d{4}/\d\d/\d\d", date_text()[0]), 5))

    saved = registry_text()
    settings = open_dialog(app)
    if not check("設定 opens the dialog again", settings):
        return
    on_top = wait_for(lambda: find(settings, "check box", "常に前面表示"), 5)
    check("the dialog reopens on the page last chosen", on_top)
    check("the saved option shows checked", checked(find(settings, "check box", "西暦を４桁で表示")))
    act(on_top, "Toggle", "Press")
    act(find(settings, "page tab", "カウントダウンタイマー"), "Press")
    minutes = wait_for(lambda: find(settings, "text", "カウントダウンタイマー１ 分"), 5)
    check("countdown field found by its name", minutes)
    minutes.queryEditableText().setTextContents("7")
    act(find(settings, "push button", "変更破棄"), "Press")
    check("変更破棄 closes the dialog", wait_for(lambda: not dialog(app), 5))
    check("変更破棄 leaves the store as it was", registry_text() == saved)
    check("the clock is not kept on top", "_NET_WM_STATE_ABOVE" not in window_state())

    settings = open_dialog(app)
    if check("設定 opens the dialog a third time", settings):
        minutes = wait_for(lambda: find(settings, "text", "カウントダウンタイマー１ 分"), 5)
        check("the discarded minutes are back at 3",
              minutes and minutes.queryText().getText(0, -1) == "3")
        act(find(settings, "page tab", "オプション"), "Press")
        on_top = wait_for(lambda: find(settings, "check box", "常に前面表示"), 5)
        check("the discarded option is back off", on_top and not checked(on_top))
        act(on_top, "Toggle", "Press")
        act(find(settings, "push button", "保存終了"), "Press")
        wait_for(lambda: not dialog(app), 5)
        check("常に前面表示 saved keeps the clock on top at once",
              wait_for(lambda: "_NET_WM_STATE_ABOVE" in window_state(), 5))

    # The main window has a new native window now; the dialog still opens above it.
    settings = open_dialog(app)
    if check("設定 opens the dialog after the window options changed", settings):
        act(find(settings, "push button", "変更破棄"), "Press")
        check("変更破棄 closes it", wait_for(lambda: not dialog(app), 5))

    pick_from_menu(first=False)
    check("終了 ends the clock", wait_for(lambda: subprocess.run(
        ["kill", "-0", str(clock_pid)], capture_output=True).returncode != 0, 10))


try:
    main()
except Exception as e:  # a failed step is a failed test, with the reason
    check(f"no error ({e!r})", False)
print(f"{passed} passed, {failed} failed")
sys.exit(0 if failed == 0 and passed > 0 else 1)
