#!/usr/bin/python3
"""Writes model files (".qrb"), little-endian, from Python descriptions.

A writer of its own (standard library only), kept apart from the engine's
reader: the test fixtures (tools/fixtures/make_models.py) and the demo models
of data/models (tools/make_demo_models.py) are made with it.

A model is a dict; every key has a default, so a description names only what
it needs:

  version      header version (top byte of the header word), default 16
  radius       bound radius (f32);  centre: bound centre (3 x f32)
  bones        list of bones (below)
  emitters     list of (bone index, definition name, animation id)
  expressions  list of expression texts
  lights       list of light dicts: bone, type (0 directional, 1 point,
               2, 3 flare only; default 2), colour, value, extra, id (the
               animation that switches it on), range_path, colour_path and
               position_path (paths, or None), direction (types 0 and 3),
               position, range, surface and texture (its flare; types 1
               and 3), parameters (type 3)
  variants     list of (animation id, [thresholds], length)
  offsets      list of (animation id, largest start time)
  blobs        list of (name, bytes)
  flags        template flag word (version 14 and later)

A bone: name, limit (squared draw distance), inverse (16 floats), group,
flags, ground (3 floats), motions (list), mesh (None, ("stored", name, mesh)
or ("shared", name)), overrides (list of (kind, fps, [frame names])).

A motion: id, parent, animated, remember, blend, end, next, restart, h, i,
fallback, path. A path: scale, loop, channels, mask, params, keys (list of
(time, shape, [per animated channel: value then params floats])),
constants (floats of the channels not in mask).

A mesh: surface, shader, words (5), layer_flags (list, one per layer),
desc_flag, desc_flags, desc_values (2), desc_bytes (4), layers (one dict a
layer: scroll, rotation, values, word, value, path), lighting_value,
lighting_word, mesh_flags, radius, format, vertices (bytes), primitive,
indices (list), lods (list of dicts: kind, vertex_count, first_vertex,
index_count, first_index, distance, sub_distance, sub_ranges).

Strings get their NUL; the writer refuses one longer than the reader takes
(limit - 2 characters), so every file it makes reads back aligned, unless
the description asks for raw bytes (a bytes value is written as given).
"""

import struct


def animation_id(text):
    """The 32-bit id whose bytes, lowest first, are the four characters."""
    if isinstance(text, int):
        return text
    raw = text.encode("ascii")
    return struct.unpack("<I", raw.ljust(4, b"\0")[:4])[0]


class Out:
    def __init__(self):
        self.parts = []

    def u32(self, value):
        self.parts.append(struct.pack("<I", value & 0xFFFFFFFF))

    def i32(self, value):
        self.parts.append(struct.pack("<i", value))

    def u16(self, value):
        self.parts.append(struct.pack("<H", value))

    def f32(self, value):
        self.parts.append(struct.pack("<f", value))

    def floats(self, values):
        for v in values:
            self.f32(v)

    def raw(self, data):
        self.parts.append(bytes(data))

    def string(self, text, limit=256):
        if isinstance(text, bytes):
            self.raw(text)
            return
        data = text.encode("latin-1")
        if len(data) > limit - 2:
            raise ValueError("string of %d characters over the limit %d: %r" % (len(data), limit, text[:40]))
        self.raw(data + b"\0")

    def bytes(self):
        return b"".join(self.parts)


def write_path(out, path):
    path = path or {}
    channels = path.get("channels", 6)
    mask = path.get("mask", 0)
    params = path.get("params", 0)
    keys = path.get("keys", [])
    animated = bin(mask & ((1 << channels) - 1)).count("1")
    out.f32(path.get("scale", 1.0))
    out.u32(1 if path.get("loop", False) else 0)
    out.u32(channels)
    out.u32(mask)
    out.u32(params)
    out.u32(len(keys) if animated else path.get("key_count", 1))
    if animated:
        stride = 2 + animated * (params + 1)
        for time, shape, values in keys:
            if len(values) != stride - 2:
                raise ValueError("key of %d values, stride %d" % (len(values), stride))
            out.f32(time)
            out.i32(shape)
            out.floats(values)
    constants = path.get("constants", [0.0] * (channels - animated))
    if len(constants) != channels - animated:
        raise ValueError("%d constants for %d constant channels" % (len(constants), channels - animated))
    out.floats(constants)


def constant_path(values, channels=6):
    """A path with no animated channel holding the values."""
    return {"channels": channels, "constants": list(values) + [0.0] * (channels - len(values))}


def write_mesh_block(out, mesh, version):
    layer_flags = mesh.get("layer_flags", [0])
    out.string(mesh.get("surface", ""))
    out.string(mesh.get("shader", "NORMAL_MESH"))
    for w in mesh.get("words", [0, 0, 0, 0, 0]):
        out.u32(w)
    out.u32(mesh.get("layer_count", len(layer_flags)))
    for f in layer_flags:
        out.u32(f)
    out.u32(mesh.get("desc_flag", 0))
    if version >= 12:
        out.u32(mesh.get("desc_flags", 0))
    if version >= 15:
        out.floats(mesh.get("desc_values", (0.25, 0.25)))
        out.raw(bytes(mesh.get("desc_bytes", (255, 255, 255, 255))))
    layers = mesh.get("layers", [{} for _ in layer_flags])
    for layer in layers:
        if version >= 10:
            out.floats(layer.get("scroll", (0.0, 0.0)))
            out.f32(layer.get("rotation", 0.0))
            out.floats(layer.get("values", (0.0, 0.0, 0.0)))
            out.u16(layer.get("word", 0))
            out.f32(layer.get("value", 0.0))
        if layer.get("path") is not None:
            out.u32(1)
            write_path(out, layer["path"])
        else:
            out.u32(0)
    words = mesh.get("words", [0, 0, 0, 0, 0])
    if words[3] != 0:
        out.f32(mesh.get("lighting_value", 16.0))
    if words[3] == 2:
        out.u32(mesh.get("lighting_word", 0))
    if version >= 14:
        out.u32(mesh.get("mesh_flags", 0))
    out.f32(mesh.get("radius", 1.0))
    out.u32(mesh["format"])
    out.u32(mesh["vertex_count"])
    out.raw(mesh["vertices"])
    out.u32(mesh.get("primitive", 0))
    indices = mesh["indices"]
    out.u32(mesh.get("index_count", len(indices)))
    out.raw(struct.pack("<%dH" % len(indices), *indices))
    lods = mesh.get("lods")
    if lods is None:
        lods = [{"vertex_count": mesh["vertex_count"], "index_count": len(indices)}]
    out.u32(mesh.get("lod_count", len(lods)))
    for lod in lods:
        kind = lod.get("kind", 0)
        out.u32(kind)
        out.u32(lod.get("vertex_count", 0))
        out.u32(lod.get("first_vertex", 0))
        out.u32(lod.get("index_count", 0))
        out.u32(lod.get("first_index", 0))
        out.f32(lod.get("distance", 1.0e30))
        if kind == 1:
            out.f32(lod.get("sub_distance", 1.0))
            subs = lod.get("sub_ranges", [])
            out.u32(len(subs))
            for a, b, first, count in subs:
                out.u32(a)
                out.u32(b)
                out.u32(first)
                out.u32(count)


IDENTITY = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def write_bone(out, bone, version):
    out.string(bone["name"])
    out.f32(bone.get("limit", 1.0e15))
    out.floats(bone.get("inverse", IDENTITY))
    out.i32(bone.get("group", -1))
    if version >= 11:
        out.u32(bone.get("flags", 0))
        out.floats(bone.get("ground", (0.0, 0.0, 0.0)))
    motions = bone.get("motions", [])
    out.u32(bone.get("motion_count", len(motions)))
    for m in motions:
        out.u32(animation_id(m.get("id", 0)))
        out.i32(m.get("parent", -1))
        out.u32(1 if m.get("animated", False) else 0)
        out.u32(1 if m.get("remember", False) else 0)
        out.f32(m.get("blend", 0.0))
        out.f32(m.get("end", 1.0e30))
        out.i32(m.get("next", -1))
        out.u32(1 if m.get("restart", False) else 0)
        if version >= 10:
            out.f32(m.get("h", 1.0))
            out.f32(m.get("i", 1.0))
        if version >= 13:
            out.u32(m.get("fallback", 0))
        write_path(out, m.get("path"))
    mesh = bone.get("mesh")
    if mesh is None:
        out.u32(0)
    elif mesh[0] == "stored":
        out.u32(1)
        out.string(mesh[1])
        block = Out()
        write_mesh_block(block, mesh[2], version)
        data = block.bytes()
        out.u32(len(data))
        out.raw(data)
    else:
        out.u32(2)
        out.string(mesh[1])
    overrides = bone.get("overrides", [])
    out.u32(len(overrides))
    out.u32(bone.get("override_word", 0))
    for kind, fps, names in overrides:
        out.u32(kind)
        out.f32(fps)
        out.u32(len(names))
        if kind <= 2:
            for n in names:
                out.string(n)


def write_model(model):
    """The bytes of one model file."""
    version = model.get("version", 16)
    out = Out()
    out.u32(model.get("header", version << 24))
    out.f32(model.get("radius", 1.0))
    out.floats(model.get("centre", (0.0, 0.0, 0.0)))
    bones = model.get("bones", [])
    out.u32(model.get("bone_count", len(bones)))
    for bone in bones:
        write_bone(out, bone, version)
    emitters = model.get("emitters", [])
    out.u32(len(emitters))
    for bone, name, anim in emitters:
        out.u32(bone)
        out.string(name)
        out.u32(animation_id(anim))
    expressions = model.get("expressions", [])
    out.u32(len(expressions))
    if expressions:
        out.u32(0)
        for text in expressions:
            out.string(text, 1024)
    lights = model.get("lights", [])
    out.u32(len(lights))
    for light in lights:
        out.u32(light.get("bone", 0xFFFFFFFF))
        out.u32(light.get("type", 2))
        out.floats(light.get("colour", (1.0, 1.0, 1.0)))
        if version >= 16:
            out.f32(light.get("value", 1.0))
            out.u32(light.get("extra", 0))
        for key in ("range_path", "colour_path", "position_path"):
            if light.get(key) is None:
                out.u32(0)
            else:
                out.u32(1)
                write_path(out, light[key])
        kind = light.get("type", 2)
        if kind == 0:
            out.floats(light.get("direction", (0.0, -1.0, 0.0)))
        elif kind in (1, 3):
            out.floats(light.get("position", (0.0, 0.0, 0.0)))
            if kind == 3:
                out.floats(light.get("direction", (0.0, 0.0, 1.0)))
            out.f32(light.get("range", 10.0))
            if kind == 3:
                out.floats(light.get("parameters", (0.0, 0.0, 0.0)))
            out.string(light.get("surface", ""))
            if light.get("surface"):
                out.string(light.get("texture", ""))
        elif kind != 2:
            raise ValueError("the writer makes lights of types 0 to 3 only")
        out.u32(animation_id(light.get("id", 0)))
    if version >= 13:
        variants = model.get("variants", [])
        out.u32(len(variants))
        for anim, thresholds, length in variants:
            out.u32(animation_id(anim))
            out.u32(len(thresholds))
            out.floats(thresholds)
            out.f32(length)
        offsets = model.get("offsets", [])
        out.u32(len(offsets))
        for anim, largest in offsets:
            out.u32(animation_id(anim))
            out.f32(largest)
    if version >= 14:
        blobs = model.get("blobs", [])
        out.u32(0)
        out.i32(model.get("blob_count", len(blobs)))
        for name, data in blobs:
            out.string(name, 8192)
            out.u32(len(data))
            out.raw(data)
        out.u32(model.get("flags", 0))
    return out.bytes() + model.get("trailer", b"")


def write_model_file(path, model):
    with open(path, "wb") as f:
        f.write(write_model(model))


def sunlit_surface(comment, texture):
    """The text of an opaque surface (version 2) for a model: the texture
    lit by the sun through the vertex colour, never darker than 35 %.
    comment: its comment lines, without the slashes."""
    lines = "".join("// %s\n" % line for line in comment.split("\n"))
    return """VERSION 2
%sDEFAULTTEXTURES
{
	TEXTURE %s
}

CONFIG
{
	VERTEXSHADER
	{
		SHADER = NORMAL_MESH
		oT0 = uv0
		oD0 = lightRGB
	}
	NORMALPASS
	{
		BLEND = OFF
		CODE
		{
		HLSL(ps_2_0, main)
		struct VSOut
		{
			float4 myColor : COLOR0;
			float2 myUV : TEXCOORD0;
		};
		float4 main(VSOut aVSOut) : COLOR
		{
			float4 texel = tex2D(sampler0, aVSOut.myUV);
			return float4(texel.rgb * (0.35 + 0.65 * aVSOut.myColor.rgb), 1.0);
		}
		}
	}
}
""" % (lines, texture)


def normal_mapped_surface(comment, texture, normals):
    """The text of an opaque surface (version 2) for a mesh of the
    normal-map shader: the texture shaded by the relief of its normal map
    (normals, a tangent-space map on the same texture coordinates) under
    the sun. The vertex shader gives the tangent frame in world space
    (tanToWorld33) and the pass the direction to the sun (TO_SUN_VECTOR),
    so a texel is as bright as the plain texture where the relief is flat
    and lighter or darker where it leans toward the sun or away.
    comment: its comment lines, without the slashes."""
    lines = "".join("// %s\n" % line for line in comment.split("\n"))
    return """VERSION 2
%sDEFAULTTEXTURES
{
	TEXTURE %s
	TEXTURE %s
}

CONFIG
{
	VERTEXSHADER
	{
		SHADER = NORMAL_MAP
		oT0 = uv0
		oT1 = tanToWorld33XAxis
		oT2 = tanToWorld33YAxis
		oT3 = tanToWorld33ZAxis
	}
	NORMALPASS
	{
		BLEND = OFF
		TEXTUREREMAP = (0, 1)
		SETCONSTANT[0] = TO_SUN_VECTOR
		CODE
		{
		HLSL(ps_2_0, main)
		struct VSOut
		{
			float2 myUV : TEXCOORD0;
			float3 myTangent : TEXCOORD1;
			float3 myBinormal : TEXCOORD2;
			float3 myNormal : TEXCOORD3;
		};
		float4 main(VSOut aVSOut) : COLOR
		{
			float4 texel = tex2D(sampler0, aVSOut.myUV);
			float3 relief = tex2D(sampler1, aVSOut.myUV).rgb * 2.0 - 1.0;
			float3 normal = normalize(aVSOut.myNormal);
			float3 bumped = normalize(relief.x * aVSOut.myTangent + relief.y * aVSOut.myBinormal + relief.z * aVSOut.myNormal);
			// Straight up while the view has no sun.
			float3 toSun = normalize(setConstant0.xyz + float3(0.0, 0.0001, 0.0));
			float lean = dot(bumped, toSun) - dot(normal, toSun);
			return float4(texel.rgb * saturate(1.0 + 1.5 * lean), 1.0);
		}
		}
	}
}
""" % (lines, texture, normals)
