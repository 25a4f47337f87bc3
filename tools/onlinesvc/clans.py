"""Clans of the test service (messaging numbers 43-52, 61, 62, 86-88), as a
service keeps them: the players logged in, the clans with their members and
pages, invitations (sent to the invitee as an instant message 34 whose text
is "|clan|<clan id>|<inviter>|<clan name>|") and the clan search.

A connection becomes a player's with "clans_login"; the groups and the
guestbooks (groups.py, guestbooks.py) relay by the same players. Only the
clan's leader edits its page (45) and writes to every member (61); the
service refuses anyone else's (logged "service refused N of profile P").

    {"op": "clans_login", "client": id, "id": p, "name": n, "clan": c,
     "clan_rank": r}                    the connection is player p's
    {"op": "clans_clan", "id": c, "name": n, "tag": t, "members": [ids],
     "leader": p, "motto": m, ...}      a clan known to the service
    {"op": "clans_create_status", "status": s}
                                        the next creation is answered with s
                                        (4 invalid name, 5 tag taken, ...)
    {"op": "clans_search_chunk", "size": n}
                                        results per message 87 (default 30)
    {"op": "clans_state", "clan": c}    -> "name", "tag", "members", "ranks",
                                           "motto", "motd", "homepage",
                                           "player_of_the_week"
    {"op": "clans_player", "id": p}     -> "clan", "clan_rank"
    {"op": "clans_invitations"}         -> "ids": invitation message ids,
                                           "invited", "clans"

Its messages for "messaging_send" (messaging.py) are encoded here too:
    44  "status", "clan"
    48  "name", "tag", "motto", "motd", "homepage", "members": [ids],
        "count" (the count written), "clan", "player_of_the_week"
    50  "name", "tag", "clan"
    62  "clans": [[id, name], ...], "count"
    87  "clans": [[name, tag, id], ...], "count"
    88  no fields
"""

import time

import messaging
import wire


def _none(reader):
    return {}


OUT_DECODERS = {
    35: lambda r: {"message_id": r.u32()},
    43: lambda r: {"name": r.wstring(), "tag": r.wstring(), "pattern": r.string(), "zero": r.u32()},
    45: lambda r: {"motto": r.wstring(), "motd": r.wstring(), "homepage": r.wstring(), "player_of_the_week": r.u32()},
    46: lambda r: {"profile": r.u32(), "rank": r.u32()},
    49: lambda r: {"clan": r.u32(), "zero": r.u32()},
    51: lambda r: {"profile": r.u32(), "zero": r.u32()},
    52: lambda r: {"clan": r.u32(), "accept": r.u8(), "zero": r.u32()},
    61: lambda r: {"text": r.wstring()},
    86: lambda r: {"limit": r.u32(), "text": r.wstring(), "zero": r.u32()},
}


def write_profile(writer, p):
    writer.wstring(p.get("name", "")).u32(int(p.get("id", 0))).u32(int(p.get("clan", 0)))
    writer.u32(int(p.get("status", 1))).u8(int(p.get("rank", 0))).u8(int(p.get("clan_rank", 0)))


def _full(writer, m):
    members = [int(i) for i in m.get("members", [])]
    writer.wstring(m.get("name", "")).wstring(m.get("tag", "")).wstring(m.get("motto", ""))
    writer.wstring(m.get("motd", "")).wstring(m.get("homepage", ""))
    writer.u32(int(m.get("count", len(members))))
    for ident in members:
        writer.u32(ident)
    writer.u32(int(m.get("clan", 0))).u32(int(m.get("player_of_the_week", 0)))


def _names(writer, m):
    clans = m.get("clans", [])
    writer.u32(int(m.get("count", len(clans))))
    for ident, name in clans:
        writer.u32(int(ident)).wstring(name)


def _results(writer, m):
    clans = m.get("clans", [])
    writer.u32(int(m.get("count", len(clans))))
    for name, tag, ident in clans:
        writer.wstring(name).wstring(tag).u32(int(ident))


def _instant_message(writer, m):
    writer.u32(int(m.get("message_id", 0)))
    write_profile(writer, m.get("sender", {}))
    writer.u32(int(m.get("recipient", 0))).wstring(m.get("text", "")).u32(int(m.get("time", 0)))


ENCODERS = {
    44: lambda w, m: w.u8(int(m["status"])).u32(int(m.get("clan", 0))),
    48: _full,
    50: lambda w, m: w.wstring(m.get("name", "")).wstring(m.get("tag", "")).u32(int(m.get("clan", 0))),
    62: _names,
    87: _results,
    88: lambda w, m: None,
}


def register(service, decoders, encoders, hook=None, handlers=None):
    """A module's decoders, encoders, message hook and control requests."""
    wire.DECODERS.update(decoders)
    messaging.ENCODERS.update(encoders)
    if hook is not None:
        service.message_hooks.append(hook)
    service.handlers.update(handlers or {})


def take_script(script, request):
    """The keys of script that request gives, replaced."""
    for key in script:
        if key in request:
            script[key] = request[key]
    return {}


def body(number, fields, encoder=None):
    writer = wire.Writer().u16(number)
    (encoder or ENCODERS[number])(writer, fields)
    return writer.bytes()


class Clans:
    def __init__(self, service):
        self.service = service
        self.players = {}      # id -> {"name", "id", "clan", "clan_rank", "client"}
        self.client_of = {}    # client ident -> player id
        self.clans = {}        # id -> {"name", "tag", "motto", "motd", "homepage", "members" {id: rank}, "potw"}
        self.next_clan = 100
        self.next_message = 5000
        self.invitations = {}  # message id -> (clan id, invited id)
        self.create_status = []
        self.search_chunk = 30

    # -- players ------------------------------------------------------------
    def player_of(self, client):
        return self.players.get(self.client_of.get(client.ident))

    def sender(self, client, message):
        """The player who sent a message that decoded whole; else None."""
        if "error" in message or "rest" in message:
            return None
        return self.player_of(client)

    def record(self, ident):
        player = self.players.get(ident, {"id": ident, "name": ""})
        return dict(player, status=1 if player.get("client") else 0)

    def push(self, ident, bodies, what):
        """Bodies to player ident when connected."""
        player = self.players.get(ident)
        client = self.service.clients.get(player.get("client", 0)) if player else None
        if client is None or client.closed.is_set():
            return False
        self.service.log("service sent profile %d %s" % (ident, what))
        client.writer.write(b"".join(wire.packets_of(bodies)))
        return True

    def tell_clan(self, clan_id, ident, number=79):
        """The record of player ident to the player and the clan's members."""
        record = body(number, self.record(ident), write_profile)
        told = {ident} | set(self.clans.get(clan_id, {}).get("members", {}))
        for member in sorted(told):
            self.push(member, [record], "%d of %d" % (number, ident))

    def instant_message(self, recipient, sender, text):
        self.next_message += 1
        fields = {"message_id": self.next_message, "sender": self.record(sender), "recipient": recipient,
                  "text": text, "time": int(time.time())}
        self.push(recipient, [body(34, fields, _instant_message)], "34 %d" % self.next_message)
        return self.next_message

    # -- clans --------------------------------------------------------------
    def set_member(self, clan_id, ident, rank):
        player = self.players.setdefault(ident, {"id": ident, "name": "Player%d" % ident})
        old = player.get("clan", 0)
        if old and old in self.clans:
            self.clans[old]["members"].pop(ident, None)
        if rank and clan_id in self.clans:
            self.clans[clan_id]["members"][ident] = rank
            player["clan"], player["clan_rank"] = clan_id, rank
        else:
            player["clan"], player["clan_rank"] = 0, 0

    def may_set_rank(self, clan_id, me, rank, target, new_rank):
        """Whether player me of rank may give target new_rank: anyone may
        leave; the leader sets any rank of another member; an officer only
        removes a grunt."""
        if target == me:
            return new_rank == 0 and rank != 0
        target_rank = self.clans.get(clan_id, {}).get("members", {}).get(target, 0)
        if not target_rank or new_rank > 4:
            return False
        if rank == 1:
            return True
        return rank == 2 and target_rank == 3 and new_rank == 0

    def full_info(self, clan_id):
        clan = self.clans[clan_id]
        return {"name": clan["name"], "tag": clan["tag"], "motto": clan["motto"], "motd": clan["motd"],
                "homepage": clan["homepage"], "members": sorted(clan["members"]), "clan": clan_id,
                "player_of_the_week": clan["potw"]}

    def create(self, client, player, m):
        name, tag = m["name"].strip(), m["tag"].strip()
        status = self.create_status.pop(0) if self.create_status else 1
        if status == 1 and (not name or len(name) > 31 or len(tag) > 10):
            status = 4
        if status == 1 and any(c["tag"] == tag for c in self.clans.values()):
            status = 5
        if status == 1 and player.get("clan"):
            status = 6
        clan_id = 0
        if status == 1:
            clan_id = self.next_clan
            self.next_clan += 1
            self.clans[clan_id] = {"name": name, "tag": tag, "motto": "", "motd": "", "homepage": "",
                                   "members": {}, "potw": 0, "pattern": m["pattern"]}
            self.set_member(clan_id, player["id"], 1)
        self.service.log("service created clan %d status %d" % (clan_id, status))
        self.push(player["id"], [body(44, {"status": status, "clan": clan_id})], "44 status=%d" % status)
        if clan_id:
            self.tell_clan(clan_id, player["id"])

    def on_message(self, client, message):
        number = message["number"]
        player = self.sender(client, message)
        if player is None:
            return
        me = player["id"]
        clan_id = player.get("clan", 0)
        rank = self.clans.get(clan_id, {}).get("members", {}).get(me, 0)
        if number == 43:
            self.create(client, player, message)
        elif number in (45, 61) and rank != 1:
            # Only the leader edits the clan's page and writes to every member.
            self.service.log("service refused %d of profile %d: not the clan's leader" % (number, me))
        elif number == 45:
            clan = self.clans[clan_id]
            clan.update(motto=message["motto"], motd=message["motd"], homepage=message["homepage"],
                        potw=message["player_of_the_week"])
        elif number == 46:
            target, new_rank = message["profile"], message["rank"]
            if not self.may_set_rank(clan_id, me, rank, target, new_rank):
                self.service.log("service refused rank %d for %d from %d (rank %d)" % (new_rank, target, me, rank))
                return
            if new_rank == 1 and target != me:
                # One leader: the old one steps down to officer.
                self.set_member(clan_id, me, 2)
                self.tell_clan(clan_id, me, 25)
            self.set_member(clan_id, target, new_rank)
            self.tell_clan(clan_id, target, 25)
        elif number == 47 and message["clan"] in self.clans:
            self.push(me, [body(48, self.full_info(message["clan"]))], "48 clan=%d" % message["clan"])
        elif number == 49 and message["clan"] in self.clans:
            clan = self.clans[message["clan"]]
            self.push(me, [body(50, {"name": clan["name"], "tag": clan["tag"], "clan": message["clan"]})],
                      "50 clan=%d" % message["clan"])
        elif number == 51 and rank in (1, 2):
            invited = message["profile"]
            text = "|clan|%d|%s|%s|" % (clan_id, player["name"], self.clans[clan_id]["name"])
            ident = self.instant_message(invited, me, text)
            self.invitations[ident] = (clan_id, invited)
            self.service.log("service invited %d into clan %d as message %d" % (invited, clan_id, ident))
        elif number == 52:
            key = next((k for k, (c, i) in self.invitations.items() if c == message["clan"] and i == me), None)
            if key is None:
                return
            del self.invitations[key]
            if message["accept"] == 1 and message["clan"] in self.clans and not player.get("clan"):
                self.set_member(message["clan"], me, 4)
                self.tell_clan(message["clan"], me)
        elif number == 61:
            # A player's text never forms a control text of the service.
            text = "|clms|" + message["text"].replace("|", "I")
            for member in sorted(self.clans[clan_id]["members"]):
                if member != me:
                    self.instant_message(member, me, text)
        elif number == 86:
            wanted = message["text"].lower()
            found = [[c["name"], c["tag"], i] for i, c in sorted(self.clans.items()) if wanted in c["name"].lower()]
            found = found[:message["limit"]]
            bodies = [body(87, {"clans": found[at:at + self.search_chunk]})
                      for at in range(0, len(found), self.search_chunk)]
            self.push(me, bodies + [body(88, {})], "87 x%d, 88" % len(bodies))

    # -- control ------------------------------------------------------------
    async def op_login(self, request):
        client = self.service.client(request)
        ident = int(request["id"])
        player = self.players.setdefault(ident, {"id": ident})
        player.update(name=request.get("name", "Player%d" % ident), client=client.ident)
        self.client_of[client.ident] = ident
        clan = int(request.get("clan", player.get("clan", 0)))
        if clan:
            self.set_member(clan, ident, int(request.get("clan_rank", 3)))
        else:
            player.setdefault("clan", 0)
            player.setdefault("clan_rank", 0)
        self.service.log("client %d is player %d" % (client.ident, ident))
        return {}

    async def op_clan(self, request):
        ident = int(request["id"])
        self.clans[ident] = {"name": request.get("name", "Clan%d" % ident), "tag": request.get("tag", ""),
                             "motto": request.get("motto", ""), "motd": request.get("motd", ""),
                             "homepage": request.get("homepage", ""), "members": {},
                             "potw": int(request.get("player_of_the_week", 0)), "pattern": ""}
        for member in request.get("members", []):
            self.set_member(ident, int(member), 3)
        if "leader" in request:
            self.set_member(ident, int(request["leader"]), 1)
        self.next_clan = max(self.next_clan, ident + 1)
        return {}

    async def op_create_status(self, request):
        self.create_status.append(int(request["status"]))
        return {}

    async def op_search_chunk(self, request):
        self.search_chunk = max(1, int(request["size"]))
        return {}

    async def op_state(self, request):
        clan = self.clans[int(request["clan"])]
        members = sorted(clan["members"])
        return {"name": clan["name"], "tag": clan["tag"], "members": " ".join(str(m) for m in members),
                "ranks": " ".join(str(clan["members"][m]) for m in members), "motto": clan["motto"],
                "motd": clan["motd"], "homepage": clan["homepage"], "player_of_the_week": clan["potw"]}

    async def op_player(self, request):
        player = self.players[int(request["id"])]
        return {"clan": player.get("clan", 0), "clan_rank": player.get("clan_rank", 0)}

    async def op_invitations(self, request):
        items = sorted(self.invitations.items())
        return {"ids": " ".join(str(k) for k, _ in items), "invited": " ".join(str(i) for _, (_, i) in items),
                "clans": " ".join(str(c) for _, (c, _) in items)}


def install(service):
    clans = Clans(service)
    service.clans = clans
    names = ("login", "clan", "create_status", "search_chunk", "state", "player", "invitations")
    register(service, OUT_DECODERS, ENCODERS, clans.on_message,
             dict(("clans_" + name, getattr(clans, "op_" + name)) for name in names))
