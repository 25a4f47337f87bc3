#!/usr/bin/python3
"""Loopback test service of the online client.

One process, Python 3 standard library and asyncio. It listens for the
client's master connections on the loopback addresses given on the command
line and is scripted by a test over a JSON-lines control socket.

    onlinesvc.py --listen 127.0.0.1:0 [--listen 127.0.0.2:0 ...] [--lifetime 120]
                 [--same-port-as-first] [--record DIR]

Once listening it prints one JSON line on stdout:

    {"control": <port>, "listen": [[<host>, <port>], ...]}

and stops by itself when its standard input ends (the test that started it
is gone), when the control connection that was opened closes, on "quit", or
after --lifetime seconds.

With --record, every byte the service sends a connection is also written,
in order, to DIR/session-<client id>.bin: the stream that client's master
connection received (the seeds of its fuzz target, tools/onlinesvc/make_seeds.py).

Control requests, one JSON object a line; each gets one JSON line back with
"ok" (true or false, then "error"). Values a C++ test reads are flat: numbers,
strings, lists as space-separated text.

    {"op": "wait_client", "timeout": s}       -> "client": id of the next
                                                 connection not yet waited for
    {"op": "send", "client": id, "hex": h}    bytes as they are; answered
                                                 once the client's system has
                                                 taken them all
    {"op": "packet", "messages": [[n, hex], ...], "compress": bool,
     "typecheck": bool}                       -> "hex": one packet of them
    {"op": "received", "client": id, "count": n, "timeout": s}
                                              -> the first n packets of the
                                                 client ("hex": payloads,
                                                 "numbers": message numbers
                                                 as far as they are known,
                                                 "messages": decoded)
    {"op": "message", "client": id, "index": i, "timeout": s}
                                              -> the fields of the client's
                                                 message i (from 0), a token's
                                                 as "token_words", ...; "total"
    {"op": "count", "client": id}             -> "messages": how many so far
    {"op": "close", "client": id}
    {"op": "closed", "client": id, "timeout": s} -> waits for the client to close
    {"op": "role", "client": id}              -> "role": account, hosting,
                                                 negotiation or unknown
    {"op": "journal"}                         -> "lines": every event in order
    {"op": "quit"}

Services add their own requests and decoders (see account.py).
"""

import argparse
import asyncio
import fcntl
import json
import os
import struct
import sys
import termios
import zlib

import wire

# The role of a connection, by its first message number.
def role_of(number):
    if 1 <= number <= 20:
        return "account"
    if number == 213:
        return "hosting"
    if number == 256:
        return "negotiation"
    return "unknown"


class RecordingWriter:
    """A connection's writer that also appends what it writes to a file."""

    def __init__(self, writer, path):
        self._writer = writer
        self._record = open(path, "wb", buffering=0)

    def write(self, data):
        self._record.write(data)
        self._writer.write(data)

    def close(self):
        self._record.close()
        self._writer.close()

    def __getattr__(self, name):
        return getattr(self._writer, name)


class Client:
    def __init__(self, ident, reader, writer, service):
        self.ident = ident
        self.reader = reader
        if getattr(service.args, "record", None):
            writer = RecordingWriter(writer, os.path.join(service.args.record, "session-%d.bin" % ident))
        self.writer = writer
        self.service = service
        self.buffer = b""
        self.packets = []      # (payload bytes, [decoded message dicts])
        self.role = None
        self.closed = asyncio.Event()
        self.arrived = asyncio.Event()
        # Set once the connection is relayed (natneg.py): fn(bytes) takes
        # every later byte as it is.
        self.forward = None

    async def run(self):
        try:
            while True:
                data = await self.reader.read(65536)
                if not data:
                    break
                self.buffer += data
                while True:
                    if self.forward is not None:
                        if self.buffer:
                            self.forward(self.buffer)
                            self.buffer = b""
                        break
                    packet, self.buffer = wire.split_packet(self.buffer)
                    if packet is None:
                        break
                    self.service.on_packet(self, packet)
                    self.arrived.set()
        except (ConnectionError, wire.WireError) as error:
            self.service.log("client %d: %s" % (self.ident, error))
        self.service.log("client %d closed" % self.ident)
        self.closed.set()
        for hook in self.service.close_hooks:
            hook(self)
        self.arrived.set()
        try:
            self.writer.close()
        except Exception:
            pass

    async def send(self, data):
        self.writer.write(data)
        await self.writer.drain()
        sock = self.writer.get_extra_info("socket")
        # Wait (bounded) until the client's system has acknowledged every
        # byte, so the client's next receive finds them.
        for _ in range(2000):
            if sock.fileno() < 0:
                return False  # the client closed meanwhile
            pending = fcntl.ioctl(sock.fileno(), termios.TIOCOUTQ, b"\0\0\0\0")
            if struct.unpack("i", pending)[0] == 0:
                return True
            await asyncio.sleep(0.001)
        return False


class Service:
    def __init__(self, args):
        self.args = args
        self.clients = {}
        self.next_client = 1
        self.waited = 0
        self.new_client = asyncio.Condition()
        self.journal = []
        self.stop = asyncio.Event()
        self.handlers = {}     # control op -> coroutine(request) -> dict
        self.message_hooks = []  # fn(client, number, message dict) -> None
        self.close_hooks = []    # fn(client) -> None, once it closed
        self.control_seen = False
        self.tasks = set()
        for name in ("wait_client", "send", "packet", "received", "message", "count", "close", "closed", "role", "journal", "quit"):
            self.handlers[name] = getattr(self, "op_" + name)

    def log(self, text):
        self.journal.append(text)

    def spawn(self, coroutine):
        task = asyncio.ensure_future(coroutine)
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)

    def on_packet(self, client, packet):
        payload = wire.packet_payload(packet)
        messages = wire.decode_messages(payload)
        client.packets.append((payload, messages))
        for message in messages:
            number = message["number"]
            if client.role is None:
                client.role = role_of(number)
                self.log("client %d is %s" % (client.ident, client.role))
            self.log("client %d sent %s" % (client.ident, wire.describe(message)))
            for hook in self.message_hooks:
                hook(client, message)

    async def on_connection(self, reader, writer):
        client = Client(self.next_client, reader, writer, self)
        self.next_client += 1
        self.clients[client.ident] = client
        self.log("client %d connected" % client.ident)
        async with self.new_client:
            self.new_client.notify_all()
        await client.run()

    def client(self, request):
        client = self.clients.get(int(request.get("client", 0)))
        if client is None:
            raise KeyError("no client %s" % request.get("client"))
        return client

    async def op_wait_client(self, request):
        timeout = float(request.get("timeout", 5))
        async with self.new_client:
            await asyncio.wait_for(self.new_client.wait_for(lambda: self.waited + 1 in self.clients), timeout)
        self.waited += 1
        return {"client": self.waited}

    async def op_send(self, request):
        client = self.client(request)
        return {"taken": await client.send(bytes.fromhex(request["hex"]))}

    async def op_packet(self, request):
        body = b"".join(struct.pack("<H", int(n)) + bytes.fromhex(h) for n, h in request["messages"])
        return {"hex": wire.make_packet(body, bool(request.get("compress")), bool(request.get("typecheck"))).hex()}

    async def op_received(self, request):
        client = self.client(request)
        count = int(request.get("count", 1))
        timeout = float(request.get("timeout", 5))

        async def enough():
            while len(client.packets) < count and not client.closed.is_set():
                client.arrived.clear()
                await client.arrived.wait()
        await asyncio.wait_for(enough(), timeout)
        packets = client.packets[:count]
        messages = [m for _, ms in packets for m in ms]
        return {"count": len(packets),
                "hex": " ".join(p.hex() for p, _ in packets),
                "numbers": " ".join(str(m["number"]) for m in messages),
                "messages": messages}

    async def op_message(self, request):
        client = self.client(request)
        index = int(request.get("index", 0))

        def messages():
            return [m for _, ms in client.packets for m in ms]

        async def enough():
            while len(messages()) <= index and not client.closed.is_set():
                client.arrived.clear()
                await client.arrived.wait()
        await asyncio.wait_for(enough(), float(request.get("timeout", 5)))
        found = messages()
        if index >= len(found):
            raise KeyError("client %d sent %d messages" % (client.ident, len(found)))
        answer = dict(found[index])
        token = answer.pop("token", None)
        if token:
            answer.update(("token_" + k, v) for k, v in token.items())
        answer["total"] = len(found)
        return answer

    async def op_count(self, request):
        client = self.client(request)
        return {"messages": sum(len(ms) for _, ms in client.packets)}

    async def op_close(self, request):
        client = self.client(request)
        client.writer.close()
        await client.closed.wait()
        return {}

    async def op_closed(self, request):
        client = self.client(request)
        await asyncio.wait_for(client.closed.wait(), float(request.get("timeout", 5)))
        return {}

    async def op_role(self, request):
        return {"role": self.client(request).role or "none"}

    async def op_journal(self, request):
        return {"lines": self.journal}

    async def op_quit(self, request):
        self.stop.set()
        return {}

    async def on_control(self, reader, writer):
        self.control_seen = True
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                try:
                    request = json.loads(line)
                    handler = self.handlers[request["op"]]
                    answer = await handler(request)
                    answer["ok"] = True
                except asyncio.TimeoutError:
                    answer = {"ok": False, "error": "timeout"}
                except Exception as error:  # a bad request answers, never stops the service
                    answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
                writer.write((json.dumps(answer) + "\n").encode())
                await writer.drain()
        except ConnectionError:
            pass
        self.stop.set()


def parse_address(text):
    host, _, port = text.rpartition(":")
    return host, int(port)


async def watch_stdin(stop):
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.buffer.read)
    stop.set()


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", action="append", default=[], help="host:port of an account host (port 0: any)")
    parser.add_argument("--same-port-as-first", action="store_true",
                        help="every later --listen takes the first one's port")
    parser.add_argument("--lifetime", type=float, default=120.0)
    parser.add_argument("--key", action="append", default=[], help="id:text of an account key (default: the client's)")
    parser.add_argument("--host-key", default="tvn-host", help="the key text of hosted servers (hosting.py)")
    parser.add_argument("--challenge-constant", default="0x2C1B3C6D",
                        help="the constant of hosted servers' challenge answer (hosting.py)")
    parser.add_argument("--record", help="a folder: what each connection is sent goes to session-<client>.bin there")
    args = parser.parse_args()
    if args.record:
        os.makedirs(args.record, exist_ok=True)
    service = Service(args)
    import account
    import messaging
    import social
    import chat
    import web
    import clans
    import groups
    import guestbooks
    import extras
    import tournaments
    import pictures
    import tracker
    import ladders
    import downloads
    import stats
    import hosting
    import natneg
    import hostile
    keys = dict((int(k, 0), t) for k, _, t in (text.partition(":") for text in args.key)) or None
    account.install(service, keys)
    messaging.install(service)
    social.install(service)
    chat.install(service)
    web.install(service)
    clans.install(service)
    groups.install(service)
    guestbooks.install(service)
    extras.install(service)
    tournaments.install(service)
    pictures.install(service)
    tracker.install(service)
    ladders.install(service)
    downloads.install(service)
    stats.install(service)
    hosting.install(service)
    natneg.install(service)
    hostile.install(service)

    servers = []
    listening = []
    first_port = None
    for text in args.listen or ["127.0.0.1:0"]:
        host, port = parse_address(text)
        if args.same_port_as_first and first_port is not None:
            port = first_port
        server = await asyncio.start_server(service.on_connection, host, port, reuse_address=True)
        port = server.sockets[0].getsockname()[1]
        first_port = first_port or port
        servers.append(server)
        listening.append([host, port])
    control = await asyncio.start_server(service.on_control, "127.0.0.1", 0)
    print(json.dumps({"control": control.sockets[0].getsockname()[1], "listen": listening}), flush=True)

    asyncio.ensure_future(watch_stdin(service.stop))
    try:
        await asyncio.wait_for(service.stop.wait(), args.lifetime)
    except asyncio.TimeoutError:
        pass
    for server in servers + [control]:
        server.close()
    for client in list(service.clients.values()):
        client.writer.close()
    os._exit(0)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    asyncio.run(main())
