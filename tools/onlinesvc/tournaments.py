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
"""

import struct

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


class Tournaments:
    def __init__(self, service):
        self.service = service

    async def op_text(self, request):
        ident = self.service.clans.instant_message(int(request["to"]), 1, request["text"])
        return {"message_id": ident}


def install(service):
    tournaments = Tournaments(service)
    clans.register(service, {}, ENCODERS, None, {"tournaments_text": tournaments.op_text})
