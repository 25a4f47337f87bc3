"""The statistics host: usage events over TCP and the keep-alive datagram over
UDP, both on one loopback port of its own, in Keelhost sections (big-endian:
a 16-bit size, a flags byte, a 16-bit delimiter, then the values; sections
are unchecked, so values carry no tags).

    {"op": "stats_start", "host": "127.0.0.1", "answer": true | false | null}
                                  -> "port": TCP and UDP listen there; every
                                     connection is answered at once with
                                     section 1 (Bool "answer"), none for null
    {"op": "stats_events", "count": n, "timeout": s}
                                  -> the first n events of every connection,
                                     in order: "events" (decoded, each with
                                     its "connection", numbered from 1 in
                                     the order they came) and for each
                                     field "<field>s", the values space-separated
                                     ("types", "missions", ...; "-" where none)
    {"op": "stats_datagrams", "count": n, "timeout": s}
                                  -> the first n datagrams' sections, decoded
                                     ("datagrams") and flat ("types",
                                     "versions", "identitys", "extras")
    {"op": "stats_state", "closed": n, "timeout": s}
                                  -> once n connections have closed (0: at
                                     once): "connections", "closed",
                                     "events", "datagrams" so far

Events (after the delimiter, the type):
    0                  nothing
    2, 4, 5            machine (UInt64), install_a, install_b (UInt), install_byte
    3                  machine, install_a, install_b, mission (UChar), install_byte
    6                  the identification, then statistic, value, flag, fourth
    14 (UDP)           version, identity (UInt), extra (String)
"""

import asyncio
import struct


def split_sections(data):
    """(delimiter, values) of each whole section, and the bytes left."""
    found = []
    while len(data) >= 5:
        size, flags = struct.unpack(">HB", data[:3])
        if size < 2:
            raise ValueError("section size %d" % size)
        header = 4 if flags & 1 else 3
        if len(data) < header + size:
            break
        body = data[header:header + size]
        found.append((struct.unpack(">H", body[:2])[0], body[2:]))
        data = data[header + size:]
    return found, data


def section(delimiter, values=b""):
    body = struct.pack(">H", delimiter) + values
    return struct.pack(">HB", len(body), 0) + body


def _identification(values, fields, mission=False):
    machine, a, b = struct.unpack(">QII", values[:16])
    fields.update(machine=machine, install_a=a, install_b=b)
    at = 16
    if mission:
        fields["mission"] = values[at]
        at += 1
    fields["install_byte"] = values[at]
    return at + 1


def decode(delimiter, values):
    fields = {"type": delimiter, "size": len(values)}
    try:
        if delimiter in (2, 4, 5):
            _identification(values, fields)
        elif delimiter == 3:
            _identification(values, fields, mission=True)
        elif delimiter == 6:
            at = _identification(values, fields)
            fields.update(zip(("statistic", "value", "flag", "fourth"), struct.unpack(">IIII", values[at:at + 16])))
        elif delimiter == 14:
            version, identity, length = struct.unpack(">IIH", values[:10])
            fields.update(version=version, identity=identity, extra=values[10:10 + length].decode("latin-1"))
    except (struct.error, IndexError):
        fields["malformed"] = True
    return fields


def flat(events, keys):
    """For each key "<key>s": the events' values space-separated ("-" where missing)."""
    return dict((key + "s", " ".join(str(e.get(key, "-")) for e in events)) for key in keys)


class Stats:
    def __init__(self, service):
        self.service = service
        self.server = None
        self.udp = None
        self.answer = True
        self.connections = 0
        self.closed = 0
        self.events = []
        self.datagrams = []
        self.changed = asyncio.Event()

    def note(self, text):
        self.service.log("stats " + text)
        self.changed.set()

    async def on_connection(self, reader, writer):
        self.connections += 1
        connection = self.connections
        self.note("connection")
        if self.answer is not None:
            writer.write(section(1, b"\x01" if self.answer else b"\x00"))
        pending = b""
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                sections, pending = split_sections(pending + data)
                for delimiter, values in sections:
                    self.events.append(dict(decode(delimiter, values), connection=connection))
                    self.note("event %d" % delimiter)
        except (ConnectionError, ValueError) as error:
            self.note("connection error %s" % error)
        self.closed += 1
        self.note("closed")
        writer.close()

    def on_datagram(self, data):
        try:
            sections, _ = split_sections(data)
        except ValueError:
            sections = []
        self.datagrams.append([decode(d, v) for d, v in sections])
        self.note("datagram")

    async def until(self, condition, timeout):
        async def wait():
            while not condition():
                self.changed.clear()
                await self.changed.wait()
        await asyncio.wait_for(wait(), timeout)

    async def op_start(self, request):
        self.answer = request.get("answer", True)
        if self.server is None:
            host = request.get("host", "127.0.0.1")
            loop = asyncio.get_running_loop()
            self.server = await asyncio.start_server(self.on_connection, host, 0)
            port = self.server.sockets[0].getsockname()[1]
            stats = self

            class Datagrams(asyncio.DatagramProtocol):
                def datagram_received(self, data, address):
                    stats.on_datagram(data)

            self.udp, _ = await loop.create_datagram_endpoint(Datagrams, local_addr=(host, port))
        return {"port": self.server.sockets[0].getsockname()[1]}

    async def op_events(self, request):
        count = int(request.get("count", 1))
        await self.until(lambda: len(self.events) >= count, float(request.get("timeout", 5)))
        events = self.events[:count]
        return dict(flat(events, ("type", "machine", "install_a", "install_b", "install_byte", "mission",
                                  "statistic", "value", "flag", "fourth")), events=events)

    async def op_datagrams(self, request):
        count = int(request.get("count", 1))
        await self.until(lambda: len(self.datagrams) >= count, float(request.get("timeout", 5)))
        datagrams = self.datagrams[:count]
        return dict(flat([s for d in datagrams for s in d], ("type", "version", "identity", "extra")),
                    datagrams=datagrams)

    async def op_state(self, request):
        closed = int(request.get("closed", 0))
        await self.until(lambda: self.closed >= closed, float(request.get("timeout", 5)))
        return {"connections": self.connections, "closed": self.closed, "events": len(self.events),
                "datagrams": len(self.datagrams)}


def install(service):
    stats = Stats(service)
    service.handlers["stats_start"] = stats.op_start
    service.handlers["stats_events"] = stats.op_events
    service.handlers["stats_datagrams"] = stats.op_datagrams
    service.handlers["stats_state"] = stats.op_state
