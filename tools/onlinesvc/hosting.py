"""The hosting role of the test service: a connection whose first message is
213 is a hosted server registering (message numbers 147-165, 213-237).

On 213 the service sends the challenge 214; an answer 215 that matches
(Block TEA under the server key text, --host-key, around the word v ->
(v * C) ^ (v >> 16) with C --challenge-constant) is answered with 217 (the
server id) and 218 (the four network words and a value), a wrong one with
216 (reason 1). Every 162 is answered with 163 of the scripted banned words.

    {"op": "hosting_script", "server_id": n, "words": [4 numbers],
     "banned": [word, ...], "challenge": n}
                                      what the next registrations get (the
                                      banned words at most 255, each at most
                                      255 characters: beyond, an error)
    {"op": "hosting_send", "client": id, "messages": [m, ...]}
        one packet of the messages, each with its "number" and fields:
          150  "profile", "kind", "value"      155 "values": [3], "hex"
          158  "profile"      159, 161 "queue"      163 "banned": [words]
          164  "hashes": [...]                 214 "challenge"
          216  "reason"       217 "server_id"   218 "hex", "value"
          225  "value"        227 "map", "value", "flag"
          229  "values": [a, b, hash, c, d, e]
          other "hex": the fields' bytes as they are
    {"op": "hosting_state"}             -> "registered": the hosting clients
                                           answered 217, "failed": those
                                           answered 216, "errors": the
                                           service's error lines

What a hosted server sends is decoded for "received" and "message": 148
(version, server), 151 (profile, value, result), 154 (context, count, keys,
values), 156 (first, second, accepted), 157 (profile, value), 160 (queue,
result), 213 (version, key), 215 (answer), 220 (protocol, version, name,
max_players, game_port, comm_port, map), 222 (map, max_players,
player_count, time, ids), 225 (count, hashes, names), 232/233 (word,
second), 235 (profile, name), 236 (flag). A server that reports more than
64 players (235) between two heartbeats gets an error line.

A registered server (217) is a server of the registry (tracker.py): the
first free id from the scripted one is its id, and its map cycle (225) is
answered by 225 with the hash the registry names that cycle by.
"""

import random
import struct

import messaging
import vhcrypto
import wire

MAX_BANNED_WORDS = 255
MAX_WORD_LENGTH = 255
MAX_PLAYERS = 64


def answer_challenge(challenge, key_text, constant):
    key = vhcrypto.key_of(key_text)
    value = struct.unpack("<I", vhcrypto.block_tea(struct.pack("<I", challenge), key, decipher=True))[0]
    value = ((value * constant) & 0xFFFFFFFF) ^ (value >> 16)
    return struct.unpack("<I", vhcrypto.block_tea(struct.pack("<I", value), key))[0]


def _heartbeat(r):
    fields = {"map": r.u64(), "word1": r.u32(), "max_players": r.u8(), "player_count": r.u8(),
              "time": round(struct.unpack("<f", r.take(4))[0], 3)}
    reserved = r.raw()
    fields["reserved"] = reserved.hex()
    fields["ids"] = " ".join(str(r.u32()) for _ in range(fields["player_count"]))
    return fields


def _startup(r):
    fields = {"protocol": r.u32(), "version": r.u32(), "host_word": r.u16(), "zero": r.u32(),
              "value1": r.u32(), "game_port": r.u16(), "comm_port": r.u16(), "name": r.wstring(),
              "max_players": r.u8()}
    for key in ("password", "dedicated", "further_flag", "ranked"):
        fields[key] = r.u8()
    fields.update(type=r.u8(), map=r.u64(), host_text=r.string(), value2=r.u32(), host_byte=r.u8())
    for key in ("rank_balanced", "domination", "assault", "tug_of_war"):
        fields[key] = r.u8()
    return fields


def _map_cycle(r):
    count = r.u16()
    maps = [[r.u64(), r.wstring()] for _ in range(count)]
    return {"count": count, "hashes": " ".join(str(h) for h, _ in maps), "names": " ".join(n for _, n in maps),
            "maps": maps}


def _metrics(r):
    context = r.u8()
    count = r.u32()
    pairs = [(r.string(), r.string()) for _ in range(count)]
    return {"context": context, "count": count, "keys": " ".join(k for k, _ in pairs),
            "values": " ".join(v for _, v in pairs)}


OUT_DECODERS = {
    148: lambda r: {"version": r.u16(), "server": r.u32()},
    151: lambda r: {"profile": r.s32(), "value": r.s32(), "result": r.u32()},
    154: _metrics,
    156: lambda r: {"first": r.u32(), "second": r.u32(), "accepted": r.u8()},
    157: lambda r: {"profile": r.s32(), "value": r.s32()},
    160: lambda r: {"queue": r.u32(), "result": r.u32()},
    162: lambda r: {},
    213: lambda r: {"version": r.u16(), "key": r.u32()},
    215: lambda r: {"answer": r.u32()},
    220: _startup,
    222: _heartbeat,
    225: _map_cycle,
    232: lambda r: {"word": r.u32(), "second": r.u32()},
    233: lambda r: {"word": r.u32(), "second": r.u32()},
    235: lambda r: {"profile": r.s32(), "name": r.wstring()},
    236: lambda r: {"flag": r.u8()},
}


def _check_words(words):
    if len(words) > MAX_BANNED_WORDS:
        raise ValueError("at most %d banned words, not %d" % (MAX_BANNED_WORDS, len(words)))
    for word in words:
        if len(word) > MAX_WORD_LENGTH:
            raise ValueError("a banned word of %d characters (at most %d)" % (len(word), MAX_WORD_LENGTH))
    return words


def _banned(w, m):
    words = _check_words(m.get("banned", []))
    w.u32(len(words))
    for word in words:
        w.wstring(word)


ENCODERS = {
    150: lambda w, m: w.u32(int(m.get("profile", 0)) & 0xFFFFFFFF).u8(int(m.get("kind", 0))).u32(int(m.get("value", 0)) & 0xFFFFFFFF),
    155: lambda w, m: [w.u32(int(v)) for v in m.get("values", [0, 0, 0])] and w.raw(bytes.fromhex(m.get("hex", ""))),
    158: lambda w, m: w.u32(int(m.get("profile", 0)) & 0xFFFFFFFF),
    159: lambda w, m: w.u32(int(m["queue"])),
    161: lambda w, m: w.u32(int(m["queue"])),
    163: _banned,
    164: lambda w, m: [w.u32(len(m.get("hashes", [])))] and [w.u64(int(h)) for h in m.get("hashes", [])],
    214: lambda w, m: w.u32(int(m["challenge"])),
    216: lambda w, m: w.u8(int(m["reason"])),
    217: lambda w, m: w.u32(int(m["server_id"])),
    218: lambda w, m: w.raw(bytes.fromhex(m.get("hex", "00" * 16))).u32(int(m.get("value", 0))),
    225: lambda w, m: w.u64(int(m["value"])),
    227: lambda w, m: w.u64(int(m["map"])).u32(int(m.get("value", 0))).u8(1 if m.get("flag") else 0),
    229: lambda w, m: [w.u64(int(v)) if i == 2 else w.u32(int(v)) for i, v in enumerate(m["values"])],
}


def encode(message):
    return messaging.encode(message, ENCODERS)


class Hosting:
    def __init__(self, service):
        self.service = service
        self.key_text = getattr(service.args, "host_key", "tvn-host")
        self.constant = int(str(getattr(service.args, "challenge_constant", "0x2C1B3C6D")), 0)
        self.server_id = 7001
        self.words = [0x0A000001, 0x0A000002, 0x0A000003, 0x0A000004]
        self.banned = []
        self.challenge = None
        self.challenges = {}   # client id -> challenge sent
        self.players = {}      # client id -> 235s since the last heartbeat
        self.registered = []
        self.failed = []
        self.errors = []

    def send(self, client, messages):
        for m in messages:
            self.service.log("service sent client %d %s" % (client.ident, wire.describe(m)))
        client.writer.write(b"".join(wire.packets_of([encode(m) for m in messages])))

    def on_message(self, client, message):
        if client.role != "hosting":
            return
        number = message["number"]
        if number == 213:
            challenge = self.challenge if self.challenge is not None else random.getrandbits(32)
            self.challenges[client.ident] = challenge
            self.send(client, [{"number": 214, "challenge": challenge}])
        elif number == 215 and "answer" in message:
            expected = answer_challenge(self.challenges.get(client.ident, 0), self.key_text, self.constant)
            if message["answer"] == expected:
                self.registered.append(client.ident)
                server_id = self.service.tracker.host_registered(client, self.server_id)
                self.send(client, [{"number": 217, "server_id": server_id},
                                   {"number": 218, "hex": struct.pack("<4I", *self.words).hex(), "value": 1}])
            else:
                self.failed.append(client.ident)
                self.send(client, [{"number": 216, "reason": 1}])
        elif number == 162:
            self.send(client, [{"number": 163, "banned": self.banned}])
        elif number == 222:
            self.players[client.ident] = 0
        elif number == 225 and "maps" in message:
            # The service names the cycle: the host's ping answers carry it.
            cycle = self.service.tracker.host_cycle(client, message["maps"])
            self.send(client, [{"number": 225, "value": cycle}])
        elif number == 235:
            count = self.players.get(client.ident, 0) + 1
            self.players[client.ident] = count
            if count == MAX_PLAYERS + 1:
                line = "client %d: more than %d players reported" % (client.ident, MAX_PLAYERS)
                self.errors.append(line)
                self.service.log("error: " + line)

    async def op_script(self, request):
        if "banned" in request:
            self.banned = _check_words(list(request["banned"]))
        self.server_id = int(request.get("server_id", self.server_id))
        self.words = [int(w) for w in request.get("words", self.words)]
        if "challenge" in request:
            self.challenge = int(request["challenge"])
        return {}

    async def op_send(self, request):
        client = self.service.client(request)
        self.send(client, request["messages"])
        return {}

    async def op_state(self, request):
        return {"registered": " ".join(str(c) for c in self.registered),
                "failed": " ".join(str(c) for c in self.failed), "errors": self.errors}


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    hosting = Hosting(service)
    service.message_hooks.append(hosting.on_message)
    service.handlers["hosting_script"] = hosting.op_script
    service.handlers["hosting_send"] = hosting.op_send
    service.handlers["hosting_state"] = hosting.op_state
