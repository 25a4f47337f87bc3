"""The server registry of the test service (tracker numbers 168-210 on the
master connection) and fake hosting servers that answer pings over UDP.

Servers are registered by the test ("tracker_server"); a search (176)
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

Filter rules of the search: the flags must equal the server's; "slots"
wants that many free places; "population" 1 not full, 2 not empty, 3
both; "map_name" is the name of the server's map in its cycle; "server_name"
a part of the server's name ignoring case; "mod" a mod id other than 0;
"password" the password bit. "players" and "further" are not checked.
"""

import asyncio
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

    def brief_of(self, ident):
        server = self.servers[ident]
        full = server["full"]
        brief = {"name": full.get("name", ""), "address": full.get("address", "127.0.0.1"), "server": ident,
                 "comm_port": full.get("comm_port", 0), "cycle": full.get("cycle", 0), "type": full.get("type", 0)}
        brief.update(server.get("brief", {}))
        return brief

    def full_body(self, ident):
        writer = tr.write_full_info(wire.Writer(), dict(self.servers[ident]["full"], server=ident))
        return _body(173, writer.u32(1 if self.script.get("garble_173") else 0))

    def send(self, client, bodies, what):
        self.service.log("tracker sent client %d %s" % (client.ident, what))
        client.writer.write(b"".join(wire.packets_of(bodies)))

    def on_message(self, client, message):
        number = message["number"]
        if "error" in message or number not in OUT_DECODERS:
            return
        asked = self.requests.setdefault(client.ident, {"searches": 0, "cycles": [], "ids": []})
        if number == 176:
            asked["searches"] += 1
            found = [i for i in sorted(self.servers) if _matches(self.servers[i], self.cycles, message)]
            bodies = [_body(171, wire.Writer().u32(len(found)))]
            bodies += [_body(172, tr.write_brief_info(wire.Writer(), self.brief_of(i))) for i in found]
            if not self.script.get("lose_end"):
                bodies.append(struct.pack("<H", 170))
            self.send(client, bodies, "search: %d servers" % len(found))
        elif number in (177, 178):
            ids = [message["server"]] if number == 177 else [int(i) for i in message["ids"].split()]
            asked["ids"] += ids
            bodies = [self.full_body(i) for i in ids if i in self.servers]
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
    for name in ("server", "remove", "cycle", "script", "requests", "fake_server", "fake_release", "fake_pings"):
        service.handlers["tracker_" + name] = getattr(tracker, "op_" + name)
