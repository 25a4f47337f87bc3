"""Ladders, statistics, decorations and clan-match histories of the test
service (tracker numbers 183-210 on the master connection), answered from
what the test scripts.

    183 (first place, profile, places, request id)
                        -> 184 kind 1 (first place, request id, total, the
                           scores), 184 kind 2 with the profiles in chunks
                           of "chunk", 184 kind 3; first place 0 with a
                           listed profile: the places from the profile's
    185 (request id, profile ids) -> 186 each asked friend's score
    191                 -> 192 the winning streaks
    187 (first place, clan)  -> 188 (first place, total), a 189 a clan, 190
    195, 201 (id)       -> 196, 202 the statistics (values in the order the
                           client keeps them; 196 is sent in its wire order)
    197, 199, 203 (id)  -> 198, 200, 204 a decoration list of that id
    207 (clan, request id)   -> 208 the listing
    209 (match)         -> 210 the details

    {"op": "ladders_script", "ladder": [[score, name, id], ...], "total": n,
     "chunk": k, "clans": [[score, name, tag, id], ...],
     "streaks": [[clan, streak, name], ...], "friends": {id: score},
     "player_stats": [46 values], "clan_stats": [39 values],
     "medals": [count, hex], "badges": [count, hex], "clan_medals": [count, hex],
     "listing": [[match, winner, loser, date, map], ...], "details": {...}}
    {"op": "ladders_requests"} -> "requests": every request, "<number>:<fields>"

Its messages for "messaging_send" are encoded here too: 184 "kind" and
"first", "request", "total", "scores" (kind 1) or "profiles" [[name, id],
...] (kind 2), "count" replacing the count; 186 "request", "entries";
188 "first", "total"; 189 "score", "name", "tag", "clan"; 190; 192
"streaks"; 196, 202 "values"; 198, 200, 204 "id", "count", "hex"; 208
"request", "entries", "count" (signed); 210 the details' fields.
"""

import struct

import clans
import wire

PLAYER_STATS_WIRE = list(range(0, 29)) + list(range(31, 37)) + [29, 30] + list(range(37, 46))


def _u32s(*names):
    return lambda r: {n: r.u32() for n in names}


def _friends_request(reader):
    request = reader.u32()
    count = reader.u32()
    return {"request": request, "ids": " ".join(str(reader.u32()) for _ in range(count))}


OUT_DECODERS = {
    183: _u32s("first", "profile", "places", "request"),
    185: _friends_request,
    187: _u32s("first", "clan"),
    191: lambda r: {},
    195: _u32s("id"), 197: _u32s("id"), 199: _u32s("id"), 201: _u32s("id"), 203: _u32s("id"),
    207: _u32s("clan", "request"),
    209: _u32s("match"),
}


def _player_ladder(w, m):
    kind = int(m["kind"])
    w.u8(kind)
    if kind == 1:
        scores = m.get("scores", [])
        w.u32(m.get("first", 1)).u32(m.get("request", 0)).u32(m.get("total", len(scores)))
        w.u32(m.get("count", len(scores)))
        for score in scores:
            w.u32(score)
    elif kind == 2:
        profiles = m.get("profiles", [])
        w.u32(m.get("count", len(profiles)))
        for name, ident in profiles:
            w.wstring(name).u32(ident).u32(0).u32(1).u8(0).u8(0)


def _friends(w, m):
    entries = m.get("entries", [])
    w.u32(m.get("request", 0)).u32(m.get("count", len(entries)))
    for ident, score in entries:
        w.u32(ident).u32(score)


def _clan_entry(w, m):
    w.u32(m["score"]).wstring(m["name"]).wstring(m["tag"]).u32(m["clan"])


def _streaks(w, m):
    streaks = m.get("streaks", [])
    w.u32(len(streaks))
    for clan, streak, name in streaks:
        w.u32(clan).u32(streak).wstring(name)


def _values(w, m):
    for value in m["values"]:
        w.u32(value)


def _decorations(w, m):
    block = bytes.fromhex(m.get("hex", ""))
    w.u32(m.get("id", 0)).u32(m.get("count", 0)).raw(block)


def _listing(w, m):
    entries = m.get("entries", [])
    w.u32(m.get("request", 0)).append(struct.pack("<i", m.get("count", len(entries))))
    for match, winner, loser, date, name in entries:
        w.u32(match).u32(winner).u32(loser).u32(date).wstring(name)


def _details(w, m):
    w.u32(m.get("match", 0)).u32(m.get("date", 0)).wstring(m.get("map", "")).u32(m.get("winner", 0)).u32(m.get("loser", 0))
    w.u16(m.get("winner_score", 0)).u16(m.get("loser_score", 0)).u8(0).u8(0)
    w.u16(m.get("winner_hits", 0)).u16(m.get("loser_hits", 0))
    mode = int(m.get("mode", 0))
    w.u8(mode)
    results = m.get("results", [])
    if mode == 0:
        w.u16(results[0]).u16(results[1])
    elif mode == 1:
        w.u8(results[0]).u32(results[1]).u8(results[2]).u32(results[3])
    elif mode == 2:
        for value in results:
            w.u8(value)
    w.u16(m.get("time", 0))
    for side in ("winners", "losers"):
        players = m.get(side, [])
        w.u8(len(players))
        for ident, score, role in players:
            w.u32(ident).u16(score).u8(role)


ENCODERS = {
    184: _player_ladder, 186: _friends, 188: lambda w, m: w.u32(m["first"]).u32(m["total"]), 189: _clan_entry,
    190: lambda w, m: None, 192: _streaks, 196: _values, 202: _values,
    198: _decorations, 200: _decorations, 204: _decorations, 208: _listing, 210: _details,
}


class Ladders:
    def __init__(self, service):
        self.service = service
        self.script = {"ladder": [], "total": 0, "chunk": 2, "clans": [], "streaks": [], "friends": {},
                       "player_stats": [0] * 46, "clan_stats": [0] * 39, "medals": [0, ""], "badges": [0, ""],
                       "clan_medals": [0, ""], "listing": [], "details": {}}
        self.requests = []

    def on_message(self, client, message):
        number = message["number"]
        if number not in OUT_DECODERS:
            return
        self.requests.append("%d:%s" % (number, ",".join(str(v) for k, v in message.items() if k != "number")))
        s = self.script
        bodies = []

        def body(n, fields):
            bodies.append(clans.body(n, fields, ENCODERS[n]))

        if number == 183:
            ladder = s["ladder"]
            total = s["total"] or len(ladder)
            first = message["first"]
            # First place 0 asks for the page around the profile: it starts
            # at the profile's place (the profile pop-up's one place).
            at = next((i for i, e in enumerate(ladder) if e[2] == message["profile"]), None)
            if first == 0 and message["profile"] and at is not None:
                first = at + 1
                ladder = ladder[at:at + max(1, message["places"])]
            body(184, {"kind": 1, "first": first, "request": message["request"],
                       "total": total, "scores": [e[0] for e in ladder]})
            chunk = max(1, int(s["chunk"]))
            for at in range(0, len(ladder), chunk):
                body(184, {"kind": 2, "profiles": [[e[1], e[2]] for e in ladder[at:at + chunk]]})
            body(184, {"kind": 3})
        elif number == 185:
            asked = [int(i) for i in message["ids"].split()]
            body(186, {"request": message["request"],
                       "entries": [[i, int(s["friends"][str(i)])] for i in asked if str(i) in s["friends"]]})
        elif number == 191:
            body(192, {"streaks": s["streaks"]})
        elif number == 187:
            body(188, {"first": message["first"] or 1, "total": len(s["clans"])})
            for score, name, tag, clan in s["clans"]:
                body(189, {"score": score, "name": name, "tag": tag, "clan": clan})
            body(190, {})
        elif number == 195:
            values = list(s["player_stats"])
            values[0] = message["id"]
            body(196, {"values": [values[i] for i in PLAYER_STATS_WIRE]})
        elif number == 201:
            values = list(s["clan_stats"])
            values[0] = message["id"]
            body(202, {"values": values})
        elif number in (197, 199, 203):
            count, block = s[{197: "medals", 199: "badges", 203: "clan_medals"}[number]]
            body(number + 1, {"id": message["id"], "count": count, "hex": block})
        elif number == 207:
            body(208, {"request": message["request"], "entries": s["listing"]})
        elif number == 209:
            body(210, dict(s["details"], match=message["match"]))
        self.service.log("service answered %d with %d messages" % (number, len(bodies)))
        client.writer.write(b"".join(wire.packets_of(bodies)))

    async def op_script(self, request):
        return clans.take_script(self.script, request)

    async def op_requests(self, request):
        return {"requests": " ".join(self.requests)}


def install(service):
    ladders = Ladders(service)
    clans.register(service, OUT_DECODERS, ENCODERS, ladders.on_message,
                   {"ladders_script": ladders.op_script, "ladders_requests": ladders.op_requests})
