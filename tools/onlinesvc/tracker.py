"""The server registry of the test service (tracker numbers 168-210 on the
master connection) and fake hosting servers that answer pings over UDP.

Servers are registered by the test ("tracker_server") or are the hosting
connections the service registered (hosting.py, answered 217); a search (176)
answers 171 with the number of matching servers, one 172 per server and
170 at the end; a server by id (177, 178) answers 173; a map cycle asked
for (181) answers 182 with its maps (none for a cycle the service does
not know). Records are those of trackrecords.py.

    {"op": "tracker_server", "server": id, "full": {full information},
     "brief": {brief fields beyond the full one's}}   registered/replaced
    {"op": "tracker_remove", "server": id}
    {"op": "tracker_cycle", "cycle": h, "maps": [[hash, name], ...]}
    {"op": "tracker_script", "lose_end": bool, "garble_173": bool,
     "cycle_count": n (the 182 count written instead of the real one)}
    {"op": "tracker_requests", "client": id} -> "searches" (how many 176),
        "cycles" (hashes of every 181), "ids" (every 177/178 id)
    {"op": "tracker_fake_server", "mode": "normal" | "silent" | "stale" |
     "garbled", "info": {short server info}, "full": {full information},
     "radar": hex, "host": h}                        -> "port": its UDP port
        a hosting server's ping answerer on h (127.0.0.1 when not given):
        168 (sequence) gets 169 with the sequence and the short information ("stale": the
        sequence of the attempt before; "garbled": the information cut
        short; "silent": nothing), 174 gets 175 with the full information
        and the radar bytes
        "hold": true keeps every answer until "tracker_fake_release"
    {"op": "tracker_fake_release", "port": p, "pings": n}
        sends the answers held once n pings in all have reached it (5 s)
    {"op": "tracker_fake_pings", "port": p}
        -> "pings": what reached it, "168:<sequence>" or "174", in order
    {"op": "tracker_hosted", "server": id (optional)}
        -> "servers": the ids of the registered hosting connections; with
           "server", its full information's fields ("players": the ids,
           "names": the players it reported by 235, "client")

A hosting connection is a server of the registry from its 217 until it
closes. Its full information is what it sent: the startup variables (220:
name, game port, communication port, the port of its ping responder, flags,
type, game version and host word, the first host value as its mod id, the
second as its third further word: the host's peer id), the
last heartbeat (222: map, maximum players, players, game time, the first
further word; before any, the startup's map and maximum), 236 its ranked
flag; 235 its players' names (their ids the players until a heartbeat
names them); the address is the one its connection comes from. Its map
cycle (225) is entered under a hash of its map hashes, the cycle of its
records, which the service answers by 225 (the value the host's ping
answers carry).

Filter rules of the search: the flags must equal the server's; "slots"
wants that many free places; "population" 1 not full, 2 not empty, 3
both; "map_name" is the name of the server's map in its cycle; "server_name"
a part of the server's name ignoring case; "mod" a mod id other than 0;
"password" the password bit. "players" and "further" are not checked.
"""

import asyncio
import hashlib
import struct

import trackrecords as tr
import wire

OUT_DECODERS = {
    176: tr.read_filter,
    177: lambda r: {"server": r.u32(), "version": r.u32(), "protocol": r.u32()},
    178: lambda r: (lambda n: {"count": n, "version": r.u32(), "protocol": r.u32(),
                               "ids": " ".join(str(r.u32()) for _ in range(n))})(r.u8()),
    181: lambda r: {"cycle": r.u64()},
}


def _body(number, writer):
    return struct.pack("<H", number) + writer.bytes()


class FakeServer(asyncio.DatagramProtocol):
    def __init__(self, mode, info, full, radar, hold=False):
        self.mode = mode
        self.hold = hold
        self.held = []
        self.info = info
        self.full = full
        self.radar = radar
        self.pings = []
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, address):
        try:
            packet, _ = wire.split_packet(data)
            payload = wire.packet_payload(packet) if packet else b""
        except wire.WireError:
            return
        reader = wire.Reader(payload)
        while reader.left() >= 2:
            number = reader.u16()
            if number == 168 and reader.left() >= 1:
                sequence = reader.u8()
                self.pings.append("168:%d" % sequence)
                self.answer_ping(sequence, address)
            elif number == 174:
                self.pings.append("174")
                self.answer_extended(address)
            else:
                self.pings.append("?%d" % number)
                break

    def send(self, data, address):
        if self.hold:
            self.held.append((data, address))
        else:
            self.transport.sendto(data, address)

    def release(self):
        for data, address in self.held:
            self.transport.sendto(data, address)
        self.held = []

    def answer_ping(self, sequence, address):
        if self.mode == "silent":
            return
        if self.mode == "stale":
            sequence = (sequence - 1) & 0xFF
        info = tr.encode(tr.write_short_server_info, self.info)
        if self.mode == "garbled":
            info = info[:len(info) // 2]
        writer = wire.Writer().u8(sequence).append(info)
        self.send(wire.make_packet(_body(169, writer)), address)

    def answer_extended(self, address):
        if self.mode == "silent":
            return
        radar = bytes.fromhex(self.radar)
        writer = tr.write_full_info(wire.Writer(), self.full).append(struct.pack("<i", len(radar)))
        if radar:
            writer.raw(radar)
        self.send(wire.make_packet(_body(175, writer)), address)


def cycle_hash(maps):
    """The registry's name of a cycle: the first 8 bytes of the SHA-1 of its
    map hashes (u64, little-endian, in order), never 0."""
    digest = hashlib.sha1(b"".join(struct.pack("<Q", int(h) & 0xFFFFFFFFFFFFFFFF) for h, _ in maps)).digest()
    return struct.unpack("<Q", digest[:8])[0] or 1


class Hosted:
    """What one hosting connection told the service about itself."""

    def __init__(self, client):
        peer = client.writer.get_extra_info("peername")
        self.client = client.ident
        self.address = peer[0] if peer else "0.0.0.0"
        self.server = None       # its id, once registered (217)
        self.startup = {}        # 220
        self.heartbeat = None    # the last 222
        self.cycle = 0
        self.ranked = None       # 236, when it came
        self.names = []          # 235: [profile, name]

    def full(self):
        startup, beat = self.startup, self.heartbeat
        if beat is not None:
            players = [[int(i), 0] for i in beat.get("ids", "").split()]
        else:
            players = [[int(p), 0] for p, _ in self.names]
        full = {"version": startup.get("version", 0), "host_word": startup.get("host_word", 0),
                "map": (beat or startup).get("map", 0), "cycle": self.cycle, "name": startup.get("name", ""),
                "game_port": startup.get("game_port", 0),
                "max_players": (beat or startup).get("max_players", 0), "players": players,
                "type": startup.get("type", 0), "address": self.address, "mod": startup.get("value1", 0),
                "comm_port": startup.get("comm_port", 0), "time": beat.get("time", 0.0) if beat else 0.0,
                "server": self.server, "word1": beat.get("word1", 0) if beat else 0,
                "word3": startup.get("value2", 0)}
        for key in ("password", "dedicated", "ranked", "rank_balanced", "domination", "assault", "tug_of_war"):
            full[key] = bool(startup.get(key, 0))
        if self.ranked is not None:
            full["ranked"] = self.ranked
        return full


def _matches(server, cycles, wanted):
    full = server["full"]
    for key in tr.FULL_FLAGS:
        if key in wanted and bool(wanted[key]) != bool(full.get(key, False)):
            return False
    players = len(full.get("players", []))
    maximum = int(full.get("max_players", 0))
    if "password" in wanted and bool(wanted["password"]) != bool(full.get("password", False)):
        return False
    if "mod" in wanted and bool(wanted["mod"]) != (int(full.get("mod", 0)) != 0):
        return False
    if "slots" in wanted and maximum - players < int(wanted["slots"]):
        return False
    population = int(wanted.get("population", 0))
    if population & 1 and players >= maximum:
        return False
    if population & 2 and players == 0:
        return False
    if "server_name" in wanted and wanted["server_name"].lower() not in full.get("name", "").lower():
        return False
    if "map_name" in wanted:
        names = dict(cycles.get(int(full.get("cycle", 0)), []))
        if names.get(int(full.get("map", 0))) != wanted["map_name"]:
            return False
    return True


class Tracker:
    def __init__(self, service):
        self.service = service
        self.servers = {}     # id -> {"full": ..., "brief": ...}
        self.cycles = {}      # hash -> [[map hash, name], ...]
        self.script = {}
        self.requests = {}    # client id -> {"searches", "cycles", "ids"}
        self.fakes = {}       # port -> FakeServer
        self.hosted = {}      # client id -> Hosted, from its first message

    def registry(self):
        """Every server of the registry: the test's and the registered
        hosting connections', by id."""
        servers = dict(self.servers)
        for hosted in self.hosted.values():
            if hosted.server is not None:
                servers[hosted.server] = {"full": hosted.full(), "brief": {}}
        return servers

    def host_registered(self, client, wanted):
        """The id of a hosting connection answered 217: the first one from
        wanted that no other server of the registry has."""
        hosted = self.hosted.setdefault(client.ident, Hosted(client))
        taken = set(self.registry()) - ({hosted.server} if hosted.server is not None else set())
        ident = wanted
        while ident in taken:
            ident += 1
        hosted.server = ident
        self.service.log("tracker lists hosted server %d (client %d, %s)" % (ident, client.ident, hosted.address))
        return ident

    def host_cycle(self, client, maps):
        hosted = self.hosted.setdefault(client.ident, Hosted(client))
        hosted.cycle = cycle_hash(maps)
        self.cycles[hosted.cycle] = [[int(h), n] for h, n in maps]
        return hosted.cycle

    def on_hosting_message(self, client, message):
        if client.role != "hosting" or "error" in message:
            return
        hosted = self.hosted.setdefault(client.ident, Hosted(client))
        number = message["number"]
        if number == 220:
            hosted.startup = message
        elif number == 222:
            hosted.heartbeat = message
        elif number == 235:
            hosted.names = (hosted.names + [[message["profile"], message["name"]]])[-64:]
        elif number == 236:
            hosted.ranked = bool(message["flag"])

    def on_close(self, client):
        hosted = self.hosted.pop(client.ident, None)
        if hosted is not None and hosted.server is not None:
            self.service.log("tracker removed hosted server %d (client %d closed)" % (hosted.server, client.ident))

    def brief_of(self, servers, ident):
        server = servers[ident]
        full = server["full"]
        brief = {"name": full.get("name", ""), "address": full.get("address", "127.0.0.1"), "server": ident,
                 "comm_port": full.get("comm_port", 0), "cycle": full.get("cycle", 0), "type": full.get("type", 0)}
        brief.update(server.get("brief", {}))
        return brief

    def full_body(self, servers, ident):
        writer = tr.write_full_info(wire.Writer(), dict(servers[ident]["full"], server=ident))
        return _body(173, writer.u32(1 if self.script.get("garble_173") else 0))

    def send(self, client, bodies, what):
        self.service.log("tracker sent client %d %s" % (client.ident, what))
        client.writer.write(b"".join(wire.packets_of(bodies)))

    def on_message(self, client, message):
        number = message["number"]
        if "error" in message or number not in OUT_DECODERS:
            return
        asked = self.requests.setdefault(client.ident, {"searches": 0, "cycles": [], "ids": []})
        servers = self.registry()
        if number == 176:
            asked["searches"] += 1
            found = [i for i in sorted(servers) if _matches(servers[i], self.cycles, message)]
            bodies = [_body(171, wire.Writer().u32(len(found)))]
            bodies += [_body(172, tr.write_brief_info(wire.Writer(), self.brief_of(servers, i))) for i in found]
            if not self.script.get("lose_end"):
                bodies.append(struct.pack("<H", 170))
            self.send(client, bodies, "search: %d servers" % len(found))
        elif number in (177, 178):
            ids = [message["server"]] if number == 177 else [int(i) for i in message["ids"].split()]
            asked["ids"] += ids
            bodies = [self.full_body(servers, i) for i in ids if i in servers]
            if bodies:
                self.send(client, bodies, "%d full informations" % len(bodies))
        elif number == 181:
            cycle = message["cycle"]
            asked["cycles"].append(cycle)
            maps = self.cycles.get(cycle, [])
            writer = wire.Writer().u64(cycle).u16(int(self.script.get("cycle_count", len(maps))))
            for hash_, name in maps:
                writer.u64(int(hash_)).wstring(name)
            self.send(client, [_body(182, writer)], "cycle %d: %d maps" % (cycle, len(maps)))

    async def op_server(self, request):
        self.servers[int(request["server"])] = {"full": request.get("full", {}), "brief": request.get("brief", {})}
        return {}

    async def op_remove(self, request):
        self.servers.pop(int(request["server"]), None)
        return {}

    async def op_cycle(self, request):
        self.cycles[int(request["cycle"])] = [[int(h), n] for h, n in request.get("maps", [])]
        return {}

    async def op_script(self, request):
        self.script.update((k, v) for k, v in request.items() if k != "op")
        return {}

    async def op_requests(self, request):
        asked = self.requests.get(int(request.get("client", 0)), {"searches": 0, "cycles": [], "ids": []})
        return {"searches": asked["searches"], "cycles": " ".join(str(c) for c in asked["cycles"]),
                "ids": " ".join(str(i) for i in asked["ids"])}

    async def op_fake_server(self, request):
        loop = asyncio.get_running_loop()
        fake = FakeServer(request.get("mode", "normal"), request.get("info", {}), request.get("full", {}),
                          request.get("radar", ""), bool(request.get("hold", False)))
        host = request.get("host", "127.0.0.1")
        transport, _ = await loop.create_datagram_endpoint(lambda: fake, local_addr=(host, 0))
        port = transport.get_extra_info("sockname")[1]
        self.fakes[port] = fake
        return {"port": port}

    async def op_fake_release(self, request):
        fake = self.fakes.get(int(request["port"]))
        if fake is None:
            raise KeyError("no fake server on %s" % request["port"])
        for _ in range(5000):
            if len(fake.pings) >= int(request.get("pings", 0)):
                break
            await asyncio.sleep(0.001)
        fake.release()
        return {}

    async def op_hosted(self, request):
        answer = {"servers": " ".join(str(h.server) for h in self.hosted.values() if h.server is not None)}
        if "server" in request:
            hosted = next((h for h in self.hosted.values() if h.server == int(request["server"])), None)
            if hosted is None:
                raise KeyError("no hosted server %s" % request["server"])
            full = hosted.full()
            answer.update((k, v) for k, v in full.items() if k != "players")
            answer["players"] = " ".join(str(p) for p, _ in full["players"])
            answer["names"] = " ".join(n for _, n in hosted.names)
            answer["client"] = hosted.client
        return answer

    async def op_fake_pings(self, request):
        fake = self.fakes.get(int(request["port"]))
        if fake is None:
            raise KeyError("no fake server on %s" % request["port"])
        return {"pings": " ".join(fake.pings)}


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    tracker = Tracker(service)
    service.tracker = tracker
    service.message_hooks.append(tracker.on_message)
    service.message_hooks.append(tracker.on_hosting_message)
    service.close_hooks.append(tracker.on_close)
    for name in ("server", "remove", "cycle", "script", "requests", "fake_server", "fake_release", "fake_pings",
                 "hosted"):
        service.handlers["tracker_" + name] = getattr(tracker, "op_" + name)
