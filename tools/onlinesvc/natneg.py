"""NAT negotiation of the test service: the requests relayed between two
players through their master connections (109 to 110, 111 to 112) and the
negotiation server on the account port (256 answered by 257 with the
endpoint the connection comes from; 258 from both peers of one session
cookie answered by 259, after which the two connections are joined and
every byte is forwarded as it is).

Players are the social module's ("social_login"). A request for a player
who is not connected is answered 112 with status 2.

    {"op": "natneg_mode", "unreachable": bool, "relay": bool, "answer": bool}
        unreachable: the endpoints in 110 and 112 are replaced by one that
        nobody listens on (a bound socket that refuses connections);
        relay false: every 258 is answered 259 with result 2;
        answer false: 256 and 258 get no answer (the test sends its own)
    {"op": "natneg_state"} -> "requests" (109 seen), "responses" (111 seen),
        "registrations" (256), "relays" (pairs joined), "refused" (259
        with result 2), "forwarded" (bytes), "cookies" (space-separated)
    {"op": "natneg_relayed"} -> per relayed connection ("relayed": a list,
        in the order joined, each a dict by the sender's profile as its 258
        gave it) what the peer
        sent through the service, read as the messages of a negotiated
        connection: "hellos" (260), "keepalives" (261), "answers" (262),
        "blocks" (263), "largest" (the largest 263 block), "splits" (each
        run of 4000-byte blocks with the block that ended it, "4000+4000+2000"),
        "bad" (what could not be read, the forwarding goes on regardless)
"""

import random
import socket
import struct

import account
import wire


def _endpoint(reader):
    return {"address": reader.u32(), "port": reader.u16()}


def _connect_request(reader):
    fields = {"request": reader.u32(), "peer": reader.u32()}
    fields["private"] = _endpoint(reader)
    fields["public"] = _endpoint(reader)
    fields["relay"] = reader.u8()
    fields["zero"] = reader.u32()
    return fields


def _connect_response(reader):
    fields = {"request": reader.u32(), "peer": reader.u32(), "status": reader.u8()}
    if fields["status"] == 1:
        fields["cookie"] = reader.u32()
        fields["private"] = _endpoint(reader)
        fields["public"] = _endpoint(reader)
        fields["relay"] = reader.u8()
    fields["zero"] = reader.u32()
    return fields


def _register(reader):
    fields = {"request": reader.u32()}
    fields["token"] = account.read_token(reader)
    fields["zero"] = reader.u32()
    return fields


def _relay(reader):
    return {"request": reader.u32(), "cookie": reader.u32(), "own": reader.u32(), "peer": reader.u32(),
            "zero": reader.u32()}


OUT_DECODERS = {109: _connect_request, 111: _connect_response, 256: _register, 258: _relay}


def wire_endpoint(host, port):
    """An endpoint as the client holds it: the bytes of a socket address."""
    address = struct.unpack("<I", socket.inet_aton(host))[0]
    return {"address": address, "port": struct.unpack("<H", struct.pack(">H", port))[0]}


def _write_endpoint(writer, endpoint):
    writer.u32(endpoint["address"]).u16(endpoint["port"])


class RelayedStream:
    """One peer's bytes through a relayed connection, read as the messages
    of a negotiated connection: 260 (u32 cookie, u32 0), 261 and 262 (u32
    42), 263 (raw block, u32 0), one or more to a packet, type tags off."""

    SIZES = {260: 8, 261: 4, 262: 4}

    def __init__(self):
        self.buffer = b""
        self.counts = {260: 0, 261: 0, 262: 0}
        self.blocks = 0
        self.largest = 0
        self.run = []
        self.splits = []
        self.bad = []

    def feed(self, data):
        self.buffer += data
        while True:
            packet, self.buffer = wire.split_packet(self.buffer)
            if packet is None:
                return
            try:
                self.read(wire.packet_payload(packet), packet[1] & (wire.TYPE_CHECKED_BIT >> 8))
            except wire.WireError as error:
                self.bad.append(str(error))

    def read(self, payload, typed):
        if typed:
            raise wire.WireError("a packet with type tags")
        reader = wire.Reader(payload)
        while reader.left() > 0:
            number = reader.u16()
            if number in self.SIZES:
                reader.take(self.SIZES[number])
                self.counts[number] += 1
            elif number == 263:
                self.block(len(reader.raw()))
                reader.u32()
            else:
                raise wire.WireError("message %d" % number)

    def block(self, size):
        self.blocks += 1
        self.largest = max(self.largest, size)
        self.run.append(size)
        if size != 4000:
            if len(self.run) > 1:
                self.splits.append("+".join(str(s) for s in self.run))
            self.run = []

    def summary(self):
        return {"hellos": self.counts[260], "keepalives": self.counts[261], "answers": self.counts[262],
                "blocks": self.blocks, "largest": self.largest, "splits": self.splits[:32], "bad": self.bad[:8]}


class NatNegotiation:
    def __init__(self, service):
        self.service = service
        self.unreachable = False
        self.relay = True
        self.answer = True
        self.counts = {"requests": 0, "responses": 0, "registrations": 0, "relays": 0, "refused": 0, "forwarded": 0,
                       "unanswered": 0}
        self.cookies = []
        self.waiting = {}   # cookie -> (client, 258 fields) of the first peer
        self.relayed = []   # per joined pair: sender profile -> RelayedStream
        # Bound and never listening: a connect to it is refused.
        self.dead = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.dead.bind(("127.0.0.1", 0))

    def dead_endpoint(self):
        return wire_endpoint(*self.dead.getsockname())

    def social(self):
        return getattr(self.service, "social", None)

    def profile_of(self, client):
        social = self.social()
        return social.profile_of.get(client.ident) if social else None

    def client_of(self, profile):
        social = self.social()
        ident = social.client_of.get(profile) if social else None
        client = self.service.clients.get(ident) if ident is not None else None
        if client is None or client.closed.is_set():
            return None
        return client

    def push(self, client, body, what):
        self.service.log("service sent client %d %s" % (client.ident, what))
        client.writer.write(b"".join(wire.packets_of([body])))

    def refuse(self, client, request, peer):
        body = wire.Writer().u16(112).u32(request).u32(peer).u8(2).u32(0).bytes()
        self.push(client, body, "112 refused")

    def on_message(self, client, message):
        number = message["number"]
        if "error" in message or "rest" in message:
            return
        if number == 109:
            self.on_request(client, message)
        elif number == 111:
            self.on_response(client, message)
        elif number in (256, 258) and not self.answer:
            self.counts["registrations" if number == 256 else "unanswered"] += 1
        elif number == 256 and client.role == "negotiation":
            self.on_register(client, message)
        elif number == 258 and client.role == "negotiation":
            self.on_relay(client, message)

    def endpoints(self, message):
        if self.unreachable:
            dead = self.dead_endpoint()
            return dead, dead
        return message["private"], message["public"]

    def on_request(self, client, message):
        self.counts["requests"] += 1
        asker = self.profile_of(client)
        target = self.client_of(message["peer"])
        if asker is None or target is None:
            self.refuse(client, message["request"], message["peer"])
            return
        cookie = random.randint(1, 0x7FFFFFFF)
        self.cookies.append(cookie)
        private, public = self.endpoints(message)
        writer = wire.Writer().u16(110).u32(message["request"]).u32(asker).u32(cookie)
        _write_endpoint(writer, private)
        _write_endpoint(writer, public)
        writer.u8(message["relay"]).u32(0)
        self.push(target, writer.bytes(), "110")

    def on_response(self, client, message):
        self.counts["responses"] += 1
        answerer = self.profile_of(client)
        asker = self.client_of(message["peer"])
        if answerer is None or asker is None:
            return
        if message["status"] != 1:
            self.refuse(asker, message["request"], answerer)
            return
        private, public = self.endpoints(message)
        writer = wire.Writer().u16(112).u32(message["request"]).u32(answerer).u8(1).u32(message["cookie"])
        _write_endpoint(writer, private)
        _write_endpoint(writer, public)
        writer.u8(message["relay"]).u32(0)
        self.push(asker, writer.bytes(), "112")

    def on_register(self, client, message):
        self.counts["registrations"] += 1
        host, port = client.writer.get_extra_info("peername")[:2]
        writer = wire.Writer().u16(257).u32(message["request"])
        _write_endpoint(writer, wire_endpoint(host, port))
        writer.u32(0)
        self.push(client, writer.bytes(), "257")

    def answer_relay(self, client, request, result):
        self.push(client, wire.Writer().u16(259).u32(request).u32(result).u32(0).bytes(), "259 %d" % result)

    def on_relay(self, client, message):
        if not self.relay:
            self.counts["refused"] += 1
            self.answer_relay(client, message["request"], 2)
            return
        cookie = message["cookie"]
        first = self.waiting.get(cookie)
        if first is None or first[0].closed.is_set():
            self.waiting[cookie] = (client, message)
            return
        other, theirs = first
        if theirs["own"] != message["peer"] or theirs["peer"] != message["own"]:
            self.counts["refused"] += 1
            self.answer_relay(client, message["request"], 2)
            return
        del self.waiting[cookie]
        self.counts["relays"] += 1
        self.answer_relay(other, theirs["request"], 1)
        self.answer_relay(client, message["request"], 1)
        sent = {}
        self.relayed.append(sent)
        self.join(client, other, message["own"], sent)
        self.join(other, client, theirs["own"], sent)

    def join(self, client, other, sender, sent):
        tap = RelayedStream()
        sent[str(sender)] = tap

        def forward(data):
            self.counts["forwarded"] += len(data)
            tap.feed(data)
            if not other.closed.is_set():
                other.writer.write(data)
        client.forward = forward
        client.forward_peer = other

    def on_close(self, client):
        other = getattr(client, "forward_peer", None)
        if other is not None and not other.closed.is_set():
            other.writer.close()

    async def op_mode(self, request):
        if "unreachable" in request:
            self.unreachable = bool(request["unreachable"])
        if "relay" in request:
            self.relay = bool(request["relay"])
        if "answer" in request:
            self.answer = bool(request["answer"])
        return {}

    async def op_relayed(self, request):
        return {"relayed": [{who: tap.summary() for who, tap in sent.items()} for sent in self.relayed]}

    async def op_state(self, request):
        answer = dict(self.counts)
        answer["cookies"] = " ".join(str(c) for c in self.cookies)
        return answer


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    natneg = NatNegotiation(service)
    service.natneg = natneg
    service.message_hooks.append(natneg.on_message)
    service.close_hooks.append(natneg.on_close)
    for name in ("mode", "state", "relayed"):
        service.handlers["natneg_" + name] = getattr(natneg, "op_" + name)
