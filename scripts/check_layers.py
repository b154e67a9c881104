#!/usr/bin/env python3
"""Checks that the folders of src/ (and app/ on top) include one another downwards only.

The layers, bottom to top; a file may include its own layer and the layers below it:

    platform      the engine
    core/base     currencies, save records, curves, formatting, and the interfaces the layers
                  above fill in (areas, economy, saved game, perks)
    services      analytics, ads, review prompt, audio
    ui/base       what the world shows of the interface: feedback texts, the display's interface
    camera_input  camera and tap routing
    tutorial      the tutorial steps
    progression/base  upgradables, upgrade data, global upgrades, the upgrade button, and the
                  views of a facility's upgrades that the facilities call
    production    facilities, work spots, workers, lines
    areas         areas, the builder area, purchase buttons
    progression   the upgrades manager, facility screens, spot buttons, perks, missions
    ui            the interface shell: heads-up display, tabs, widgets
    build_scene   the build scene
    core          the composition: game manager, data manager, type registry, wiring
    app           the programs

A file belongs to the deepest layer folder that holds it, so src/core/base/ is core/base, not core.
Quoted and angled includes are resolved the way the compiler does (the including file's folder
first, then the include roots); includes that leave src/ and app/ are not checked.

Usage: scripts/check_layers.py [repository root]. Exit 1 lists every upward include, and every
source file of src/ that sits in no layer.
"""

import re
import sys
from pathlib import Path

LAYERS = [
    "platform",
    "core/base",
    "services",
    "ui/base",
    "camera_input",
    "tutorial",
    "progression/base",
    "production",
    "areas",
    "progression",
    "ui",
    "build_scene",
    "core",
    "app",
]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path, root):
    """The layer of a file under src/ or app/, or None outside them."""
    relative = path.relative_to(root).as_posix()
    if relative.startswith("app/"):
        return "app"
    if not relative.startswith("src/"):
        return None
    inside = relative[len("src/"):]
    best = None
    for layer in LAYERS:
        if inside.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def resolve(name, quoted, including, roots):
    """The file an include names, or None when it is not one of ours."""
    candidates = ([including.parent] if quoted else []) + roots
    for folder in candidates:
        target = (folder / name).resolve()
        if target.is_file():
            return target
    return None


def check(root):
    root = root.resolve()
    roots = [root / "src", root / "app", root / "app" / "frontend"]
    rank = {layer: i for i, layer in enumerate(LAYERS)}
    problems = []
    files = [p for top in ("src", "app") for p in sorted((root / top).rglob("*"))
             if p.suffix in SOURCE_SUFFIXES and p.is_file()]
    for path in files:
        source = layer_of(path, root)
        if source is None:
            problems.append(f"{path.relative_to(root).as_posix()}: in no layer; add its folder to LAYERS")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = match.group(1) == '"'
            target = resolve(match.group(2), quoted, path, roots)
            if target is None:
                continue
            try:
                included = layer_of(target, root)
            except ValueError:
                continue  # outside the repository
            if included is not None and rank[included] > rank[source]:
                shown = f'"{match.group(2)}"' if quoted else f"<{match.group(2)}>"
                problems.append(f"{path.relative_to(root).as_posix()}:{number}: #include {shown}: "
                                f"{source} may not include {included}")
    return problems


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    problems = check(root)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} problem(s); the layers, bottom to top: {' -> '.join(LAYERS)}",
              file=sys.stderr)
        return 1
    print(f"Layers OK: {' -> '.join(LAYERS)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
