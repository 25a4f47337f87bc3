#!/usr/bin/python3
"""The demo content's models, written with tools/qrb_writer.py.

    make_demo_models.py OUTPUT_FOLDER
    make_demo_models.py --check FOLDER

writes (or, with --check, compares with the files in FOLDER: exit status 1
when one differs) crate.qrb (a box of one unskinned mesh), wreck.qrb (a hull
and its broken mast, two unskinned bones, surfaceless: the renderer without
a device reads it too), tank_wreck.qrb (the same hull and mast on the
surface wreck.sur: its texture wreck.tga, charred grey with patches of rust,
lit by the sun; the harbor's tank wrecks), infantry.qrb (a figure of
a root bone and a chain of skinned bones sharing one mesh, with a standing
pose "STND" and a looping "WALK" that sways the chain), hut.qrb (a prop
with a wreck part, a slot and an add-on position in its named entries),
road.qrb (a flat road piece on the road surface), ruin.qrb (a building's
remains: a floor slab, two walls and a roof, four unskinned bones that its
physics description breaks apart), shell.qrb (a slim box, the projectiles
in flight; barrage_shell.qrb, smoke_shell.qrb, gas_shell.qrb, rocket.qrb and
howitzer_shell.qrb the boxes of the projectiles whose hit effect sets are
their own) and blast.qrb (a wide flat box, the impacts' flashes and the
clouds, with the impacts' fire and smoke and four clods), marker.qrb (a support weapon's target marker on
marker.sur: its texture marker.tga, signal red with a white cross) and plane.qrb (a
support weapon's aircraft on plane.sur: its texture plane.tga, olive grey), and the in-game input's
order markers, each on a paint of its own (order_*.sur, banner_*.sur with their textures):
order_marker.qrb, attack_marker.qrb and action_marker.qrb (flat rings of radius 0.25 in green, red and
amber, which the markers scale by their radius), order_arrow.qrb (a move's direction), order_denied.qrb
(the cross of a refused order), order_buoy.qrb (a post with a float on a move's target),
building_select.qrb (a selected building's corner bracket) and banner_coastal.qrb and
banner_inland.qrb (the factions' banners of the domination bar). The builders are
shared with the test fixtures (tools/fixtures/make_models.py).
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qrb_writer  # noqa: E402

PLAIN_FORMAT = 0x49  # position, normal, one texture set: 32 bytes
SKIN_FORMAT = 0x84B  # position, one blend weight, blend indices, normal, one texture set: 40 bytes


def box_mesh(half=0.5, radius=None, scale=(1.0, 1.0, 1.0)):
    """24 vertices (four a face), 12 triangles; scale stretches the box along
    x, y and z."""
    faces = [
        ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
        ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
        ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
    ]
    vertices = b""
    indices = []
    for n, u, v in faces:
        base = len(indices) // 6 * 4
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [half * scale[a] * (n[a] + su * u[a] + sv * v[a]) for a in range(3)]
            vertices += struct.pack("<8f", *p, *n, (su + 1) / 2, (sv + 1) / 2)
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {
        "format": PLAIN_FORMAT, "vertex_count": 24, "vertices": vertices, "indices": indices,
        "radius": radius if radius is not None else half * math.sqrt(3.0),
    }


def crate_model():
    return {
        "radius": 0.9,
        "bones": [{
            "name": "crate",
            # Animated: the instances pose and draw only bones whose motion is.
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_crate", box_mesh()),
        }],
    }


def chain_mesh(segments, height, ring=0.15, names=None):
    """A tube of segments + 1 rings of four vertices; ring k (k < segments)
    is skinned to bone k of the group with weight 1 (the top ring to the last
    bone); each segment is eight triangles."""
    vertices = b""
    for k in range(segments + 1):
        bone = min(k, segments - 1)
        y = k * height
        for a in range(4):
            angle = a * math.pi / 2
            x, z = ring * math.cos(angle), ring * math.sin(angle)
            vertices += struct.pack("<4f", x, y, z, 1.0)
            vertices += bytes((bone, bone, 0, 0))
            vertices += struct.pack("<5f", math.cos(angle), 0.0, math.sin(angle), a / 4.0, k / segments)
    indices = []
    for k in range(segments):
        for a in range(4):
            b = (a + 1) % 4
            p, q, r, s = 4 * k + a, 4 * k + b, 4 * (k + 1) + a, 4 * (k + 1) + b
            indices += [p, r, q, q, r, s]
    return {
        "format": SKIN_FORMAT, "vertex_count": 4 * (segments + 1), "vertices": vertices, "indices": indices,
        "words": [1, 0, 0, 0, 0], "radius": segments * height, "shader": "NORMAL_MESH",
    }


def walk_path(height, phase, amplitude=0.2):
    """Translation (0, height, 0) and a bank swaying sine-like over a looping
    cycle of one second: five linear keys."""
    keys = []
    for n in range(5):
        t = n / 4.0
        bank = amplitude * math.sin(2 * math.pi * t + phase)
        keys.append((t, 3, [bank]))
    return {"scale": 1.0, "loop": True, "channels": 6, "mask": 1 << 5, "params": 0, "keys": keys,
            "constants": [0.0, height, 0.0, 0.0, 0.0]}


def figure_model(segments=30, height=0.06, shader="NORMAL_MESH", mesh_name="demo_infantry_body",
                 children=(), extra_blobs=()):
    """A root bone, then a chain of `segments` bones in bone group 0 whose one
    mesh is stored with the first and shared by the others."""
    mesh = chain_mesh(segments, height)
    mesh["shader"] = shader
    bones = [{
        "name": "root",
        "motions": [{"id": "STND", "path": qrb_writer.constant_path([0, 0, 0])},
                    {"id": "WALK", "animated": False, "path": qrb_writer.constant_path([0, 0, 0])}],
    }]
    for k in range(segments):
        offset = 0.0 if k == 0 else height
        inverse = list(qrb_writer.IDENTITY)
        inverse[13] = -k * height
        bone = {
            "name": "b%02d" % (k + 1),
            "group": 0,
            "inverse": inverse,
            "motions": [
                # Animated: a motion that is not is neither evaluated nor drawn.
                {"id": "STND", "parent": k, "animated": True, "path": qrb_writer.constant_path([0, offset, 0])},
                {"id": "WALK", "parent": k, "animated": True, "blend": 0.25, "path": walk_path(offset, k * 0.3)},
            ],
            "mesh": ("stored", mesh_name, mesh) if k == 0 else ("shared", mesh_name),
        }
        bones.append(bone)
    blobs = [("ChildObject%d" % n, text.encode("latin-1")) for n, text in enumerate(children)]
    return {"radius": segments * height, "centre": (0, segments * height / 2, 0), "bones": bones,
            "blobs": blobs + list(extra_blobs)}


# The wreck's surface: its texture lit by the sun, opaque.
WRECK_SURFACE_FILE = "models/wreck.sur"
WRECK_TEXTURE_FILE = "models/wreck.tga"
WRECK_SURFACE = qrb_writer.sunlit_surface(
    "A burnt-out wreck: its texture (charred grey with patches of rust) lit by\nthe sun.", WRECK_TEXTURE_FILE)
WRECK_CHAR = (96, 90, 84)
WRECK_RUST = (150, 84, 46)


def pattern_texture(colour_at):
    """An uncompressed 16 x 16 Targa (BGRA, bottom-up) whose texel (i, j) has
    the colour colour_at(i, j)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 16, 16, 32, 8)
    pixels = b""
    for j in range(16):
        for i in range(16):
            r, g, b = colour_at(i, j)
            pixels += bytes((b, g, r, 255))
    return header + pixels


def wreck_texture():
    """Charred grey, a rust patch in every few texels."""
    return pattern_texture(lambda i, j: WRECK_RUST if (3 * i + 7 * j) % 11 < 3 else WRECK_CHAR)


def wreck_model(surface=None, mesh_prefix="demo_wreck"):
    """A burnt-out hull (a box 4 x 1.2 x 2) and its broken mast (a post 0.2
    x 2 x 0.2) standing on the hull's deck, leaning: two unskinned bones, on
    the surface when one is given."""
    hull = box_mesh(scale=(4.0, 1.2, 2.0))
    hull["radius"] = math.sqrt(2.0 ** 2 + 0.6 ** 2 + 1.0 ** 2)
    mast = box_mesh(scale=(0.2, 2.0, 0.2))
    mast["radius"] = math.sqrt(0.1 ** 2 + 1.0 ** 2 + 0.1 ** 2)
    if surface:
        hull["surface"] = surface
        mast["surface"] = surface
    return {
        "radius": 2.6,
        "centre": (0, 0.8, 0),
        "bones": [
            {"name": "hull",
             "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0.6, 0])}],
             "mesh": ("stored", mesh_prefix + "_hull", hull)},
            {"name": "mast",
             "motions": [{"id": "STND", "parent": 0, "animated": True, "path": qrb_writer.constant_path([0.8, 1.6, 0.3])}],
             "mesh": ("stored", mesh_prefix + "_mast", mast)},
        ],
    }


def tank_wreck_model():
    """The wreck on its surface: what the harbor's tanks leave."""
    return wreck_model(WRECK_SURFACE_FILE, "demo_tank_wreck")


def hut_model():
    """A harbor hut (a box 3 x 2.5 x 3) with the parts the world makes for a
    prop: a wreck part (the roof, from the harbor's wreck table, shown when
    the hut is damaged), a bound wreck part on the hut's bone, a slot (its
    door) and an add-on position on the roof."""
    body = box_mesh(scale=(3.0, 2.5, 3.0))
    body["radius"] = math.sqrt(1.5 ** 2 + 1.25 ** 2 + 1.5 ** 2)
    return {
        "radius": 2.5,
        "centre": (0, 1.25, 0),
        "bones": [{
            "name": "hut",
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 1.25, 0])}],
            "mesh": ("stored", "demo_hut", body),
        }],
        "blobs": [
            ("WreckFx01", b"roof;harborHut;roof;0;2.5;0;0;0;0;1;1;1"),
            ("WreckFxV2_01", b"1;mast;harborHut;mast;hut;0;3;0;0.5;0;0"),
            ("Slots01", b"0;door;harborDoors;door;0;0;1.6;0;0;0;1;1;1"),
            ("Positions_roof", b"0;2.6;0;0;0;0"),
        ],
    }


def ruin_model():
    """A building's remains standing on the ground: a floor slab 6 x 0.4 x 6,
    two walls 6 x 3 x 0.4 on its north and south edges and a roof 6 x 0.3 x
    6 on them; each piece is one bone placed in the model's frame."""
    def piece(name, scale, place):
        mesh = box_mesh(scale=scale)
        mesh["radius"] = 0.5 * math.sqrt(sum(v * v for v in scale))
        return {"name": name,
                "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path(list(place))}],
                "mesh": ("stored", "demo_ruin_" + name, mesh)}
    return {
        "radius": 5.0,
        "centre": (0, 1.9, 0),
        "bones": [piece("floor", (6.0, 0.4, 6.0), (0, 0.2, 0)),
                  piece("wall_n", (6.0, 3.0, 0.4), (0, 1.9, 2.8)),
                  piece("wall_s", (6.0, 3.0, 0.4), (0, 1.9, -2.8)),
                  piece("roof", (6.0, 0.3, 6.0), (0, 3.55, 0))],
    }


def road_model():
    """A straight road piece 30 long and 6 wide lying flat (y 0.05) on the
    road surface: one unskinned mesh of two triangles."""
    vertices = b""
    for x, z, u, v in ((-3, -15, 0, 0), (3, -15, 1, 0), (3, 15, 1, 5), (-3, 15, 0, 5)):
        vertices += struct.pack("<8f", x, 0.05, z, 0, 1, 0, u, v)
    mesh = {"format": PLAIN_FORMAT, "vertex_count": 4, "vertices": vertices, "indices": [0, 2, 1, 0, 3, 2],
            "radius": math.sqrt(3 ** 2 + 15 ** 2), "surface": "surfaces/roads.sur"}
    return {
        "radius": mesh["radius"],
        "bones": [{
            "name": "road",
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_road", mesh),
        }],
    }


def shell_model(mesh="demo_shell", scale=(0.2, 0.2, 0.8)):
    """A projectile in flight: a slim box along z (the units' rounds and
    shells); the support weapons' and the howitzer's shells and the rockets
    are boxes of their own sizes, each its own file: the player view takes a
    projectile's look and its hit effect set by its model file, so that
    ammunition sharing a model shares the first one's impacts."""
    return {
        "radius": 0.5 * max(1.0, scale[2] / 0.8),
        "bones": [{
            "name": "shell",
            "motions": [{"id": "LIVE", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", mesh, box_mesh(half=0.5, scale=scale)),
        }],
    }


# The projectiles of their own hit effect sets: file, mesh name and size.
PROJECTILE_MODELS = (("barrage_shell.qrb", "demo_barrage_shell", (0.3, 0.3, 1.0)),
                     ("smoke_shell.qrb", "demo_smoke_shell", (0.3, 0.3, 0.9)),
                     ("gas_shell.qrb", "demo_gas_shell", (0.3, 0.3, 0.9)),
                     ("rocket.qrb", "demo_rocket", (0.25, 0.25, 1.6)),
                     ("howitzer_shell.qrb", "demo_howitzer_shell", (0.35, 0.35, 1.1)))


# The clods an impact throws up: bone name and place in the blast's frame.
BLAST_CLODS = (("clod1", (0.8, 0.3, 0.8)), ("clod2", (-0.8, 0.3, 0.8)), ("clod3", (-0.8, 0.3, -0.8)),
               ("clod4", (0.8, 0.3, -0.8)))
BLAST_CLOD_HALF = 0.2


def blast_model():
    """An impact's flash: a wide flat box on the ground, whose standing
    motion starts the blast's fire and smoke (particles/blast), and four
    small clods around it that its physics description
    (maps/harbor/blast_debris.ice) throws up."""
    bones = [{
        "name": "blast",
        "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
        "mesh": ("stored", "demo_blast", box_mesh(half=1.0, scale=(2.0, 0.5, 2.0))),
    }]
    for name, place in BLAST_CLODS:
        bones.append({
            "name": name,
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path(list(place))}],
            "mesh": ("stored", "demo_blast_" + name, box_mesh(half=BLAST_CLOD_HALF)),
        })
    return {"radius": 3.0, "bones": bones, "emitters": [(0, "particles/blast", "STND")]}


# The support weapons' looks: the target marker signal red with a white
# cross, the aircraft olive grey; each its texture lit by the sun.
MARKER_SURFACE_FILE = "models/marker.sur"
MARKER_TEXTURE_FILE = "models/marker.tga"
MARKER_SURFACE = qrb_writer.sunlit_surface(
    "A support weapon's target marker: its texture (signal red, a white cross)\nlit by the sun.", MARKER_TEXTURE_FILE)
PLANE_SURFACE_FILE = "models/plane.sur"
PLANE_TEXTURE_FILE = "models/plane.tga"
PLANE_SURFACE = qrb_writer.sunlit_surface(
    "A support weapon's aircraft: its texture (olive grey) lit by the sun.", PLANE_TEXTURE_FILE)


def marker_texture():
    return pattern_texture(lambda i, j: (240, 240, 235) if i in (7, 8) or j in (7, 8) else (215, 40, 30))


def plane_texture():
    return pattern_texture(lambda i, j: (112, 118, 96))


def marker_model():
    """A support weapon's target marker: a thin square on the ground."""
    mesh = box_mesh(half=1.0, scale=(3.0, 0.05, 3.0))
    mesh["surface"] = MARKER_SURFACE_FILE
    return {
        "radius": 4.0,
        "bones": [{
            "name": "marker",
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_marker", mesh),
        }],
    }


def plane_model():
    """A support weapon's aircraft: a fuselage along z and a wing along x."""
    body = box_mesh(half=1.0, scale=(0.6, 0.6, 4.0))
    wing = box_mesh(half=1.0, scale=(5.0, 0.15, 0.8))
    body["surface"] = wing["surface"] = PLANE_SURFACE_FILE
    return {
        "radius": 6.0,
        "bones": [{
            "name": "fuselage",
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_plane_body", body),
        }, {
            "name": "wing",
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_plane_wing", wing),
        }],
    }


# The order markers of the in-game input, each on a surface of its own
# colour (the texture lit by the sun): the ring of a move (green), of an
# attack (red) and of the other orders (amber), the arrow of a move's
# direction, the cross of a refused order, the buoy that stands on a move's
# target, the corner of a selected building, and the two factions' banners of
# the domination bar.
ORDER_PAINTS = {
    "order_green": ((70, 200, 80), "green"),
    "order_red": ((215, 45, 35), "red"),
    "order_amber": ((235, 170, 40), "amber"),
    "order_buoy": ((240, 120, 30), "orange, a white band"),
    "banner_coastal": ((40, 90, 180), "blue, a white stripe"),
    "banner_inland": ((170, 120, 50), "ochre, a dark stripe"),
}


def order_paint_texture(name):
    colour = ORDER_PAINTS[name][0]
    if name == "order_buoy":
        return pattern_texture(lambda i, j: (245, 245, 240) if j in (6, 7, 8, 9) else colour)
    if name == "banner_coastal":
        return pattern_texture(lambda i, j: (245, 245, 240) if j in (7, 8) else colour)
    if name == "banner_inland":
        return pattern_texture(lambda i, j: (70, 50, 30) if j in (7, 8) else colour)
    return pattern_texture(lambda i, j: colour)


def order_paint_surface(name):
    """(surface file, its text, texture file) of a paint."""
    texture = "models/%s.tga" % name
    text = qrb_writer.sunlit_surface("An order marker's paint: its texture (%s) lit by the sun." % ORDER_PAINTS[name][1],
                                     texture)
    return "models/%s.sur" % name, text, texture


def flat_mesh(rectangles, height=0.02):
    """Flat rectangles facing up, a little above the ground: each (centre x,
    centre z, angle of its long side from +z, half length, half width)."""
    vertices = b""
    indices = []
    for cx, cz, angle, half_length, half_width in rectangles:
        u = (math.sin(angle) * half_length, math.cos(angle) * half_length)
        v = (math.cos(angle) * half_width, -math.sin(angle) * half_width)
        base = len(indices) // 6 * 4
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            x = cx + su * u[0] + sv * v[0]
            z = cz + su * u[1] + sv * v[1]
            vertices += struct.pack("<8f", x, height, z, 0.0, 1.0, 0.0, (su + 1) / 2, (sv + 1) / 2)
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    extent = max(math.hypot(cx, cz) + math.hypot(hl, hw) for cx, cz, _, hl, hw in rectangles)
    return {"format": PLAIN_FORMAT, "vertex_count": 4 * len(rectangles), "vertices": vertices, "indices": indices,
            "radius": extent}


def ring_rectangles(radius, width, segments=16):
    half = radius * math.tan(math.pi / segments) + width * 0.5
    return [(radius * math.sin(t), radius * math.cos(t), t + math.pi / 2, half, width * 0.5)
            for t in (2 * math.pi * k / segments for k in range(segments))]


def one_bone_model(name, mesh, paint, centre=None):
    mesh["surface"] = order_paint_surface(paint)[0]
    model = {
        "radius": mesh["radius"],
        "bones": [{
            "name": name,
            "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, 0, 0])}],
            "mesh": ("stored", "demo_" + name, mesh),
        }],
    }
    if centre:
        model["centre"] = centre
    return model


def order_ring_model(paint):
    """A ring of radius 0.25 (the markers scale it by their radius)."""
    return lambda: one_bone_model(paint + "_ring", flat_mesh(ring_rectangles(0.25, 0.05), 0.01), paint)


def order_arrow_model():
    """An arrow along +z: a shaft and two barbs."""
    return one_bone_model("order_arrow", flat_mesh([
        (0.0, 0.0, 0.0, 0.5, 0.06), (0.12, 0.38, -0.7, 0.18, 0.05), (-0.12, 0.38, 0.7, 0.18, 0.05)]), "order_green")


def order_denied_model():
    """A cross of two bars."""
    return one_bone_model("order_denied", flat_mesh([
        (0.0, 0.0, math.pi / 4, 0.6, 0.08), (0.0, 0.0, -math.pi / 4, 0.6, 0.08)]), "order_red")


def building_select_model():
    """A building's corner bracket: two arms from the corner along +x and +z."""
    return one_bone_model("building_select", flat_mesh([
        (0.0, 0.5, 0.0, 0.5, 0.08), (0.5, 0.0, math.pi / 2, 0.5, 0.08)]), "order_amber")


def post_model(name, paint, post, flag):
    """A post on the ground and what sits on it: two unskinned bones (a post
    of `post` = (half width, height) and a box `flag` = (half sizes, centre))."""
    half, height = post
    pole = box_mesh(half=1.0, scale=(half, height / 2, half))
    pole["radius"] = math.hypot(half, height / 2)
    sizes, centre = flag
    top = box_mesh(half=1.0, scale=sizes)
    top["radius"] = math.sqrt(sum(c * c for c in sizes))
    surface = order_paint_surface(paint)[0]
    pole["surface"] = top["surface"] = surface
    return {
        "radius": height + max(sizes),
        "centre": (0, height / 2, 0),
        "bones": [
            {"name": name + "_post",
             "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path([0, height / 2, 0])}],
             "mesh": ("stored", "demo_%s_post" % name, pole)},
            {"name": name + "_top",
             "motions": [{"id": "STND", "animated": True, "path": qrb_writer.constant_path(list(centre))}],
             "mesh": ("stored", "demo_%s_top" % name, top)},
        ],
    }


def order_buoy_model():
    """The order buoy: a slim post 2.2 high with a float at its top."""
    return post_model("order_buoy", "order_buoy", (0.06, 2.2), ((0.3, 0.3, 0.3), (0.0, 2.2, 0.0)))


def banner_model(paint):
    """A faction's banner: a pole 3 high and a flag along +x from its top."""
    return lambda: post_model(paint, paint, (0.08, 3.0), ((0.9, 0.55, 0.04), (0.95, 2.4, 0.0)))


ORDER_MODELS = (("order_marker.qrb", order_ring_model("order_green")), ("attack_marker.qrb", order_ring_model("order_red")),
                ("action_marker.qrb", order_ring_model("order_amber")), ("order_arrow.qrb", order_arrow_model),
                ("order_denied.qrb", order_denied_model), ("order_buoy.qrb", order_buoy_model),
                ("building_select.qrb", building_select_model), ("banner_coastal.qrb", banner_model("banner_coastal")),
                ("banner_inland.qrb", banner_model("banner_inland")))


DEMO_MODELS = (("crate.qrb", crate_model), ("infantry.qrb", figure_model), ("wreck.qrb", wreck_model),
               ("tank_wreck.qrb", tank_wreck_model),
               ("hut.qrb", hut_model), ("road.qrb", road_model), ("ruin.qrb", ruin_model), ("shell.qrb", shell_model),
               ("blast.qrb", blast_model), ("marker.qrb", marker_model), ("plane.qrb", plane_model)) + tuple(
    (name, lambda mesh=mesh, scale=scale: shell_model(mesh, scale)) for name, mesh, scale in PROJECTILE_MODELS) + ORDER_MODELS


def demo_files():
    """Every file written: (name in the folder, its bytes)."""
    files = [(name, qrb_writer.write_model(build())) for name, build in DEMO_MODELS]
    files.append((os.path.basename(WRECK_SURFACE_FILE), WRECK_SURFACE.encode()))
    files.append((os.path.basename(WRECK_TEXTURE_FILE), wreck_texture()))
    for surface_file, surface, texture_file, texture in (
            (MARKER_SURFACE_FILE, MARKER_SURFACE, MARKER_TEXTURE_FILE, marker_texture()),
            (PLANE_SURFACE_FILE, PLANE_SURFACE, PLANE_TEXTURE_FILE, plane_texture())):
        files.append((os.path.basename(surface_file), surface.encode()))
        files.append((os.path.basename(texture_file), texture))
    for paint in ORDER_PAINTS:
        surface_file, surface, texture_file = order_paint_surface(paint)
        files.append((os.path.basename(surface_file), surface.encode()))
        files.append((os.path.basename(texture_file), order_paint_texture(paint)))
    return files


def main():
    if sys.argv[1] == "--check":
        stale = []
        for name, data in demo_files():
            path = os.path.join(sys.argv[2], name)
            if not os.path.exists(path):
                stale.append(name)
                continue
            with open(path, "rb") as f:
                if f.read() != data:
                    stale.append(name)
        for name in stale:
            print("%s differs from what tools/make_demo_models.py writes" % name)
        sys.exit(1 if stale else 0)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in demo_files():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
