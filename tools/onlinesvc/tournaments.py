"""Tournament messages of the test service (messaging numbers 92-104, all
from the service; the client sends none), encoded for "messaging_send"
(messaging.py), and the service's tournament texts as instant messages:

    92  "summary": {name, id, second, flags: [3]}
    94  "kind", then by kind: 0 "summary", "stages": [values], "participants"
        (a count; "stage_count" replaces the count written); 1 "participants":
        [[id, name], ...]; 2-5 "matches": [[7 words], ...], "closing": [a, b]
    95  "summary", "participant" (its number), "name", "further"
    96  "match" (40 bytes as hex) or "match_id", "tournament", "value"
    98  "value";  100 "tournament"
    102 "entries": [[a, b, c], ...], "count"
    104 "words": [7], "value"

    {"op": "tournaments_text", "to": p, "text": t}
        the text (as it is, "|itmr|...") to player p as message 34 from the
        service's own profile 1

The tournaments the service runs, kept as a service keeps them, for the
players logged in with "clans_login" (clans.py); each change is told to the
player at once, and his participations and upcoming matches again when his
client says it is online (106):

    {"op": "tournaments_tournament", "id": t, "name": n, "second": s,
     "flags": [3], "stages": [values], "participants": [[id, name], ...],
     "matches": [[7 words], ...], "closing": [a, b], "table": [[a, b, c]]}
        a tournament of the service (its bracket has 2^stages - 1 matches)
    {"op": "tournaments_answer", "to": p, "tournament": t, "accepted": 1,
     "text": x}
        p's application answered: 98 (1 accepted, 0 not), the text "|iait|"
        or "|irit|"; accepted, he takes part: 95, then the tournament's 92,
        94 in its parts (summary, participants, matches 16 a part with the
        closing bytes after the last) and 102
    {"op": "tournaments_match", "to": p, "tournament": t, "match": m,
     "value": v, "start": seconds from now}
        p's upcoming match (96), then its ready text "|itmr|" (a start
        already past: he missed it)
    {"op": "tournaments_result", "to": p, "tournament": t, "match": m,
     "won": 1, "third": x, "record": {"words": [7], "value": v}}
        the match's result "|itmw|" or "|itml|" and p's record (104); the
        match is no longer upcoming
    {"op": "tournaments_leave", "to": p, "tournament": t}
        p out of the tournament: 100; his participation and its matches go
    {"op": "tournaments_state", "id": p} -> "tournaments", "matches" (ids)
"""

import struct
import time

import clans
import messaging


def _summary(writer, s):
    writer.wstring(s.get("name", "")).u32(int(s.get("id", 0))).u32(int(s.get("second", 0)))
    for flag in s.get("flags", [0, 0, 0]):
        writer.u8(int(flag))


def _info(writer, m):
    kind = int(m["kind"])
    writer.u8(kind)
    if kind == 0:
        _summary(writer, m.get("summary", {}))
        stages = m.get("stages", [])
        writer.u8(int(m.get("stage_count", len(stages))))
        for value in stages:
            writer.u64(int(value))
        writer.u8(int(m.get("participants", 0)))
    elif kind == 1:
        for ident, name in m.get("participants", []):
            writer.u32(int(ident)).wstring(name)
    elif 2 <= kind <= 5:
        for words in m.get("matches", []):
            for word in words:
                writer.u32(int(word))
        for byte in m.get("closing", []):
            writer.u8(int(byte))


def _match(writer, m):
    if "match" in m:
        block = bytes.fromhex(m["match"])
    else:
        block = bytearray(40)
        struct.pack_into("<I", block, 8, int(m.get("match_id", 0)))
        struct.pack_into("<I", block, 20, int(m.get("tournament", 0)))
        struct.pack_into("<I", block, 36, int(m.get("value", 0)))
    writer.raw(bytes(block))


def _participation(writer, m):
    _summary(writer, m.get("summary", {}))
    writer.u32(int(m.get("participant", 0))).wstring(m.get("name", "")).u32(int(m.get("further", 0)))


def _table(writer, m):
    entries = m.get("entries", [])
    writer.u32(int(m.get("count", len(entries))))
    for entry in entries:
        for word in entry:
            writer.u32(int(word))


ENCODERS = {
    92: lambda w, m: _summary(w, m.get("summary", {})),
    94: _info,
    95: _participation,
    96: _match,
    98: lambda w, m: w.u32(int(m.get("value", 0))),
    100: lambda w, m: w.u32(int(m.get("tournament", 0))),
    102: _table,
    104: lambda w, m: ([w.u32(int(v)) for v in m.get("words", [0] * 7)], w.u64(int(m.get("value", 0)))),
}


# Matches of the tournament information in one part (94 of kinds 2 to 5).
MATCHES_PER_PART = 16


class Tournaments:
    def __init__(self, service):
        self.service = service
        self.tournaments = {}     # id -> the tournament's request
        self.taking_part = {}     # player id -> {tournament id: participation fields}
        self.matches = {}         # player id -> {match id: match fields}

    def text(self, to, text):
        return self.service.clans.instant_message(to, 1, text)

    def push(self, to, messages, what):
        bodies = [messaging.encode(m) for m in messages]
        return self.service.clans.push(to, bodies, what)

    def summary(self, ident):
        t = self.tournaments.get(ident, {"id": ident})
        return {"name": t.get("name", ""), "id": ident, "second": t.get("second", 0),
                "flags": t.get("flags", [0, 0, 0])}

    def information(self, ident):
        """The tournament's 92, its 94 parts and its 102."""
        t = self.tournaments.get(ident, {"id": ident})
        summary = self.summary(ident)
        participants = t.get("participants", [])
        stages = t.get("stages", [])
        count = (1 << len(stages)) - 1
        matches = (t.get("matches", []) + [[0] * 7] * count)[:count]
        parts = [{"number": 94, "kind": 0, "summary": summary, "stages": stages, "participants": len(participants)},
                 {"number": 94, "kind": 1, "participants": participants}]
        for first in range(0, count, MATCHES_PER_PART):
            part = {"number": 94, "kind": 2 + first // MATCHES_PER_PART,
                    "matches": matches[first:first + MATCHES_PER_PART]}
            if first + MATCHES_PER_PART >= count:
                part["closing"] = t.get("closing", [0, 0])
            parts.append(part)
        return ([{"number": 92, "summary": summary}] + parts
                + [{"number": 102, "entries": t.get("table", [])}])

    def tell(self, to):
        """p's participations and upcoming matches."""
        messages = [dict(fields, number=95) for _, fields in sorted(self.taking_part.get(to, {}).items())]
        messages += [dict(fields, number=96) for _, fields in sorted(self.matches.get(to, {}).items())]
        if messages:
            self.push(to, messages, "95 x %d, 96 x %d" % (len(self.taking_part.get(to, {})),
                                                        len(self.matches.get(to, {}))))

    def on_message(self, client, message):
        if message["number"] != 106 or "error" in message:
            return
        player = self.service.clans.player_of(client)
        if player is not None:
            self.tell(player["id"])

    async def op_text(self, request):
        return {"message_id": self.text(int(request["to"]), request["text"])}

    async def op_tournament(self, request):
        self.tournaments[int(request["id"])] = dict(request)
        return {}

    async def op_answer(self, request):
        to, ident = int(request["to"]), int(request["tournament"])
        accepted = bool(int(request.get("accepted", 1)))
        self.push(to, [{"number": 98, "value": 1 if accepted else 0}], "98")
        tag = "|iait|" if accepted else "|irit|"
        message_id = self.text(to, "%s%d|%s" % (tag, ident, request.get("text", "")))
        if accepted:
            players = self.tournaments.get(ident, {}).get("participants", [])
            place = next((at + 1 for at, (who, _) in enumerate(players) if int(who) == to), 0)
            name = self.service.clans.players.get(to, {}).get("name", "")
            participation = {"summary": self.summary(ident), "participant": place, "name": name, "further": 0}
            self.taking_part.setdefault(to, {})[ident] = participation
            self.push(to, [dict(participation, number=95)] + self.information(ident), "95 92 94 102 of %d" % ident)
        else:
            self.taking_part.get(to, {}).pop(ident, None)
        return {"message_id": message_id}

    async def op_match(self, request):
        to, ident, match = int(request["to"]), int(request["tournament"]), int(request["match"])
        value = int(request.get("value", 0))
        fields = {"match_id": match, "tournament": ident, "value": value}
        self.matches.setdefault(to, {})[match] = fields
        self.push(to, [dict(fields, number=96)], "96 match %d" % match)
        start = int(time.time()) + int(request.get("start", 0))
        return {"message_id": self.text(to, "|itmr|%d|%d|%d|%d" % (match, value, ident, start))}

    async def op_result(self, request):
        to, ident, match = int(request["to"]), int(request["tournament"]), int(request["match"])
        tag = "|itmw|" if int(request.get("won", 1)) else "|itml|"
        message_id = self.text(to, "%s%d|%d|%d" % (tag, match, ident, int(request.get("third", 0))))
        self.matches.get(to, {}).pop(match, None)
        if "record" in request:
            self.push(to, [dict(request["record"], number=104)], "104")
        return {"message_id": message_id}

    async def op_leave(self, request):
        to, ident = int(request["to"]), int(request["tournament"])
        self.taking_part.get(to, {}).pop(ident, None)
        left = self.matches.get(to, {})
        self.matches[to] = {m: f for m, f in left.items() if f["tournament"] != ident}
        self.push(to, [{"number": 100, "tournament": ident}], "100")
        return {}

    async def op_state(self, request):
        ident = int(request["id"])
        return {"tournaments": " ".join(str(t) for t in sorted(self.taking_part.get(ident, {}))),
                "matches": " ".join(str(m) for m in sorted(self.matches.get(ident, {})))}


def install(service):
    tournaments = Tournaments(service)
    names = ("text", "tournament", "answer", "match", "result", "leave", "state")
    clans.register(service, {}, ENCODERS, tournaments.on_message,
                   dict(("tournaments_" + name, getattr(tournaments, "op_" + name)) for name in names))
