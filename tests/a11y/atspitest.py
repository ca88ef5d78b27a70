"""What the screen reader tests share: the program's window read from the accessibility bus as a
screen reader reads it (roles, names, descriptions, states, relations, values and the events that
tell of changes), and real X input through xdotool aimed at the places the bus gives for the
controls.

Every check prints "ok - ..." when it holds; the first that fails ends the test with "FAIL: ..."."""

import re
import subprocess
import sys
import time
from pathlib import Path

import pyatspi
from gi.repository import GLib


# The names of the 20 panels, row by row, each face down.
PANELS_FACE_DOWN = [f"パネル {number}: 裏" for number in range(1, 21)]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def ok(message):
    print(f"ok - {message}", flush=True)


def check(condition, message, detail=""):
    if not condition:
        fail(f"{message}{': ' + detail if detail else ''}")


def design_names(assets):
    """The Japanese name of each design, the last column of the design table in the assets folder
    (a Path)."""
    names = {}
    for line in (assets / "design-mapping.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            fields = line.split("\t")
            names[int(fields[0])] = fields[-1]
    return names


def help_texts():
    """The help texts and notes by their names in the tests' support header (DragFromPalette)."""
    header = Path(__file__).parent.parent / "support" / "helptexts.h"
    return dict(re.findall(r'(\w+)\s*=\s*QStringLiteral\(\s*"([^"]*)"\)', header.read_text()))


def pump(seconds):
    """Lets the bus deliver what arrives in the given time."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def name_of(accessible):
    """The name as the program gives it now, not as a cache last heard it."""
    accessible.clear_cache()
    return accessible.name


def wait_until(what, condition, seconds=5):
    """Waits until the condition holds; fails saying what did not happen."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        pump(0.05)
    fail(what)


def application(name="tessaron", seconds=20):
    """The program on the bus, once its window is there."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        pump(0.1)
    fail(f"no application {name} with a window on the accessibility bus")


def main_window(app):
    """The program's one frame named Tessaron; fails showing the program's tree if not one."""
    windows = find_all(app, "frame", "Tessaron")
    if len(windows) != 1:
        fail("the window is not a frame named Tessaron:\n" + "\n".join(tree(app)))
    return windows[0]


def gone(error):
    """Whether an error of the bus says that the object asked about has gone: a window closed or a
    list filled anew between listing the objects and reading one."""
    return "No such object path" in str(error) or "UnknownObject" in str(error)


def descendants(root):
    """Every object below root, in the order of the tree; one that goes while it is listed is
    left out, with what was below it."""
    try:
        children = [child for child in root if child is not None]
    except GLib.GError as error:
        if gone(error):
            return
        raise
    for child in children:
        yield child
        yield from descendants(child)


def matches(accessible, role, name):
    """Whether the object has the role and the name; one that has gone has neither."""
    try:
        return ((role is None or accessible.getRoleName() == role)
                and (name is None or name_of(accessible) == name))
    except GLib.GError as error:
        if gone(error):
            return False
        raise


def find_all(root, role=None, name=None):
    return [accessible for accessible in descendants(root) if matches(accessible, role, name)]


def find(root, role=None, name=None):
    """The one object below root with that role and name."""
    found = find_all(root, role, name)
    check(len(found) == 1, f"one {role or 'object'} named {name!r} wanted",
          f"found {len(found)}")
    return found[0]


def tree(root, depth=0):
    """The tree below root as text, one object a line: role, name and description."""
    lines = []
    for child in root:
        if child is None:
            continue
        lines.append(f"{'  ' * depth}{child.getRoleName()} {name_of(child)!r} {child.description!r}")
        lines.extend(tree(child, depth + 1))
    return lines


def extents(accessible):
    """The object's rectangle on the screen: x, y, width, height."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def has_state(accessible, state):
    return accessible.getState().contains(state)


def shown_frames(app, name):
    """The program's windows of that title that are on the screen."""
    shown = []
    for frame in find_all(app, "frame", name):
        try:
            if has_state(frame, pyatspi.STATE_SHOWING):
                shown.append(frame)
        except GLib.GError as error:
            if not gone(error):
                raise
    return shown


def rows(table):
    """The table's rows as screen readers read them: a row's text, which every cell of it reads,
    or the texts of its cells where they differ."""
    table.clear_cache()
    cells = table.queryTable()
    read = []
    for row in range(cells.nRows):
        texts = {name_of(cells.getAccessibleAt(row, column)) for column in range(cells.nColumns)}
        read.append(texts.pop() if len(texts) == 1 else texts)
    return read


def related(accessible, relation_type):
    """The objects that relation of the object points to."""
    targets = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            targets.extend(relation.getTarget(i) for i in range(relation.getNTargets()))
    return targets


class Events:
    """The events of the given types (such as "object:property-change:accessible-name") from the
    moment it is made, each kept with the role and name its source had when it arrived."""

    def __init__(self, *event_types):
        self.seen = []
        self._types = event_types
        pyatspi.Registry.registerEventListener(self._heard, *event_types)

    def _heard(self, event):
        source = event.source
        self.seen.append((event.type, source.getRoleName(), name_of(source), event.detail1))

    def clear(self):
        pump(0.2)
        self.seen.clear()

    def names_heard(self, event_type, role, prefix=""):
        """The names of the sources of that role whose events of that type were heard so far, in
        order, of those that begin with the prefix; after a pause for late ones."""
        pump(0.5)
        return [name for (heard, source_role, name, _) in self.seen
                if heard == event_type and source_role == role and name.startswith(prefix)]

    def wait_for(self, what, event_type, role, name, detail1=None, seconds=5):
        """Waits for an event of that type from a source of that role and name; fails naming what
        was expected and what came instead."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for seen in self.seen:
                if seen[:3] == (event_type, role, name) and detail1 in (None, seen[3]):
                    return
            pump(0.05)
        fail(f"{what}: no {event_type} from {role} {name!r}; heard {self.seen}")


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def press(*keys):
    xdotool("key", *keys)


def click(accessible, button=1):
    x, y = centre(accessible)
    xdotool("mousemove", x, y)
    xdotool("click", button)


def drag(source, target, button=1):
    """Press on one control, move in steps and release on another, as a hand does."""
    x1, y1 = centre(source)
    x2, y2 = centre(target)
    xdotool("mousemove", x1, y1)
    xdotool("mousedown", button)
    xdotool("mousemove", (x1 + x2) // 2, (y1 + y2) // 2)
    xdotool("mousemove", x2, y2)
    xdotool("mouseup", button)
