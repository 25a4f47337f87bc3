"""Guestbooks and profile texts of the test service (messaging numbers
53-56, 118-124), kept per clan and per player as a service would. The
poster is the player logged in on the connection ("clans_login",
clans.py); a post's text is kept to its first 127 characters.

    53/118 post    -> kept, with the time, the poster and a new message id
    54/119 get     -> 55/120 with the request id and every post in order
    56/121 delete  -> the post, or (flag 1) every post of its author
    122 set texts  -> kept for the poster; 123 get -> 124

The owner's rights are checked here, not trusted to the client: a post or
a deletion without the right is refused (logged "service refused N of
profile P: ...") and changes nothing.
    - a visitor (not a member of the clan, not the owner of the profile)
      whose posts are the book's last three posts in a row posts no more;
    - a post's flag 1 only from the clan's leader or the profile's owner;
    - deleting only by the clan's leader or officers or the profile's owner.

    {"op": "guestbooks_refuse", "owner": p, "refused": true}
                                   120 of player p's book says posting refused
    {"op": "guestbooks_state", "kind": "clan"|"profile", "owner": o}
                                   -> "texts" (~ separated), "authors", "ids"

Its messages for "messaging_send" (messaging.py) are encoded here too:
    55  "request", "entries": [[text, time, author, id], ...], "count"
    120 "request", "refused", "entries", "count"
    124 "motto", "homepage"
"""

import time

import clans
import messaging

TEXT_LENGTH = 127


def _post(reader):
    return {"owner": reader.u32(), "flag": reader.u32(), "request": reader.u32(), "text": reader.wstring()}


OUT_DECODERS = {
    53: _post,
    54: lambda r: {"request": r.u32(), "owner": r.u32()},
    56: lambda r: {"message_id": r.u32(), "flag": r.u8()},
    118: _post,
    119: lambda r: {"request": r.u32(), "owner": r.u32()},
    121: lambda r: {"message_id": r.u32(), "flag": r.u8()},
    122: lambda r: {"motto": r.wstring(), "homepage": r.wstring()},
    123: lambda r: {"profile": r.u32()},
}


def _entries(writer, m):
    entries = m.get("entries", [])
    writer.u32(int(m.get("count", len(entries))))
    for text, when, author, ident in entries:
        writer.wstring(text).u32(int(when)).u32(int(author)).u32(int(ident))


ENCODERS = {
    55: lambda w, m: (w.u32(int(m.get("request", 0))), _entries(w, m)),
    120: lambda w, m: (w.u32(int(m.get("request", 0))), w.u8(int(m.get("refused", 0))), _entries(w, m)),
    124: lambda w, m: w.wstring(m.get("motto", "")).wstring(m.get("homepage", "")),
}


def body(number, fields):
    return messaging.encode(dict(fields, number=number))


class Guestbooks:
    def __init__(self, service):
        self.service = service
        self.books = {}       # (kind, owner) -> [[text, time, author, id], ...]
        self.refused = set()  # players whose book refuses posts
        self.texts = {}       # player -> (motto, homepage)
        self.next_id = 9000

    def on_message(self, client, message):
        registry = self.service.clans
        number = message["number"]
        player = registry.sender(client, message)
        if player is None:
            return
        me = player["id"]
        kind = "clan" if number in (53, 54, 56) else "profile"
        if number in (53, 118):
            if kind == "profile" and message["owner"] in self.refused and message["owner"] != me:
                return
            refusal = self.post_refusal(registry, kind, message, me)
            if refusal:
                self.service.log("service refused %d of profile %d: %s" % (number, me, refusal))
                return
            self.next_id += 1
            entry = [message["text"][:TEXT_LENGTH], int(time.time()), me, self.next_id]
            self.books.setdefault((kind, message["owner"]), []).append(entry)
        elif number in (54, 119):
            entries = self.books.get((kind, message["owner"]), [])
            if number == 54:
                answer = body(55, {"request": message["request"], "entries": entries})
            else:
                answer = body(120, {"request": message["request"], "entries": entries,
                                    "refused": 1 if message["owner"] in self.refused and message["owner"] != me else 0})
            registry.push(me, [answer], "%d" % (55 if number == 54 else 120))
        elif number in (56, 121):
            for (book_kind, owner), entries in self.books.items():
                if book_kind != kind:
                    continue
                post = next((e for e in entries if e[3] == message["message_id"]), None)
                if post is None:
                    continue
                if not self.is_owner(registry, kind, owner, me, (1, 2)):
                    self.service.log("service refused %d of profile %d: not the book's owner" % (number, me))
                    return
                entries[:] = [e for e in entries if (e[2] != post[2] if message["flag"] else e is not post)]
        elif number == 122:
            self.texts[me] = (message["motto"], message["homepage"])
        elif number == 123:
            motto, homepage = self.texts.get(message["profile"], ("", ""))
            registry.push(me, [body(124, {"motto": motto, "homepage": homepage})], "124")

    @staticmethod
    def is_owner(registry, kind, owner, me, ranks):
        """Whether player me owns the book: the profile itself, or a member
        of the clan with one of the ranks."""
        if kind == "profile":
            return owner == me
        return registry.clans.get(owner, {}).get("members", {}).get(me, 0) in ranks

    def post_refusal(self, registry, kind, message, me):
        owner = message["owner"]
        if message["flag"] and not self.is_owner(registry, kind, owner, me, (1,)):
            return "the post flag without the owner's right"
        visitor = not self.is_owner(registry, kind, owner, me, (1, 2, 3, 4))
        last = [e[2] for e in self.books.get((kind, owner), [])[-3:]]
        if visitor and len(last) == 3 and all(author == me for author in last):
            return "a visitor's fourth post in a row"
        return ""

    async def op_refuse(self, request):
        owner = int(request["owner"])
        (self.refused.add if request.get("refused", True) else self.refused.discard)(owner)
        return {}

    async def op_state(self, request):
        entries = self.books.get((request["kind"], int(request["owner"])), [])
        return {"texts": "~".join(e[0] for e in entries), "authors": " ".join(str(e[2]) for e in entries),
                "ids": " ".join(str(e[3]) for e in entries), "times": " ".join(str(e[1]) for e in entries)}


def install(service):
    guestbooks = Guestbooks(service)
    clans.register(service, OUT_DECODERS, ENCODERS, guestbooks.on_message, {"guestbooks_refuse": guestbooks.op_refuse, "guestbooks_state": guestbooks.op_state})
