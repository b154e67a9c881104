#!/usr/bin/env python3
"""Gives the default world its look: the main camera, the palette's materials, and simple shapes for
the ground, the facilities, their spots, the workers and the locked areas.

Only objects this script makes are touched: they carry renderers (and load visuals) and nothing the
game plays with, so moving a gameplay object and running the script again puts its look back in
place. Running it twice gives the same files.

    scripts/scene_visuals.py            # rewrite assets/scenes/Game.json and the materials
    scripts/scene_visuals.py --stats    # also print what the front end will draw
"""

import argparse
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "assets" / "scenes" / "Game.json"
CONFIG = ROOT / "assets" / "config"

# The palette (linear RGB). Warm ground and stone; the workers' blue is the one cool colour, so
# they read against every surface they cross.
PALETTE = {
    "SandGround": (0.87, 0.74, 0.50),
    "PathEarth": (0.66, 0.50, 0.32),
    "Limestone": (0.93, 0.87, 0.74),
    "StoneEdge": (0.64, 0.55, 0.43),
    "Paving": (0.84, 0.77, 0.63),
    "Sandstone": (0.80, 0.64, 0.42),
    "Wood": (0.50, 0.31, 0.16),
    "PeeledWood": (0.88, 0.70, 0.44),
    "Skin": (0.55, 0.36, 0.23),
    "WorkerCloth": (0.18, 0.42, 0.66),
    "Gold": (0.96, 0.74, 0.22),
    "LockedGround": (0.60, 0.53, 0.42),
}

VISUAL_TYPES = {"MeshRenderer", "CarriedLoadVisual", "Camera", "BrokenMachine", "CanvasGroup", "Canvas",
                "RectTransform", "Image", "TextLabel"}

# Names of the objects this script makes; one of them is only replaced when it carries nothing else.
MADE_ROOTS = ("MainCamera", "Scenery")
MADE_CHILDREN = {"Pad", "PadEdge", "Kerb", "Tiles", "Path", "Bench", "Logs", "Slab", "Monument", "Body",
                 "Head", "Load", "LockedPlate", "BuySpot", "BrokenMarker"}

# The camera looks down the chain (+z) like the design's rig: orthographic, pitched 45 degrees,
# standing 20 units up. The screen keeps bands free for the top bar and the bottom buttons.
CAMERA_PITCH = 45.0
CAMERA_HEIGHT = 20.0
SCREEN = (540, 960)
SIDE_MARGIN = 0.04
TOP_BAND = 0.10
BOTTOM_BAND = 0.14

# Floors are drawn lowest first, so these heights order them: ground, locked plates, paths, pads.
GROUND_Y = 0.0
LOCKED_Y = 0.005
PATH_Y = 0.01
EDGE_Y = 0.02
PAD_Y = 0.03
TILE_Y = 0.04

PATH_WIDTH = 0.8
PAD_MARGIN = 0.45
EDGE_WIDTH = 0.15
KERB_HEIGHT = 0.14
TILE_SIZE = 0.9
MONUMENT_BASE = 3.2

# Lengths along z of the locked areas' bands in the layout, each from its area's origin.
LOCKED_BANDS = {"Area1": 31.0, "Area2": 34.0}

# What each step of the chain hands on, for the crate its workers carry.
CARGO = {"LogPile": "Wood", "PeelingYard": "PeeledWood", "PeeledStack": "PeeledWood",
         "TriangleWorks": "Sandstone"}

# Triangles of the front end's primitives, to keep the scene's cost in sight.
TRIANGLES = {"Box": 12, "Cylinder": 64, "Cone": 32, "Sphere": 168, "Capsule": 144, "Plane": 2, "Pyramid": 6}


# --- small vector and transform helpers ---------------------------------------------------------

def vec(d, default=0.0):
    d = d or {}
    return [float(d.get(k, default)) for k in "xyz"]


def quat_from_euler(deg):
    # The engine builds rotations as glm::quat(radians(euler)).
    cx, cy, cz = (math.cos(math.radians(a) / 2) for a in deg)
    sx, sy, sz = (math.sin(math.radians(a) / 2) for a in deg)
    return (cx * cy * cz + sx * sy * sz,
            sx * cy * cz - cx * sy * sz,
            cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def rotate(q, v):
    w, x, y, z = q
    vx, vy, vz = v
    # v + 2w(q x v) + 2 q x (q x v)
    cx, cy, cz = y * vz - z * vy, z * vx - x * vz, x * vy - y * vx
    ccx, ccy, ccz = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return [vx + 2 * (w * cx + ccx), vy + 2 * (w * cy + ccy), vz + 2 * (w * cz + ccz)]


class Pose:
    """A world pose: position, rotation and scale, composed as the engine composes transforms."""

    def __init__(self, position=(0.0, 0.0, 0.0), rotation=(1.0, 0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0)):
        self.position = list(position)
        self.rotation = rotation
        self.scale = list(scale)

    def child(self, transform):
        t = transform or {}
        local = vec(t.get("position"))
        scaled = [local[i] * self.scale[i] for i in range(3)]
        moved = rotate(self.rotation, scaled)
        return Pose([self.position[i] + moved[i] for i in range(3)],
                    quat_mul(self.rotation, quat_from_euler(vec(t.get("rotation")))),
                    [self.scale[i] * s for i, s in enumerate(vec(t.get("scale"), 1.0))])

    def point(self, local):
        scaled = [local[i] * self.scale[i] for i in range(3)]
        moved = rotate(self.rotation, scaled)
        return [self.position[i] + moved[i] for i in range(3)]

    def to_local(self, world):
        # Gameplay transforms here carry no rotation or scale; keep it that simple and say so.
        if self.rotation != (1.0, 0.0, 0.0, 0.0) or self.scale != [1.0, 1.0, 1.0]:
            raise SystemExit("scene_visuals.py: a rotated or scaled gameplay parent is not supported")
        return [world[i] - self.position[i] for i in range(3)]


# --- scene data helpers -------------------------------------------------------------------------

def clean(value):
    value = round(value, 4)
    return 0.0 if value == 0 else value


def xyz(v):
    return {"x": clean(v[0]), "y": clean(v[1]), "z": clean(v[2])}


def make_object(name, position, components=(), children=(), rotation=None, scale=None, active=True,
                tag=None):
    obj = {"name": name}
    if not active:
        obj["active"] = False
    if tag:
        obj["tag"] = tag
    transform = {"position": xyz(position)}
    if rotation and any(rotation):
        transform["rotation"] = xyz(rotation)
    if scale and list(scale) != [1.0, 1.0, 1.0]:
        transform["scale"] = xyz(scale)
    obj["transform"] = transform
    obj["components"] = list(components)
    if children:
        obj["children"] = list(children)
    return obj


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"materials": [{"asset": material}], "mesh": mesh}}


def shape(name, mesh, material, position, scale, rotation=None, active=True):
    return make_object(name, position, [renderer(mesh, material)], rotation=rotation, scale=scale,
                       active=active)


def types_of(obj):
    return [c["type"] for c in obj.get("components", [])]


def only_visuals(obj):
    return all(t in VISUAL_TYPES for t in types_of(obj)) and all(
        only_visuals(c) for c in obj.get("children", []))


def strip_made(objects, names):
    kept = [o for o in objects if not (o["name"] in names and only_visuals(o))]
    for o in kept:
        if "children" in o:
            o["children"] = strip_made(o["children"], MADE_CHILDREN)
            if not o["children"]:
                del o["children"]  # the scene writes no empty lists of children
    return kept


def add_children(obj, made):
    if made:
        obj.setdefault("children", []).extend(made)


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return find(o.get("children", []), rest) if rest else o
    raise SystemExit(f"scene_visuals.py: no object '{path}' in the scene")


def walk(objects, path="", pose=None):
    """Every object with its path and world pose, depth first."""
    pose = pose or Pose()
    for o in objects:
        p = f"{path}/{o['name']}" if path else o["name"]
        world = pose.child(o.get("transform"))
        yield o, p, world
        yield from walk(o.get("children", []), p, world)


def is_facility(obj):
    return any(t.endswith("Facility") for t in types_of(obj))


def is_spot(obj):
    return any(t.endswith("Spot") or t.endswith("Spawner") for t in types_of(obj))


def is_worker(obj):
    return "Worker" in types_of(obj) or any(t.endswith("Worker") for t in types_of(obj))


def is_line(obj):
    return any(t.endswith("Line") for t in types_of(obj))


def child_named(obj, name):
    return next((c for c in obj.get("children", []) if c["name"] == name), None)


def points_of(path_obj, pose):
    return [pose.child(p.get("transform")).position for p in path_obj.get("children", [])]


# --- the look of each kind of object ------------------------------------------------------------

def worker_look(path, cargo):
    crate = shape("Crate", "Box", cargo, (0.0, 0.52, 0.3), (0.36, 0.22, 0.24), active=False)
    load = make_object("Load", (0.0, 0.0, 0.0),
                       [{"type": "CarriedLoadVisual", "fields": {"load": {"ref": f"{path}/Load/Crate"}}}],
                       [crate])
    return [shape("Body", "Capsule", "WorkerCloth", (0.0, 0.4, 0.0), (0.42, 0.8, 0.38)),
            shape("Head", "Sphere", "Skin", (0.0, 0.95, 0.0), (0.3, 0.3, 0.3)),
            load]


def broken_marker(path):
    """The sign over a broken spot: hidden until the spot breaks, then it pops up facing the view.
    It takes no taps itself, so the tap reaches the spot, whose collider fixes it."""
    marker = f"{path}/BrokenMarker"
    mark = make_object("Mark", (0.0, 0.0, 0.0), [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": 90.0, "y": 90.0}}},
        {"type": "TextLabel", "fields": {"text": "<b>!</b>", "fontSize": 70.0,
                                         "color": {"r": 1.0, "g": 1.0, "b": 1.0, "a": 1.0}}}])
    icon = make_object("Icon", (0.0, 0.0, 0.0), [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": 90.0, "y": 90.0}}},
        {"type": "Image", "fields": {"color": {"r": 0.86, "g": 0.2, "b": 0.14, "a": 1.0}, "sprite": "Circle",
                                     "raycastTarget": False}}], [mark], scale=(0.0, 0.0, 0.0))
    sign = make_object("Sign", (0.0, 0.0, 0.0), [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": 100.0, "y": 100.0}}},
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}], [icon], scale=(0.01, 0.01, 0.01))
    return make_object("BrokenMarker", (0.0, 1.1, 0.0), [
        {"type": "CanvasGroup", "fields": {"alpha": 0.0, "interactable": False, "blocksRaycasts": False}},
        {"type": "BrokenMachine", "fields": {"buttonObj": {"ref": f"{marker}/Sign"},
                                             "button": {"ref": f"{marker}/Sign/Icon"},
                                             "group": {"ref": marker}}}], [sign])


def log_pile(side):
    # Three logs along z: two below, one on top; on the side away from the walkway.
    logs = [shape(f"Log{i + 1}", "Cylinder", "Wood", p, (0.22, 0.8, 0.22), rotation=(90.0, 0.0, 0.0))
            for i, p in enumerate([(-0.12, 0.11, 0.0), (0.12, 0.11, 0.0), (0.0, 0.3, 0.0)])]
    return make_object("Logs", (0.45 * side, 0.0, 0.0), children=logs)


def spot_look(spot, pose, facility_pose):
    kinds = types_of(spot)
    if any(t.endswith("Spawner") for t in kinds):
        side = -1.0 if pose.position[0] < facility_pose.position[0] else 1.0
        return [log_pile(side)], [(pose.position[0] + 0.45 * side, pose.position[2], 0.35)]
    if "FinalSpot" in kinds:
        return [shape("Slab", "Box", "Gold", (0.0, 0.06, 0.0), (0.6, 0.12, 0.6))], [
            (pose.position[0], pose.position[2], 0.3)]
    # A bench between the stationed worker and where deliveries are handed over.
    delivery = child_named(spot, "DeliveryPath")
    ends = points_of(delivery, pose.child(delivery.get("transform"))) if delivery else []
    direction = [1.0, 0.0]
    if ends:
        dx, dz = ends[-1][0] - pose.position[0], ends[-1][2] - pose.position[2]
        length = math.hypot(dx, dz)
        if length > 1e-6:
            direction = [dx / length, dz / length]
    across_x = abs(direction[0]) >= abs(direction[1])
    offset = (0.36 * direction[0], 0.2, 0.36 * direction[1])
    size = (0.22, 0.4, 0.8) if across_x else (0.8, 0.4, 0.22)
    bench = shape("Bench", "Box", "Wood", offset, size)
    return [bench], [(pose.position[0] + offset[0], pose.position[2] + offset[2], 0.45)]


def pads(facility_pose, footprints, extra=()):
    xs = [x - r for x, _, r in footprints] + [x + r for x, _, r in footprints]
    zs = [z - r for _, z, r in footprints] + [z + r for _, z, r in footprints]
    for x, z in extra:
        xs.append(x)
        zs.append(z)
    x0, x1 = min(xs) - PAD_MARGIN, max(xs) + PAD_MARGIN
    z0, z1 = min(zs) - PAD_MARGIN, max(zs) + PAD_MARGIN
    centre = facility_pose.to_local([(x0 + x1) / 2, 0.0, (z0 + z1) / 2])
    width = x1 - x0 + 2 * EDGE_WIDTH
    # The kerb gives the near side a face; a box under the whole pad would be drawn over whoever
    # stands on it, since the front end sorts faces, not pixels.
    return [shape("PadEdge", "Plane", "StoneEdge", (centre[0], EDGE_Y, centre[2]),
                  (width, 1.0, z1 - z0 + 2 * EDGE_WIDTH)),
            shape("Pad", "Plane", "Limestone", (centre[0], PAD_Y, centre[2]), (x1 - x0, 1.0, z1 - z0)),
            shape("Kerb", "Box", "StoneEdge",
                  (centre[0], KERB_HEIGHT / 2, centre[2] - (z1 - z0) / 2 - EDGE_WIDTH / 2),
                  (width, KERB_HEIGHT, EDGE_WIDTH))]


def tiles(facility_pose, spot_positions):
    # One paving stone per spot, bought or not, so a yard shows the room it has to grow.
    made = []
    for i, (x, z) in enumerate(spot_positions):
        local = facility_pose.to_local([x, 0.0, z])
        made.append(shape(f"Tile{i + 1}", "Plane", "Paving", (local[0], TILE_Y, local[2]),
                          (TILE_SIZE, 1.0, TILE_SIZE)))
    return make_object("Tiles", (0.0, 0.0, 0.0), children=made)


def line_path(line, pose):
    points = points_of(line, pose)
    if len(points) < 2:
        return None
    a, b = points[0], points[-1]
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz) + PATH_WIDTH
    centre = pose.to_local([(a[0] + b[0]) / 2, PATH_Y, (a[2] + b[2]) / 2])
    centre[1] = PATH_Y
    if abs(dx) < 1e-6:
        return shape("Path", "Plane", "PathEarth", centre, (PATH_WIDTH, 1.0, length))
    if abs(dz) < 1e-6:
        return shape("Path", "Plane", "PathEarth", centre, (length, 1.0, PATH_WIDTH))
    yaw = math.degrees(math.atan2(dx, dz))
    return shape("Path", "Plane", "PathEarth", centre, (PATH_WIDTH, 1.0, length), rotation=(0.0, yaw, 0.0))


def monument():
    # The pyramid being raised: two sandstone steps, the pyramid and its gold cap.
    return make_object("Monument", (0.0, 0.0, 2.9), children=[
        shape("Step1", "Box", "Sandstone", (0.0, 0.15, 0.0), (MONUMENT_BASE, 0.3, MONUMENT_BASE)),
        shape("Step2", "Box", "Sandstone", (0.0, 0.45, 0.0), (2.6, 0.3, 2.6)),
        shape("Pyramid", "Pyramid", "Limestone", (0.0, 1.35, 0.0), (2.2, 1.5, 2.2)),
        # The top quarter of the pyramid, a hair larger so it is the face drawn.
        shape("Cap", "Pyramid", "Gold", (0.0, 1.915, 0.0), (0.57, 0.39, 0.57)),
    ])


def dress_facility(facility, path, pose):
    made = []
    footprints = []
    spot_positions = []
    name = facility["name"]
    for child in facility.get("children", []):
        child_path = f"{path}/{child['name']}"
        child_pose = pose.child(child.get("transform"))
        if is_spot(child):
            looks, prints = spot_look(child, child_pose, pose)
            add_children(child, looks)
            footprints += prints
            footprints.append((child_pose.position[0], child_pose.position[2], 0.3))
            if "WorkSpot" in types_of(child):
                spot_positions.append((child_pose.position[0], child_pose.position[2]))
                add_children(child, [broken_marker(child_path)])
                spot = next(c for c in child["components"] if c["type"] == "WorkSpot")
                spot.setdefault("fields", {})["brokenMachine"] = {"ref": f"{child_path}/BrokenMarker"}
            for grandchild in child.get("children", []):
                if is_worker(grandchild):
                    add_children(grandchild, worker_look(f"{child_path}/{grandchild['name']}",
                                                         CARGO.get(name, "PeeledWood")))
        elif is_line(child):
            strip = line_path(child, child_pose)
            if strip:
                add_children(child, [strip])
    extra = []
    if "FinalFacility" in types_of(facility):
        m = monument()
        made.append(m)
        centre = pose.point(vec(m["transform"]["position"]))
        half = MONUMENT_BASE / 2
        extra = [(centre[0] - half, centre[2] - half), (centre[0] + half, centre[2] + half)]
    if footprints:
        made = pads(pose, footprints, extra) + made
    if spot_positions:
        made.append(tiles(pose, spot_positions))
    add_children(facility, made)


def buy_button(area):
    """The object of the area manager's buy button: only areas for sale have one."""
    for c in area.get("components", []):
        ref = c.get("fields", {}).get("button") if c["type"] == "AreaManager" else None
        if isinstance(ref, dict) and "ref" in ref:
            return child_named(area, ref["ref"].rsplit("/", 1)[-1])
    return None


def dress_locked_area(area, button):
    length = LOCKED_BANDS.get(area["name"], 30.0)
    made = [shape("LockedPlate", "Plane", "LockedGround", (0.0, LOCKED_Y, length / 2 + 0.5),
                  (24.0, 1.0, length))]
    # The purchase spot on the ground, under the floating button.
    spot = vec(button.get("transform", {}).get("position"))
    made.append(shape("BuySpot", "Cylinder", "Gold", (spot[0], 0.05, spot[2]), (2.4, 0.1, 2.4)))
    add_children(area, made)


# --- the camera ---------------------------------------------------------------------------------

def mesh_corners(obj, pose):
    for c in obj.get("components", []):
        if c["type"] != "MeshRenderer":
            continue
        flat = c["fields"]["mesh"] == "Plane"
        for i in range(8):
            half_height = 0.0 if flat else 0.5
            yield pose.point([0.5 if i & 1 else -0.5, half_height if i & 2 else -half_height,
                              0.5 if i & 4 else -0.5])


def frame_camera(area):
    """An orthographic camera at CAMERA_HEIGHT that holds every shape of `area` inside the bands."""
    pitch = math.radians(CAMERA_PITCH)
    up = (0.0, math.cos(pitch), math.sin(pitch))
    forward = (0.0, -math.sin(pitch), math.cos(pitch))
    corners = [p for o, _, pose in walk([area]) for p in mesh_corners(o, pose)]
    us = [p[0] for p in corners]
    vs = [p[1] * up[1] + p[2] * up[2] for p in corners]
    aspect = SCREEN[0] / SCREEN[1]
    size = max((max(vs) - min(vs)) / (2.0 - 2.0 * TOP_BAND - 2.0 * BOTTOM_BAND),
               (max(us) - min(us)) / (2.0 * aspect * (1.0 - 2.0 * SIDE_MARGIN)))
    size = math.ceil(size * 10.0) / 10.0
    # Centre the shapes between the bands along `up`, then slide along the view to the camera's
    # height: an orthographic view does not change with that distance.
    lift = (min(vs) + max(vs)) / 2.0 - size * (BOTTOM_BAND - TOP_BAND)
    along = (CAMERA_HEIGHT - lift * up[1]) / forward[1]
    position = [(min(us) + max(us)) / 2.0, lift * up[1] + along * forward[1],
                lift * up[2] + along * forward[2]]
    position = [round(v, 2) for v in position]
    camera = {"type": "Camera", "fields": {
        "orthographic": True,
        "orthographicSize": size,
        "nearClipPlane": 0.3,
        "farClipPlane": 200.0,
        # Everything but the crypt's floor: the surface view.
        "cullingMask": ~(1 << 8),
    }}
    return make_object("MainCamera", position, [camera], rotation=(CAMERA_PITCH, 0.0, 0.0), tag="MainCamera")


# --- materials ----------------------------------------------------------------------------------

def write_materials():
    for name, (r, g, b) in PALETTE.items():
        asset = {"type": "Material", "fields": {"shader": "Lit", "colors": [
            {"name": "_BaseColor", "value": {"r": r, "g": g, "b": b, "a": 1.0}}]}}
        (CONFIG / f"{name}.json").write_text(json.dumps(asset, indent=4) + "\n")


# --- main ---------------------------------------------------------------------------------------

def print_stats(scene):
    drawn = 0
    renderers = 0
    by_mesh = {}
    for o in walk_active(scene["objects"]):
        for c in o.get("components", []):
            if c["type"] == "MeshRenderer":
                mesh = c["fields"]["mesh"]
                renderers += 1
                drawn += TRIANGLES[mesh]
                by_mesh[mesh] = by_mesh.get(mesh, 0) + 1
    # Back faces are dropped: about half of each closed shape; a plane shows its one face.
    facing = sum(n * (2 if m == "Plane" else TRIANGLES[m] // 2) for m, n in by_mesh.items())
    print(f"{renderers} active renderers, {drawn} triangles, about {facing} facing the camera")
    print("  " + ", ".join(f"{m} {n}" for m, n in sorted(by_mesh.items())))


def walk_active(objects):
    for o in objects:
        if o.get("active", True):
            yield o
            yield from walk_active(o.get("children", []))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stats", action="store_true", help="print what the front end will draw")
    args = parser.parse_args()

    scene = json.loads(SCENE.read_text())
    scene["objects"] = strip_made(scene["objects"], MADE_ROOTS)

    areas = find(scene["objects"], "Areas")
    for area in areas.get("children", []):
        area_path = f"Areas/{area['name']}"
        area_pose = Pose().child(areas.get("transform")).child(area.get("transform"))
        for facility in (c for c in area.get("children", []) if is_facility(c)):
            dress_facility(facility, f"{area_path}/{facility['name']}",
                           area_pose.child(facility.get("transform")))
        button = buy_button(area)
        if button:
            dress_locked_area(area, button)

    ground = shape("Ground", "Plane", "SandGround", (0.0, GROUND_Y, 50.0), (80.0, 1.0, 150.0))
    scene["objects"].append(frame_camera(find(scene["objects"], "Areas/Area0")))
    scene["objects"].append(make_object("Scenery", (0.0, 0.0, 0.0), children=[ground]))

    write_materials()
    SCENE.write_text(json.dumps(scene, indent=4) + "\n")
    if args.stats:
        print_stats(scene)


if __name__ == "__main__":
    main()
