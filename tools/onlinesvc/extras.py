"""The small services of the test service: clan wars (messaging numbers
134-139), banners (72-77), offered content (114-117), the server queue
(131-133) and map reports (144), answered as the test scripts them. The
players are those logged in with "clans_login" (clans.py).

    72 (key)           -> 73 the scripted banners of the key
    74 (banner id)     -> 75 that banner
    76 (id, kind)      -> 77 the scripted answer ("flags" as sent)
    114 (language)     -> 115 the offered maps
    116 (language, map, tried mirrors)
                       -> 117 the next mirror of that map not tried, or map 0
    131 (server)       -> 132 (server, the scripted reservation)
    134 (settings)     -> the player's clan signed up, from its leader or an
                          officer only; every player who asked for a listing
                          hears a 137 of id -1 with the entry
    135                -> signed off, from a leader or an officer of the
                          clan or the entry's contact (who may have lost
                          the rank since); others are refused (logged)
    136 (listing id)   -> 137 of every signed-up clan
    138                -> 139 the scripted weights
    133, 144           kept in the journal only

    {"op": "extras_entry", "clan": c, "contact": p, "place": n, "rating": x,
     "pro": r, "from": a, "to": b, "team": t, "maps": [hashes]}
        clan c signed up for clan wars by its contact p (elsewhere), as a
        134 of his would; every player who asked for a listing hears it
    {"op": "extras_script", "banners": [[address, id, kind], ...],
     "answer_flags": f, "answer_replacement": r, "answer_address": a,
     "contents": [[hash, name, address, mirror], ...], "reservation": r,
     "weights": [6 numbers], "rating": x}

Its messages for "messaging_send" (messaging.py) are encoded here too:
    73  "banners", "key", "further", "count"
    75  "id", "address", "key", "kind", "further"
    77  "id", "flags" (as sent), "replacement", "address", "further"
    115 "contents", "count";  117 "content": [hash, name, address, mirror]
    132 "server", "reservation"
    137 "listing", "rating", "entries": [{clan, contact, place, rating,
        pro, from, to, team, maps}], "count"
    139 "weights"
"""

import struct

import clans
import messaging


def _settings(reader):
    fields = {"pro": struct.unpack("<b", reader.take(1))[0], "from": reader.s32(), "to": reader.s32(),
              "team": reader.u8()}
    count = reader.s32()
    fields["maps"] = " ".join(str(reader.u64()) for _ in range(max(count, 0)))
    return fields


def _retry(reader):
    fields = {"language": reader.string(), "map": reader.u64()}
    count = reader.s32()
    fields["tried"] = " ".join(str(reader.u32()) for _ in range(max(count, 0)))
    return fields


def _none(reader):
    return {}


OUT_DECODERS = {
    72: lambda r: {"key": r.u32(), "zero": r.u32()},
    74: lambda r: {"id": r.u64(), "zero": r.u32()},
    76: lambda r: {"id": r.u64(), "zero": r.u32(), "kind": r.u8()},
    114: lambda r: {"language": r.string()},
    116: _retry,
    131: lambda r: {"server": r.u32()},
    133: lambda r: {"server": r.u32()},
    134: _settings,
    135: _none,
    136: lambda r: {"listing": r.s32()},
    144: lambda r: {"map": r.u64()},
}


def _banners(writer, m):
    banners = m.get("banners", [])
    writer.u32(int(m.get("count", len(banners))))
    for address, ident, kind in banners:
        writer.string(address).u64(int(ident)).u8(int(kind))
    writer.u32(int(m.get("key", 0))).u32(int(m.get("further", 0)))


def _answer(writer, m):
    flags = int(m.get("flags", 1))
    writer.u64(int(m.get("id", 0))).u8(flags)
    if not flags & 1:
        writer.u64(int(m.get("replacement", 0))).string(m.get("address", ""))
    writer.u32(int(m.get("further", 0)))


def _content(writer, content):
    hash_, name, address, mirror = content
    writer.u64(int(hash_)).string(name).string(address).u32(int(mirror))


def _contents(writer, m):
    contents = m.get("contents", [])
    writer.u32(int(m.get("count", len(contents))))
    for content in contents:
        _content(writer, content)


def _float(writer, value):
    writer.append(struct.pack("<f", float(value)))


def _listing(writer, m):
    entries = m.get("entries", [])
    writer.append(struct.pack("<i", int(m.get("listing", 0))))
    _float(writer, m.get("rating", 0))
    writer.append(struct.pack("<i", int(m.get("count", len(entries)))))
    for e in entries:
        maps = [int(h) for h in e.get("maps", [])]
        writer.append(struct.pack("<iii", int(e.get("clan", 0)), int(e.get("contact", 0)), int(e.get("place", 0))))
        _float(writer, e.get("rating", 0))
        writer.append(struct.pack("<bii", int(e.get("pro", 0)), int(e.get("from", 0)), int(e.get("to", 0))))
        writer.u8(int(e.get("team", 0))).append(struct.pack("<i", int(e.get("map_count", len(maps)))))
        for hash_ in maps:
            writer.u64(hash_)


ENCODERS = {
    73: _banners,
    75: lambda w, m: w.u64(int(m.get("id", 0))).string(m.get("address", "")).u32(int(m.get("key", 0)))
    .u8(int(m.get("kind", 0))).u32(int(m.get("further", 0))),
    77: _answer,
    115: _contents,
    117: lambda w, m: _content(w, m.get("content", [0, "", "", 0])),
    132: lambda w, m: w.u32(int(m.get("server", 0))).u32(int(m.get("reservation", 0))),
    137: _listing,
    139: lambda w, m: [_float(w, v) for v in m.get("weights", [1] * 6)],
}


def body(number, fields):
    return messaging.encode(dict(fields, number=number))


class Extras:
    def __init__(self, service):
        self.service = service
        self.script = {"banners": [], "answer_flags": 1, "answer_replacement": 0, "answer_address": "",
                       "contents": [], "reservation": 1, "weights": [1, 1, 1, 1, 1, 1], "rating": 0}
        self.entries = {}      # clan id -> entry dict
        self.listeners = set()  # players who asked for a listing

    def on_message(self, client, message):
        registry = self.service.clans
        number = message["number"]
        player = registry.sender(client, message)
        if player is None:
            return
        me = player["id"]
        push = registry.push
        script = self.script
        if number == 72:
            push(me, [body(73, {"banners": script["banners"], "key": message["key"]})], "73")
        elif number == 74:
            found = next((b for b in script["banners"] if int(b[1]) == message["id"]), ["", message["id"], 0])
            push(me, [body(75, {"id": message["id"], "address": found[0], "kind": found[2]})], "75")
        elif number == 76:
            push(me, [body(77, {"id": message["id"], "flags": script["answer_flags"],
                                "replacement": script["answer_replacement"], "address": script["answer_address"]})], "77")
        elif number == 114:
            push(me, [body(115, {"contents": script["contents"]})], "115")
        elif number == 116:
            tried = [int(t) for t in message["tried"].split()]
            left = [c for c in script["contents"] if int(c[0]) == message["map"] and int(c[3]) not in tried]
            push(me, [body(117, {"content": left[0] if left else [0, "", "", 0]})], "117")
        elif number == 131:
            push(me, [body(132, {"server": message["server"], "reservation": script["reservation"]})], "132")
        elif number in (134, 135) and not self.may_sign(registry, player, number):
            self.service.log("service refused %d of profile %d: not the clan's leader or officer" % (number, me))
        elif number == 134:
            entry = {"clan": player["clan"], "contact": me, "place": 0, "rating": script["rating"],
                     "pro": message["pro"], "from": message["from"], "to": message["to"], "team": message["team"],
                     "maps": [int(h) for h in message["maps"].split()]}
            self.sign_up(entry)
        elif number == 135:
            self.entries.pop(player.get("clan"), None)
        elif number == 136:
            self.listeners.add(me)
            push(me, [body(137, {"listing": message["listing"], "rating": script["rating"],
                                 "entries": [e for _, e in sorted(self.entries.items())]})], "137")
        elif number == 138:
            push(me, [body(139, {"weights": script["weights"]})], "139")

    def sign_up(self, entry):
        self.entries[entry["clan"]] = entry
        for listener in sorted(self.listeners):
            self.service.clans.push(listener, [body(137, {"listing": -1, "rating": self.script["rating"],
                                                          "entries": [entry]})], "137 -1")

    async def op_entry(self, request):
        entry = {"clan": int(request["clan"]), "contact": int(request["contact"])}
        for key in ("place", "pro", "from", "to", "team"):
            entry[key] = int(request.get(key, 0))
        entry["rating"] = float(request.get("rating", 0))
        entry["maps"] = [int(h) for h in request.get("maps", [])]
        self.sign_up(entry)
        return {}

    def may_sign(self, registry, player, number):
        clan_id = player.get("clan", 0)
        rank = registry.clans.get(clan_id, {}).get("members", {}).get(player["id"], 0)
        if rank in (1, 2):
            return True
        entry = self.entries.get(clan_id)
        return number == 135 and entry is not None and entry["contact"] == player["id"]

    async def op_script(self, request):
        return clans.take_script(self.script, request)


def install(service):
    extras = Extras(service)
    clans.register(service, OUT_DECODERS, ENCODERS, extras.on_message, {"extras_script": extras.op_script,
                                                                          "extras_entry": extras.op_entry})
