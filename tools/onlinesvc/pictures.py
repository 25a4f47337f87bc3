"""Player pictures and server banners of the test service: the content
records of profile and clan pictures (messages 107 and 108) and the picture
files on the web host (web.py), with the faults a download meets.

    107 (entries of id, type) -> 108 the records kept of those pictures
                                 (none known: an empty list)
    152 (the same, from a hosted server) -> 153 likewise

    {"op": "pcc_record", "id": i, "type": t, "sequence": s, "address": a}
        keeps the record of picture (i, t); a later one replaces it
    {"op": "picture_put", "path": "/p.dds", "kind": "dds" | "tga",
     "width": w, "height": h, "size": n, "cut": c, "status": s}
        a picture on the web host: a DXT1 DDS or an uncompressed 24-bit TGA
        of w x h (default 8 x 8) and, with "size", padded with zero bytes to n
        bytes; "cut": c announces the whole length but sends only the first
        c bytes before closing; "status": s answers s with no body
    {"op": "pcc_requests"} -> "requests": every (id, type) asked, in order
                              ("id:type", space-separated), and
                              "server_requests": those hosted servers asked

Its message for "messaging_send": 108 "records": [[id, sequence, type,
address], ...], "count" replaces the count written.
"""

import struct

import clans
import wire


def _requests(reader):
    count = reader.u32()
    entries = [(reader.u32(), reader.u8()) for _ in range(count)]
    return {"count": count, "entries": " ".join("%d:%d" % e for e in entries)}


def _records(writer, message):
    records = message.get("records", [])
    writer.u32(message.get("count", len(records)))
    for ident, sequence, kind, address in records:
        writer.u32(ident).u32(sequence).u8(kind).string(address)


def dds(width, height):
    """A DXT1 DDS of one level: the 128-byte header, then 8 bytes a block."""
    blocks = max(1, (width + 3) // 4) * max(1, (height + 3) // 4)
    header = struct.pack("<4s7I44x", b"DDS ", 124, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, height, width, blocks * 8, 0, 1)
    pixel_format = struct.pack("<2I4s5I", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
    caps = struct.pack("<4I4x", 0x1000, 0, 0, 0)
    return header + pixel_format + caps + b"\x1f\x00\x00\xf8\xe4\xe4\xe4\xe4" * blocks


def tga(width, height):
    """An uncompressed 24-bit TGA, stored bottom-up."""
    header = struct.pack("<BBB5xHHHHBB", 0, 0, 2, 0, 0, width, height, 24, 0)
    return header + bytes([0x30, 0x60, 0x90]) * (width * height)


class Pictures:
    def __init__(self, service):
        self.service = service
        self.records = {}   # (id, type) -> (sequence, address)
        self.requests = []
        self.server_requests = []

    def on_message(self, client, message):
        # 107 from a player's messaging connection, 152 from a hosted server's.
        answers = {107: (108, self.requests), 152: (153, self.server_requests)}
        if message["number"] not in answers or "entries" not in message:
            return
        if (message["number"] == 152) != (getattr(client, "role", None) == "hosting"):
            return
        answer, asked_list = answers[message["number"]]
        asked = [tuple(int(v) for v in e.split(":")) for e in message["entries"].split()]
        asked_list.extend(asked)
        found = [[i, self.records[(i, t)][0], t, self.records[(i, t)][1]] for i, t in asked if (i, t) in self.records]
        writer = wire.Writer().u16(answer)
        _records(writer, {"records": found})
        self.service.log("service sent client %d %d of %d records" % (client.ident, answer, len(found)))
        client.writer.write(b"".join(wire.packets_of([writer.bytes()])))

    async def op_record(self, request):
        key = (int(request["id"]), int(request.get("type", 0)))
        self.records[key] = (int(request.get("sequence", 1)), request.get("address", ""))
        return {}

    async def op_put(self, request):
        width, height = int(request.get("width", 8)), int(request.get("height", 8))
        body = (tga if request.get("kind") == "tga" else dds)(width, height)
        if "size" in request:
            body = body[:int(request["size"])].ljust(int(request["size"]), b"\0")
        web = self.service.web
        web.pages[request["path"]] = (int(request.get("status", 200)), body if "status" not in request else b"")
        if "cut" in request:
            web.cuts[request["path"]] = int(request["cut"])
        else:
            web.cuts.pop(request["path"], None)
        return {"bytes": len(body)}

    async def op_requests(self, request):
        return {"requests": " ".join("%d:%d" % r for r in self.requests),
                "server_requests": " ".join("%d:%d" % r for r in self.server_requests)}


def install(service):
    pictures = Pictures(service)
    clans.register(service, {107: _requests, 152: _requests}, {108: _records}, pictures.on_message,
                   {"pcc_record": pictures.op_record, "picture_put": pictures.op_put,
                    "pcc_requests": pictures.op_requests})
