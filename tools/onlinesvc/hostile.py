"""The hostile service: on command the test service sends a client one of a
table of messages no honest service sends (counts, lengths, ids and texts
out of range, markup in player texts, invitations into rooms that are not
groups', chat lines from strangers, a banner whose body is not the picture
it is named for or whose address climbs out of its folder, packets that are
cut, unknown or inflate without end), each followed in its own packet by a
harmless profile record, the canary: a client that kept its footing reads
the canary as it reads any record.

    {"op": "hostile_cases"}          -> "cases": the names, space-separated
    {"op": "hostile_send", "client": id, "case": name, "canary": p}
        sends the case, then the canary (profile p, name "Canary<p>",
        unless p is 0); -> "sent": the case's message numbers
The banner cases put their bodies on the service's web host
("/hostile/...", started when it is not yet) before they send the list.

The messages are built by the service's own encoders (messaging.ENCODERS,
filled by every module), with the values each case names, or written here
byte by byte where no honest encoder can say it.
"""

import struct
import zlib

import clans
import messaging
import trackrecords
import wire

# A wide string's count as the packet says it (terminator included), with
# fewer units behind it than it claims.
def _cut_wstring(count, units):
    return struct.pack("<H", count) + ("x" * units).encode("utf-16-le")


def _body(number, fields=None):
    message = {"number": number}
    message.update(fields or {})
    return messaging.encode(message)


def _raw(number, data):
    return struct.pack("<H", number) + data


def _stranger(ident=666, name="Stranger"):
    return {"name": name, "id": ident, "clan": 0, "status": 1}


# An instant message of the stranger's with this text.
def _im(text, ident=9001):
    fields = {"number": 34, "message_id": ident, "sender": _stranger(), "recipient": 7001, "text": text, "time": 1}
    return messaging.encode(fields, {34: clans._instant_message})


# name -> fn(context) -> [message bodies] (one packet) or bytes (a whole
# packet, as it is).
CASES = {
    # Profiles: a name far beyond any field, a name with markup and the
    # cell separator, a string whose count runs past the packet.
    "profile_long_name": lambda c: [_body(25, {"name": "N" * 1500, "id": 4242, "status": 1})],
    # A packet beyond the 4096 bytes any packet of the service takes.
    "oversized_packet": lambda c: [_body(25, {"name": "N" * 3000, "id": 4244, "status": 1})],
    "profile_markup_name": lambda c: [_body(25, {"name": "<#F00>Evil</>\\x", "id": 4243, "status": 1})],
    "profile_cut_string": lambda c: [_raw(25, _cut_wstring(2000, 10))],
    # Clans: member counts, name counts and result counts of 2^32 - 1 with
    # a few entries behind them.
    "clan_member_count": lambda c: [_body(48, {"name": "Big", "tag": "B", "members": [1, 2], "count": 0xFFFFFFFF,
                                               "clan": 77})],
    "clan_names_count": lambda c: [_body(62, {"clans": [[1, "One"]], "count": 0xFFFFFFFF})],
    "clan_search_count": lambda c: [_body(87, {"clans": [["One", "O", 1]], "count": 0xFFFFFFFF})],
    # Groups: an invitation into another clan's chat room and into a room
    # name longer than a group room's, both from a stranger.
    "group_invite_clan_room": lambda c: [_body(66, {"room": "_clanchat_5", "inviter": _stranger()})],
    "group_invite_long_room": lambda c: [_body(66, {"room": "_gangroom1_" + "9" * 60, "inviter": _stranger()})],
    # Chat: a line into a room never joined, a line with markup and
    # control characters from a player, a group order from a stranger in a
    # public room, members and leaves of rooms never joined.
    "chat_unknown_room": lambda c: [_body(25, _stranger()), _body(251, {"room": 999999, "sender": 666, "text": "hello"})],
    "chat_markup_line": lambda c: [_body(25, _stranger()),
                                   _body(251, {"room": c["room"], "sender": 666, "text": "<#F00>x</>\x07\x1b[2J"})],
    "chat_stranger_group_order": lambda c: [_body(25, _stranger()),
                                            _body(251, {"room": c["room"], "sender": 666, "text": "_%GANG%_ JOINSERVER 5 6"})],
    "chat_stranger_leave_order": lambda c: [_body(25, _stranger()),
                                            _body(251, {"room": c["room"], "sender": 666, "text": "_%GANG%_ LEAVESERVER 666"})],
    "chat_member_unknown_room": lambda c: [_body(252, {"room": 999999, "profile": 666})],
    # Instant messages: a clan invitation without its clan, and a control
    # text of a kind no service sends.
    "im_clan_invite_without_clan": lambda c: [_im("|clan|x|Stranger|Evil|")],
    "im_unknown_control_text": lambda c: [_im("|zzzz|1|")],
    # A stranger's flood: 257 unread messages, in as many packets as they
    # take.
    "im_flood": lambda c: b"".join(wire.packets_of([_im("spam %d" % n, 10000 + n) for n in range(257)])),
    # Ladders: a page whose count is far beyond its bytes, a signed count
    # below zero, decorations that claim more entries than their block.
    "ladder_count": lambda c: [_body(184, {"kind": 1, "scores": [5, 6], "count": 0x7FFFFFFF})],
    "ladder_profiles_count": lambda c: [_body(184, {"kind": 2, "profiles": [["A", 1]], "count": 0xFFFFFFF0})],
    "clan_match_listing_negative": lambda c: [_body(208, {"request": 1, "entries": [], "count": -5})],
    "decorations_count": lambda c: [_body(198, {"id": 4242, "count": 0xFFFFFFFF, "hex": "e401"})],
    # The tracker: a server's name of 65 characters (64 the most), a player
    # count beyond the players listed.
    "server_name_too_long": lambda c: [_full_info(name="S" * 65)],
    "server_player_count": lambda c: [_full_info(player_count=255)],
    # Tournaments: a table of 2^32 - 1 entries with none behind it.
    "tournament_table_count": lambda c: [_body(102, {"entries": [], "count": 0xFFFFFFFF})],
    # Banners and offered contents: counts out of range.
    "banner_list_count": lambda c: [_body(73, {"banners": [["http://127.0.0.1:1/x.dds", 1, 0]], "count": 0xFFFFFFFF})],
    "contents_count": lambda c: [_body(115, {"contents": [[1, "x.sdf", "http://127.0.0.1:1/x.sdf", 0]],
                                             "count": 0xFFFFFFFF})],
    # Client metrics: a count beyond the pairs behind it.
    "metrics_count": lambda c: [_body(89, {"context": 1, "metrics": [["a", "b"]], "count": 0x7FFFFFFF})],
    # The ping rate: far below and far above what a client may take.
    "pings_negative": lambda c: [_body(42, {"pings": -2147483647})],
    # Clan wars: a listing of -1 entries and weights that are not numbers.
    "clan_wars_listing_count": lambda c: [_body(137, {"listing": 1, "entries": [], "count": -1})],
    "clan_wars_weights_nan": lambda c: [_raw(139, struct.pack("<6f", 1, 1, 1, 1, float("nan"), float("inf")))],
    # Framing: a number no service knows, a packet inflating beyond any
    # receive buffer, a compressed packet that is not zlib.
    "unknown_number": lambda c: [_raw(0x3FFF, b"\0" * 8)],
    "inflate_bomb": lambda c: _packet(zlib.compress(_raw(25, _cut_wstring(0xFFFF, 0)) + b"\0" * (4 << 20), 9), True),
    "garbled_compressed": lambda c: _packet(b"\x78\x9c" + b"\xff" * 40, True),
    # Banners on the service's web host: a body whose digest is not the id
    # it was named by, and an address that climbs out of its folder.
    "banner_wrong_digest": lambda c: [_body(73, {"banners": [[c["web"] + "/hostile/wrong.dds", 0x1122334455667788, 0]],
                                                 "key": 1})],
    "banner_escaping_address": lambda c: [_body(73, {"banners": [[c["web"] + "/hostile/..%2f..%2f..%2fescaped.dds",
                                                                  0x0102030405060708, 0]], "key": 2})],
}


# A server's full record (173) as the tracker answers a server asked for by
# id, with these fields changed.
def _full_info(**fields):
    full = {"name": "Harbor host", "address": "127.0.0.1", "game_port": 2000, "max_players": 8,
            "players": [[1, 10], [2, 20]], "server": 4711}
    full.update(fields)
    return _raw(173, trackrecords.write_full_info(wire.Writer(), full).u32(0).bytes())


def _packet(payload, compressed):
    if len(payload) > wire.LENGTH_MASK:
        payload = payload[:wire.LENGTH_MASK]
    return struct.pack("<H", len(payload) | (wire.COMPRESSED_BIT if compressed else 0)) + payload


class Hostile:
    def __init__(self, service):
        self.service = service
        self.web = None

    async def context(self, request):
        context = {"room": int(request.get("room", 0)), "web": ""}
        start = self.service.handlers.get("web_start")
        if start is not None:
            port = (await start({}))["port"]
            context["web"] = "http://127.0.0.1:%d" % port
            page = self.service.handlers["web_page"]
            await page({"path": "/hostile/wrong.dds", "hex": ("DDS " + "x" * 120).encode().hex()})
            await page({"path": "/hostile/..%2f..%2f..%2fescaped.dds", "hex": ("DDS " + "y" * 120).encode().hex()})
        return context

    async def op_cases(self, request):
        return {"cases": " ".join(sorted(CASES))}

    async def op_send(self, request):
        client = self.service.client(request)
        name = request["case"]
        built = CASES[name](await self.context(request))
        if isinstance(built, bytes):
            data, numbers = built, "raw"
        else:
            data = wire.make_packet(b"".join(built))
            numbers = " ".join(str(struct.unpack("<H", body[:2])[0]) for body in built)
        canary = int(request.get("canary", 0))
        if canary:
            data += wire.make_packet(_body(25, {"name": "Canary%d" % canary, "id": canary, "status": 1}))
        self.service.log("service sent client %d the hostile case %s" % (client.ident, name))
        return {"taken": await client.send(data), "sent": numbers}


def install(service):
    hostile = Hostile(service)
    service.handlers["hostile_cases"] = hostile.op_cases
    service.handlers["hostile_send"] = hostile.op_send
