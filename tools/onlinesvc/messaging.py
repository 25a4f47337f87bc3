"""The messaging service (message numbers 23-144) of the test service:
profiles, communication options, client metrics and notifications.

What the client sends is decoded (DECODERS, for "received" and the
journal); what the service sends is encoded from JSON by the control
requests below.

    {"op": "messaging_send", "client": id, "messages": [m, ...]}
        one packet of the messages (more when they do not fit 4096 bytes),
        each an object with its "number" and fields:
          25, 79  "name", "id", "clan", "status", "rank", "clan_rank"
          38      "word"
          39      "settings": [4 bytes]
          42      "pings" (signed)
          78, 141 "status" (a byte)
          89      "context", "metrics": [[key, value], ...]; "count"
                  replaces the count written (to send a wrong one)
          106, 113  no fields
          130     "values": [3 numbers]
          other   "hex": the fields' bytes as they are
    {"op": "messaging_answer_profiles", "client": id, "clan": c}
        from now on every profile request (24) of the client is answered
        with one record (25) per id: name "Player<id>", clan c, online
    {"op": "messaging_requests", "client": id}
        -> "counts": the id count of each 24 received so far, "ids": every
           id in the order received (space-separated)
    {"op": "messaging_keep", "communication": w, "im_settings": [4 bytes],
     "pings": n, "kept": [3 numbers]}
        from now on the service keeps each player's settings as a service
        does (the player of a connection is its "social_login" profile, else
        the connection itself): 36 stores his communication-options word,
        which 37 is answered with (38; w until he stored one); 39 is answered
        with the instant-message settings, 41 with the pings per second
        (42); 90 stores his client metrics by context, which 89 is answered
        with (89, none until he stored some); his client's online-ready
        message (106) is answered with the three kept values (130)
"""

import struct

import wire

# Client to service: number -> fields.
def _ids(reader):
    count = reader.u16()
    ids = [reader.u32() for _ in range(count)]
    return {"count": count, "ids": " ".join(str(i) for i in ids)}


def _metrics(reader):
    context = reader.u8()
    count = reader.u32()
    pairs = [(reader.string(), reader.string()) for _ in range(count)]
    return {"context": context, "count": count,
            "keys": " ".join(k for k, _ in pairs), "values": " ".join(v for _, v in pairs), "_pairs": pairs}


def _none(reader):
    return {}


OUT_DECODERS = {
    24: _ids,
    36: lambda r: {"word": r.u32()},
    37: _none,
    39: _none,
    41: _none,
    47: lambda r: {"clan": r.u32(), "zero": r.u32()},
    89: lambda r: {"context": r.u8()},
    90: _metrics,
    106: lambda r: {"first": r.u32(), "second": r.u32()},
    113: lambda r: {"profile": r.u32(), "text": r.wstring(), "kind": r.u8()},
    126: _none,
    138: _none,
    140: lambda r: {"email": r.string()},
}


def _profile(writer, m):
    writer.wstring(m.get("name", ""))
    writer.u32(int(m.get("id", 0))).u32(int(m.get("clan", 0))).u32(int(m.get("status", 0)))
    writer.u8(int(m.get("rank", 0))).u8(int(m.get("clan_rank", 0)))


def _metrics_out(writer, m):
    metrics = m.get("metrics", [])
    writer.u8(int(m.get("context", 0))).u32(int(m.get("count", len(metrics))))
    for key, value in metrics:
        writer.string(key).string(value)


ENCODERS = {
    25: _profile,
    79: _profile,
    38: lambda w, m: w.u32(int(m["word"])),
    39: lambda w, m: [w.u8(int(b)) for b in m["settings"]],
    42: lambda w, m: w.append(struct.pack("<i", int(m["pings"]))),
    78: lambda w, m: w.u8(int(m["status"])),
    89: _metrics_out,
    106: lambda w, m: None,
    113: lambda w, m: None,
    130: lambda w, m: [w.u32(int(v)) for v in m["values"]],
    141: lambda w, m: w.u8(int(m["status"])),
}


def encode(message, encoders=None):
    """A message's number and fields, by encoders (these, when None)."""
    number = int(message["number"])
    writer = wire.Writer().u16(number)
    encoder = (ENCODERS if encoders is None else encoders).get(number)
    if encoder is None:
        writer.append(bytes.fromhex(message.get("hex", "")))
    else:
        encoder(writer, message)
    return writer.bytes()


class Messaging:
    def __init__(self, service):
        self.service = service
        self.answer_clan = {}   # client id -> clan id of the answered records
        self.requests = {}      # client id -> [[ids of one 24], ...]
        self.keep = None        # the defaults of "messaging_keep", once asked
        self.kept = {}          # player -> {"communication", "metrics" {context: {key: value}}}

    def on_message(self, client, message):
        if self.keep is not None and "error" not in message and "rest" not in message:
            self.keep_settings(client, message)
        if message["number"] != 24 or "ids" not in message:
            return
        ids = [int(i) for i in message["ids"].split()]
        self.requests.setdefault(client.ident, []).append(ids)
        if client.ident in self.answer_clan:
            clan = self.answer_clan[client.ident]
            bodies = [encode({"number": 25, "name": "Player%d" % i, "id": i, "clan": clan, "status": 1})
                      for i in ids]
            self.service.log("client %d answered %d profiles" % (client.ident, len(ids)))
            client.writer.write(b"".join(wire.packets_of(bodies)))

    def keep_settings(self, client, message):
        number = message["number"]
        social = getattr(self.service, "social", None)
        who = social.profile_of.get(client.ident) if social else None
        who = who if who is not None else "client %d" % client.ident
        kept = self.kept.setdefault(who, {"communication": None, "metrics": {}})
        answer = None
        if number == 36:
            kept["communication"] = message["word"]
        elif number == 37:
            word = kept["communication"]
            answer = {"number": 38, "word": self.keep["communication"] if word is None else word}
        elif number == 39:
            answer = {"number": 39, "settings": self.keep["im_settings"]}
        elif number == 41:
            answer = {"number": 42, "pings": self.keep["pings"]}
        elif number == 90:
            kept["metrics"].setdefault(message["context"], {}).update(message["_pairs"])
        elif number == 89:
            stored = kept["metrics"].get(message["context"], {})
            answer = {"number": 89, "context": message["context"], "metrics": sorted(stored.items())}
        elif number == 106:
            answer = {"number": 130, "values": self.keep["kept"]}
        if answer is not None:
            self.service.log("service answered client %d %s" % (client.ident, wire.describe(answer)))
            client.writer.write(b"".join(wire.packets_of([encode(answer)])))

    async def op_keep(self, request):
        self.keep = {"communication": int(request.get("communication", 0)),
                     "im_settings": [int(b) for b in request.get("im_settings", [0, 0, 0, 0])],
                     "pings": int(request.get("pings", 0)), "kept": [int(v) for v in request.get("kept", [0, 0, 0])]}
        return {}

    async def op_send(self, request):
        client = self.service.client(request)
        bodies = [encode(m) for m in request["messages"]]
        for m in request["messages"]:
            self.service.log("service sent client %d %s" % (client.ident, wire.describe(m)))
        return {"taken": await client.send(b"".join(wire.packets_of(bodies)))}

    async def op_answer_profiles(self, request):
        client = self.service.client(request)
        self.answer_clan[client.ident] = int(request.get("clan", 0))
        return {}

    async def op_requests(self, request):
        client = self.service.client(request)
        batches = self.requests.get(client.ident, [])
        return {"counts": " ".join(str(len(b)) for b in batches),
                "ids": " ".join(str(i) for b in batches for i in b)}


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    messaging = Messaging(service)
    service.message_hooks.append(messaging.on_message)
    service.handlers["messaging_send"] = messaging.op_send
    service.handlers["messaging_answer_profiles"] = messaging.op_answer_profiles
    service.handlers["messaging_requests"] = messaging.op_requests
    service.handlers["messaging_keep"] = messaging.op_keep
