"""Groups, server invitations and clan matches of the test service
(messaging numbers 57-60, 63-71, 142, 143), relayed between the players
logged in with "clans_login" (clans.py) as a service would:

    66 from A (invited B, room)        -> 66 to B (room, A's record)
    67 from B (inviter A, accept)      -> 67 to A (B's record, accept)
    68 (room)                          -> 69 granted (scripted, default 1)
    70 from A (invited B, server)      -> 70 to B (A, B, server, reservation)
                                          and the same to A (the answer)
    57 (cookie, ...)                   -> 58 (cookie, server, maps)
    59 challenge to its challenged     60 answer to its challenger
    64 invitation to its invited       65 answer to the player it names,
                                          who reads the answering player's id
    142 (kind, ids)                    -> 143 (kind, number, every id may
                                          play unless scripted)
    71 (server, password, cookie,      -> 63 (0, cookie, positive) to the
        136-byte team block)              sender: positive when the block
                                          checks (below), unless scripted

The team block of 71 is 16 entries {u32 profile id, s32 team} (unused
(0, -1)) and the two clans' ids, the lower team's clan first. It checks
when it is 136 bytes, every used entry names a distinct player logged in
with "clans_login" whose team is 1, 2 or 3 and whose clan is the clan of
his team's place (the lower team number first), the unused entries are
(0, -1) and there are two teams.

    {"op": "groups_setups"}             -> "setups": every 71 received, each
                                           {"server", "password", "cookie",
                                           "entries": [[id, team], ...],
                                           "clans": [first, second],
                                           "problem": "" or why it failed}

    {"op": "groups_script", "reservation": r, "granted": g, "server": s,
     "maps": [hashes], "refused": [ids], "shown": n}
                                        the service's answers from now on
Its messages for "messaging_send" (messaging.py) are encoded here too:
    58 "cookie", "server", "maps", "count"
    59 the challenge's fields (see CHALLENGE)
    60 the answer's fields (see RESPONSE)
    63 "unused", "cookie", "positive"
    64 the invitation's fields (see INVITE)
    65 "profile", "accepted", "reason"
    66 "room", "inviter": {profile}
    67 "profile": {profile}, "accepted"
    69 "granted"
    70 "inviter", "invited", "server", "reservation"
    143 "kind", "shown" (the number of the refusal texts), "entries":
        [[id, may play], ...], "count"
"""

import struct

import clans
import messaging

# Field lists: (name, kind) in wire order.
CHALLENGE = [("clan_name", "w"), ("map", "q"), ("flag", "b"), ("cookie", "i"), ("challenger", "i"),
             ("challenged", "i"), ("server", "i"), ("further", "i"), ("further_byte", "b"),
             ("faction_one", "b"), ("faction_two", "b"), ("team_size", "b")]
RESPONSE = [("cookie", "i"), ("challenger", "i"), ("server", "i"), ("further", "i"), ("faction_one", "b"),
            ("faction_two", "b"), ("code", "b")]
INVITE = [("map", "q"), ("match_type", "i"), ("inviter", "i"), ("opposing_leader", "i"), ("invited", "i"),
          ("match", "i"), ("server", "i"), ("password", "i"), ("opposing_clan", "i"), ("inviter_faction", "b"),
          ("opposing_faction", "b"), ("team_size", "b"), ("host", "b"), ("opposing_clan_name", "w")]
INVITE_RESPONSE = [("profile", "i"), ("accepted", "b"), ("reason", "b")]


def reader_of(fields):
    def read(reader):
        kinds = {"w": reader.wstring, "q": reader.u64, "b": reader.u8, "i": reader.u32}
        return dict((name, kinds[kind]()) for name, kind in fields)
    return read


def writer_of(fields):
    def write(writer, m):
        for name, kind in fields:
            if kind == "w":
                writer.wstring(m.get(name, ""))
            else:
                {"q": writer.u64, "b": writer.u8, "i": writer.u32}[kind](int(m.get(name, 0)))
    return write


def _can_play(reader):
    kind, count = reader.u32(), reader.u32()
    return {"kind": kind, "count": count, "ids": " ".join(str(reader.u32()) for _ in range(count))}


def _setup(reader):
    fields = {"first": reader.u32(), "second": reader.u32(), "third": reader.u32()}
    fields["data"] = reader.raw().hex()
    return fields


OUT_DECODERS = {
    57: lambda r: {"cookie": r.u32(), "byte": r.u8(), "opponent_clan": r.u32(), "named": r.u32()},
    59: reader_of(CHALLENGE),
    60: reader_of(RESPONSE),
    64: reader_of(INVITE),
    65: reader_of(INVITE_RESPONSE),
    66: lambda r: {"profile": r.u32(), "room": r.wstring(), "zero": r.u32()},
    67: lambda r: {"inviter": r.u32(), "accept": r.u8(), "zero": r.u32()},
    68: lambda r: {"room": r.wstring()},
    70: lambda r: {"profile": r.u32(), "server": r.u32()},
    71: _setup,
    142: _can_play,
}


def _reservation(writer, m):
    maps = [int(h) for h in m.get("maps", [])]
    writer.u32(int(m.get("cookie", 0))).u32(int(m.get("server", 0))).u8(int(m.get("count", len(maps))))
    for hash_ in maps:
        writer.u64(hash_)


def _can_play_answer(writer, m):
    entries = m.get("entries", [])
    writer.u32(int(m.get("kind", 0))).u32(int(m.get("shown", 0))).u32(int(m.get("count", len(entries))))
    for ident, may in entries:
        writer.u32(int(ident)).u8(int(may))


ENCODERS = {
    58: _reservation,
    59: writer_of(CHALLENGE),
    60: writer_of(RESPONSE),
    63: lambda w, m: w.u32(int(m.get("unused", 0))).u32(int(m.get("cookie", 0))).u8(int(m.get("positive", 0))),
    64: writer_of(INVITE),
    65: writer_of(INVITE_RESPONSE),
    66: lambda w, m: (w.wstring(m.get("room", "")), clans.write_profile(w, m.get("inviter", {}))),
    67: lambda w, m: (clans.write_profile(w, m.get("profile", {})), w.u8(int(m.get("accepted", 0)))),
    69: lambda w, m: w.u8(int(m.get("granted", 1))),
    70: lambda w, m: w.u32(int(m.get("inviter", 0))).u32(int(m.get("invited", 0))).u32(int(m.get("server", 0)))
    .u32(int(m.get("reservation", 0))),
    143: _can_play_answer,
}


def body(number, fields):
    return messaging.encode(dict(fields, number=number))


class Groups:
    def __init__(self, service):
        self.service = service
        self.script = {"reservation": 1, "granted": 1, "server": 77, "maps": [], "refused": [], "shown": 0,
                       "setup_positive": None}
        self.setups = []

    def check_setup(self, message):
        """The 71's team block read, and what is wrong with it ("" none)."""
        data = bytes.fromhex(message.get("data", ""))
        setup = {"server": message["first"], "password": message["second"], "cookie": message["third"],
                 "entries": [], "clans": [], "problem": ""}
        if len(data) != 136:
            setup["problem"] = "block of %d bytes" % len(data)
            return setup
        words = struct.unpack("<16I16i", b"".join(data[i * 8:i * 8 + 4] for i in range(16))
                              + b"".join(data[i * 8 + 4:i * 8 + 8] for i in range(16)))
        ids, teams = words[:16], words[16:]
        setup["clans"] = list(struct.unpack("<II", data[128:136]))
        used = [(i, t) for i, t in zip(ids, teams) if i != 0]
        setup["entries"] = [[i, t] for i, t in used]
        problems = []
        if any(i == 0 and t != -1 for i, t in zip(ids, teams)):
            problems.append("unused entry with a team")
        if len(set(i for i, _ in used)) != len(used):
            problems.append("a player twice")
        team_numbers = sorted(set(t for _, t in used))
        if len(team_numbers) != 2 or any(t not in (1, 2, 3) for t in team_numbers):
            problems.append("teams %s" % team_numbers)
        else:
            registry = self.service.clans
            for ident, team in used:
                player = registry.players.get(ident)
                clan = setup["clans"][team_numbers.index(team)]
                if player is None:
                    problems.append("%d unknown" % ident)
                elif int(player.get("clan", 0)) != clan:
                    problems.append("%d of clan %s on the team of clan %d" % (ident, player.get("clan"), clan))
        setup["problem"] = "; ".join(problems)
        return setup

    def on_message(self, client, message):
        registry = self.service.clans
        number = message["number"]
        player = registry.sender(client, message)
        if player is None:
            return
        me = player["id"]
        push = registry.push
        if number == 66:
            push(message["profile"], [body(66, {"room": message["room"], "inviter": registry.record(me)})], "66")
        elif number == 67:
            push(message["inviter"], [body(67, {"profile": registry.record(me), "accepted": message["accept"]})], "67")
        elif number == 68:
            push(me, [body(69, {"granted": self.script["granted"]})], "69")
        elif number == 70:
            fields = {"inviter": me, "invited": message["profile"], "server": message["server"],
                      "reservation": self.script["reservation"]}
            push(message["profile"], [body(70, fields)], "70 invitation")
            push(me, [body(70, fields)], "70 answer")
        elif number == 57:
            push(me, [body(58, {"cookie": message["cookie"], "server": self.script["server"],
                                "maps": self.script["maps"]})], "58")
        elif number == 59:
            push(message["challenged"], [body(59, message)], "59")
        elif number == 60:
            push(message["challenger"], [body(60, message)], "60")
        elif number == 64:
            push(message["invited"], [body(64, message)], "64")
        elif number == 65:
            push(message["profile"], [body(65, dict(message, profile=me))], "65")
        elif number == 71:
            setup = self.check_setup(message)
            self.setups.append(setup)
            positive = self.script["setup_positive"]
            if positive is None:
                positive = 0 if setup["problem"] else 1
            push(me, [body(63, {"unused": 0, "cookie": message["third"], "positive": positive})], "63")
        elif number == 142:
            ids = [int(i) for i in message["ids"].split()]
            entries = [[i, 0 if i in self.script["refused"] else 1] for i in ids]
            push(me, [body(143, {"kind": message["kind"], "shown": self.script["shown"], "entries": entries})],
                 "143")

    async def op_script(self, request):
        return clans.take_script(self.script, request)

    async def op_setups(self, request):
        return {"setups": self.setups}


def install(service):
    groups = Groups(service)
    clans.register(service, OUT_DECODERS, ENCODERS, groups.on_message, {"groups_script": groups.op_script,
                                                                 "groups_setups": groups.op_setups})
