"""Friends, presence, the ignore list, the profile search and instant
messages of the test service (messaging numbers 26-35, 80-85, 125-128), as
a service keeps them: per profile, across connections, relayed between the
clients logged in.

A connection becomes a profile's with "social_login" (the account login is
the account module's; the tests that need both do both). The service keeps
every message a player sends until its recipient acknowledges it (35) and
delivers it at once when the recipient is connected, or on its request for
stored messages (32). A player's text that starts with the marker of a
system or clan-wide message ("|sysm|", "|clms|") is refused (logged, not
delivered), and every other has each "|" rewritten to "I", so no player can
forge one of the service's control texts; the service's own ("social_im")
go out as they are.

    {"op": "social_login", "client": id, "id": p, "name": n, "clan": c,
     "rank": r, "clan_rank": k}        the connection is profile p's
    {"op": "social_profile", "id": p, "name": n, ..., "status": s}
                                       a profile known to the service; a
                                       status (1 online, > 1 on a server)
                                       is his presence through another of
                                       the service's connections, until he
                                       logs in or out here
    {"op": "social_lists", "id": p, "friends": [...], "acquaintances":
     [[id, count], ...], "ignored": [...]}   replaces the lists given
    {"op": "social_cap", "cap": n}     messages held for one recipient, at most
    {"op": "social_im", "to": p, "from": q, "text": t}
                                       a message of the service (not rewritten)
                                       -> "message_id" (0: the store is full)
    {"op": "social_remove_friend", "id": p, "friend": q}
                                       removed on the service: 31 to p
    {"op": "social_state", "id": p}    -> "friends", "ignored", "status",
                                          "held" (ids), "texts" (~ separated)
"""

import time

import wire

# Markers only the service's own texts may start with.
SERVICE_MARKERS = ("|sysm|", "|clms|")


def _record(reader):
    return {"message_id": reader.u32(), "sender_name": reader.wstring(), "sender": reader.u32(),
            "sender_clan": reader.u32(), "sender_status": reader.u32(), "sender_rank": reader.u8(),
            "sender_clan_rank": reader.u8(), "recipient": reader.u32(), "text": reader.wstring(),
            "time": reader.u32()}


def _send_message(reader):
    fields = _record(reader)
    fields["zero"] = reader.u32()
    return fields


def _none(reader):
    return {}


OUT_DECODERS = {
    26: _none,
    29: lambda r: {"profile": r.u32()},
    30: lambda r: {"profile": r.u32()},
    32: _none,
    33: _send_message,
    35: lambda r: {"message_id": r.u32()},
    52: lambda r: {"clan": r.u32(), "accept": r.u8(), "zero": r.u32()},
    80: lambda r: {"zero": r.u32()},
    81: lambda r: {"server": r.u32(), "zero": r.u32()},
    83: lambda r: {"limit": r.u32(), "text": r.wstring(), "zero": r.u32()},
    125: lambda r: {"profile": r.u32(), "ignore": r.u8()},
}


def _write_profile(writer, profile):
    writer.wstring(profile.get("name", "")).u32(profile["id"]).u32(profile.get("clan", 0))
    writer.u32(profile.get("status", 0)).u8(profile.get("rank", 0)).u8(profile.get("clan_rank", 0))


def _ids(number, ids):
    writer = wire.Writer().u16(number).u32(len(ids))
    for i in ids:
        writer.u32(i)
    return writer.bytes()


# Ids of one search result message, at most.
SEARCH_CHUNK = 40


class Social:
    def __init__(self, service):
        self.service = service
        self.profiles = {}       # id -> profile dict (without status)
        self.client_of = {}      # profile id -> client ident
        self.profile_of = {}     # client ident -> profile id
        self.status = {}         # profile id -> 0 offline, 1 online, > 1 server
        self.friends = {}        # profile id -> [ids]
        self.acquaintances = {}  # profile id -> [[id, count]]
        self.ignored = {}        # profile id -> [ids]
        self.held = {}           # recipient id -> [message dicts]
        self.cap = 50
        self.next_message = 1

    # --- helpers -----------------------------------------------------------
    def record(self, ident):
        profile = dict(self.profiles.get(ident, {"name": "", "id": ident}))
        profile["status"] = self.status.get(ident, 0)
        return profile

    def profile_body(self, number, ident):
        writer = wire.Writer().u16(number)
        _write_profile(writer, self.record(ident))
        return writer.bytes()

    def connected(self, ident):
        client = self.service.clients.get(self.client_of.get(ident, 0))
        if client is None or client.closed.is_set():
            return None
        return client

    def push(self, ident, bodies, what):
        client = self.connected(ident)
        if client is None or not bodies:
            return False
        self.service.log("service sent profile %d %s" % (ident, what))
        client.writer.write(b"".join(wire.packets_of(bodies)))
        return True

    def message_body(self, message):
        writer = wire.Writer().u16(34).u32(message["id"])
        _write_profile(writer, message["sender"])
        writer.u32(message["recipient"]).wstring(message["text"]).u32(message["time"])
        return writer.bytes()

    def deliver(self, recipient, sender, text):
        """Holds a message for recipient and sends it when connected; its id,
        0 when the recipient's store is full."""
        store = self.held.setdefault(recipient, [])
        if len(store) >= self.cap:
            return 0
        message = {"id": self.next_message, "sender": sender, "recipient": recipient, "text": text,
                   "time": int(time.time())}
        self.next_message += 1
        store.append(message)
        self.push(recipient, [self.message_body(message)], "34 message_id=%d" % message["id"])
        return message["id"]

    def tell_friends_of(self, ident):
        body = self.profile_body(25, ident)
        for other, friends in self.friends.items():
            if ident in friends and other != ident:
                self.push(other, [body], "25 presence of %d" % ident)

    # --- client messages ---------------------------------------------------
    def on_message(self, client, message):
        number = message["number"]
        me = self.profile_of.get(client.ident)
        if me is None or "error" in message:
            return
        if number == 24:
            ids = [int(i) for i in message.get("ids", "").split()]
            bodies = [self.profile_body(25, i) for i in ids if i in self.profiles]
            self.push(me, bodies, "25 x %d" % len(bodies))
        elif number == 26:
            pairs = self.acquaintances.get(me, [])
            acquaintances = wire.Writer().u16(28).u32(len(pairs))
            for ident, count in pairs:
                acquaintances.u32(ident).u32(count)
            self.push(me, [_ids(27, self.friends.get(me, [])), acquaintances.bytes()], "27 28")
        elif number == 29:
            friends = self.friends.setdefault(me, [])
            if message["profile"] not in friends:
                friends.append(message["profile"])
            if message["profile"] in self.profiles:
                self.push(me, [self.profile_body(25, message["profile"])], "25 of a new friend")
        elif number == 30:
            friends = self.friends.setdefault(me, [])
            if message["profile"] in friends:
                friends.remove(message["profile"])
        elif number == 32:
            self.push(me, [self.message_body(m) for m in self.held.get(me, [])], "34 x held")
        elif number == 33:
            # The sender is who the connection belongs to, whatever it says.
            if message["text"].startswith(SERVICE_MARKERS):
                self.service.log("service refused 33 of profile %d: a service marker" % me)
                return
            text = message["text"].replace("|", "I")
            if not self.deliver(message["recipient"], self.record(me), text):
                self.push(me, [wire.Writer().u16(128).bytes()], "128")
        elif number == 35:
            store = self.held.get(me, [])
            self.held[me] = [m for m in store if m["id"] != message["message_id"]]
        elif number in (80, 81):
            self.status[me] = 1 if number == 80 else max(2, message["server"])
            self.tell_friends_of(me)
        elif number == 83:
            wanted = message["text"].lower()
            found = [i for i, p in sorted(self.profiles.items()) if wanted and wanted in p.get("name", "").lower()]
            found = found[:message["limit"]]
            bodies = [_ids(84, found[at:at + SEARCH_CHUNK]) for at in range(0, len(found), SEARCH_CHUNK)]
            self.push(me, bodies + [wire.Writer().u16(85).bytes()], "84 x %d, 85" % len(found))
        elif number == 125:
            ignored = self.ignored.setdefault(me, [])
            if message["ignore"] and message["profile"] not in ignored:
                ignored.append(message["profile"])
            elif not message["ignore"] and message["profile"] in ignored:
                ignored.remove(message["profile"])
        elif number == 126:
            self.push(me, [_ids(127, self.ignored.get(me, []))], "127")

    def on_close(self, client):
        me = self.profile_of.get(client.ident)
        if me is not None and self.client_of.get(me) == client.ident:
            self.status[me] = 0
            self.tell_friends_of(me)

    # --- control -----------------------------------------------------------
    def remember(self, request):
        ident = int(request["id"])
        profile = {"name": request.get("name", "Player%d" % ident), "id": ident}
        for key in ("clan", "rank", "clan_rank"):
            profile[key] = int(request.get(key, 0))
        self.profiles[ident] = profile
        return ident

    async def op_login(self, request):
        client = self.service.client(request)
        ident = self.remember(request)
        self.client_of[ident] = client.ident
        self.profile_of[client.ident] = ident
        self.status.setdefault(ident, 0)
        self.service.log("client %d is profile %d" % (client.ident, ident))
        return {}

    async def op_profile(self, request):
        ident = self.remember(request)
        if "status" in request:
            self.status[ident] = int(request["status"])
        return {}

    async def op_lists(self, request):
        ident = int(request["id"])
        if "friends" in request:
            self.friends[ident] = [int(i) for i in request["friends"]]
        if "acquaintances" in request:
            self.acquaintances[ident] = [[int(i), int(c)] for i, c in request["acquaintances"]]
        if "ignored" in request:
            self.ignored[ident] = [int(i) for i in request["ignored"]]
        return {}

    async def op_cap(self, request):
        self.cap = int(request["cap"])
        return {}

    async def op_im(self, request):
        sender = self.record(int(request.get("from", 0)))
        return {"message_id": self.deliver(int(request["to"]), sender, request["text"])}

    async def op_remove_friend(self, request):
        ident, friend = int(request["id"]), int(request["friend"])
        if friend in self.friends.get(ident, []):
            self.friends[ident].remove(friend)
        self.push(ident, [wire.Writer().u16(31).u32(friend).bytes()], "31")
        return {}

    async def op_state(self, request):
        ident = int(request["id"])
        held = self.held.get(ident, [])
        return {"friends": " ".join(str(i) for i in self.friends.get(ident, [])),
                "ignored": " ".join(str(i) for i in self.ignored.get(ident, [])),
                "status": self.status.get(ident, 0),
                "held": " ".join(str(m["id"]) for m in held),
                "texts": "~".join(m["text"] for m in held)}


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    social = Social(service)
    service.social = social
    service.message_hooks.append(social.on_message)
    service.close_hooks.append(social.on_close)
    for name in ("login", "profile", "lists", "cap", "im", "remove_friend", "state"):
        service.handlers["social_" + name] = getattr(social, "op_" + name)
