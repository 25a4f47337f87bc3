"""The tracked-server records and the server filter on the wire, for the
test service's tracker and its fake hosting servers, written from the
records' descriptions (not from the client): dicts in, bytes out, and back.

Values travel bare and little-endian (wire.py). An address is dotted text
("10.0.0.7"); on the wire its four bytes go in that order (the u32 of a
socket address as it is held). Flags and counts are plain numbers or
booleans in the dicts.

    full information  "version", "host_word", "map", "cycle", "name",
                      "game_port", "max_players", "players": [[id, score]],
                      "player_count" (the byte written; default the number
                      of players), "password", "dedicated", "ranked",
                      "rank_balanced", "domination", "assault",
                      "tug_of_war", "type", "address", "mod", "comm_port",
                      "time", "server", "word1", "word3", "word2"
    brief information "name", "address", "further", "server", "comm_port",
                      "cycle", "type", "flag"
    heartbeat         "map", "word1", "max_players", "time", "reserved"
                      (hex, 16 bytes), "ids": [...], "player_count"
    startup variables "protocol", "version", "host_word", "zero", "value1",
                      "game_port", "comm_port", "name", "max_players",
                      "password", "dedicated", "further_flag", "ranked",
                      "type", "map", "host_text", "value2", "host_byte",
                      "rank_balanced", "domination", "assault", "tug_of_war"
    short server info "map", "cycle", "game_port", "address", "server",
                      "mod", "password", "ranked", "dedicated",
                      "rank_balanced", "domination", "assault",
                      "tug_of_war", "players", "max_players"
    server filter     "build", "protocol", and any of "dedicated",
                      "ranked", "rank_balanced", "domination", "assault",
                      "tug_of_war", "players", "slots", "population",
                      "further", "map_name", "server_name", "password",
                      "mod" (absent keys are absent criteria)
"""

import socket
import struct

import wire


def address_value(text):
    """The u32 whose little-endian bytes are the address's dotted bytes."""
    return struct.unpack("<I", socket.inet_aton(text))[0]


def address_text(value):
    return socket.inet_ntoa(struct.pack("<I", value))


def _f32(writer, value):
    return writer.append(struct.pack("<f", float(value)))


def _bit(value):
    return 1 if value else 0


FULL_FLAGS = ("dedicated", "ranked", "rank_balanced", "domination", "assault", "tug_of_war")


def write_full_info(w, m):
    players = m.get("players", [])
    w.u32(int(m.get("version", 0))).u16(int(m.get("host_word", 0)))
    w.u64(int(m.get("map", 0))).u64(int(m.get("cycle", 0))).wstring(m.get("name", ""))
    w.u16(int(m.get("game_port", 0))).u8(int(m.get("max_players", 0)))
    w.u8(int(m.get("player_count", len(players)))).u8(_bit(m.get("password", False)))
    for key in FULL_FLAGS:
        w.u8(_bit(m.get(key, False)))
    w.u8(int(m.get("type", 0))).u32(address_value(m.get("address", "0.0.0.0"))).u32(int(m.get("mod", 0)))
    w.u16(int(m.get("comm_port", 0)))
    _f32(w, m.get("time", 0.0))
    w.u32(int(m.get("server", 0))).u32(int(m.get("word1", 0))).u32(int(m.get("word3", 0))).u32(int(m.get("word2", 0)))
    for ident, score in players:
        w.u32(int(ident)).u32(int(score))
    return w


def read_full_info(r):
    m = {"version": r.u32(), "host_word": r.u16(), "map": r.u64(), "cycle": r.u64(), "name": r.wstring(),
         "game_port": r.u16(), "max_players": r.u8() & 0x1F}
    count = r.u8() & 0x1F
    m["password"] = r.u8() & 1
    for key in FULL_FLAGS:
        m[key] = r.u8() & 1
    m.update({"type": r.u8(), "address": address_text(r.u32()), "mod": r.u32(), "comm_port": r.u16(),
              "time": struct.unpack("<f", r.take(4))[0], "server": r.u32(), "word1": r.u32(), "word3": r.u32(),
              "word2": r.u32()})
    m["players"] = [[r.u32(), r.u32()] for _ in range(count)]
    return m


def write_brief_info(w, m):
    w.wstring(m.get("name", "")).u32(address_value(m.get("address", "0.0.0.0"))).u32(int(m.get("further", 0)))
    w.u32(int(m.get("server", 0))).u16(int(m.get("comm_port", 0))).u64(int(m.get("cycle", 0)))
    return w.u8(int(m.get("type", 0))).u8(_bit(m.get("flag", False)))


def write_heartbeat(w, m):
    ids = m.get("ids", [])
    w.u64(int(m.get("map", 0))).u32(int(m.get("word1", 0))).u8(int(m.get("max_players", 0)))
    w.u8(int(m.get("player_count", len(ids))))
    _f32(w, m.get("time", 0.0))
    w.raw(bytes.fromhex(m.get("reserved", "00" * 16)))
    for ident in ids:
        w.u32(int(ident))
    return w


def write_startup(w, m):
    w.u32(int(m.get("protocol", 134))).u32(int(m.get("version", 0))).u16(int(m.get("host_word", 0)))
    w.u32(int(m.get("zero", 0))).u32(int(m.get("value1", 0))).u16(int(m.get("game_port", 0)))
    w.u16(int(m.get("comm_port", 0))).wstring(m.get("name", "")).u8(int(m.get("max_players", 0)))
    for key in ("password", "dedicated", "further_flag", "ranked"):
        w.u8(_bit(m.get(key, False)))
    w.u8(int(m.get("type", 0))).u64(int(m.get("map", 0))).string(m.get("host_text", ""))
    w.u32(int(m.get("value2", 0))).u8(int(m.get("host_byte", 0)))
    for key in ("rank_balanced", "domination", "assault", "tug_of_war"):
        w.u8(_bit(m.get(key, False)))
    return w


# Wire bits of the short form's flags byte.
SHORT_FLAGS = ("dedicated", "ranked", "password", "rank_balanced", "domination", "assault", "tug_of_war")


def write_short_server_info(w, m):
    w.u64(int(m.get("map", 0))).u64(int(m.get("cycle", 0))).u16(int(m.get("game_port", 0)))
    w.u32(address_value(m.get("address", "0.0.0.0"))).u32(int(m.get("server", 0))).u32(int(m.get("mod", 0)))
    flags = sum(1 << bit for bit, key in enumerate(SHORT_FLAGS) if m.get(key))
    return w.u8(flags).u8(int(m.get("players", 0))).u8(int(m.get("max_players", 0)))


# The filter's criteria by presence bit: key and kind.
FILTER_CRITERIA = (
    ("dedicated", "bool"), ("ranked", "bool"), ("rank_balanced", "bool"), ("domination", "bool"),
    ("assault", "bool"), ("tug_of_war", "bool"), ("players", "s8"), ("slots", "s8"), ("population", "s8"),
    ("further", "s8"), ("map_name", "text"), ("server_name", "text"), ("password", "bool"), ("mod", "bool"),
)


def write_filter(w, m):
    w.u32(int(m.get("build", 34))).u32(int(m.get("protocol", 126)))
    bits = sum(1 << bit for bit, (key, _) in enumerate(FILTER_CRITERIA) if key in m)
    w.u16(bits)
    for key, kind in FILTER_CRITERIA:
        if key not in m:
            continue
        if kind == "bool":
            w.u8(_bit(m[key]))
        elif kind == "s8":
            w.append(struct.pack("<b", int(m[key])))
        elif key == "server_name":
            w.wstring(m[key].strip().lower())
        else:
            w.wstring(m[key])
    return w


def read_filter(r):
    m = {"build": r.u32(), "protocol": r.u32()}
    bits = r.u16()
    m["bits"] = bits
    for bit, (key, kind) in enumerate(FILTER_CRITERIA):
        if not bits & (1 << bit):
            continue
        if kind == "bool":
            m[key] = r.u8()
        elif kind == "s8":
            m[key] = struct.unpack("<b", r.take(1))[0]
        else:
            m[key] = r.wstring()
    return m


def write_friends_ladder_request(w, m):
    ids = m.get("ids", [])
    w.u32(int(m.get("request", 0))).u32(len(ids))
    for ident in ids:
        w.u32(int(ident))
    return w


def write_friends_ladder_answer(w, m):
    entries = m.get("entries", [])
    w.u32(int(m.get("request", 0))).u32(int(m.get("count", len(entries))))
    for ident, score in entries:
        w.u32(int(ident)).u32(int(score))
    return w


def encode(writer_fn, m):
    return writer_fn(wire.Writer(), m).bytes()
