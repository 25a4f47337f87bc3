"""The chat of the test service (message numbers 240-253): named rooms,
made by their first join, optionally with a password, and every line a
member sends relayed to all members (the sender too), with the members
coming and going. Members are profiles: a connection counts once it has
logged in to the social module ("social_login").

    {"op": "chat_room", "name": n, "password": p, "deny": 241|242|243}
        a room made beforehand; "deny" refuses every join with that message
    {"op": "messaging_send", ...} sends chat messages too, with these fields:
          241-243 "name"; 245 "requested", "name", "room"; 249 "name",
          "users", "value", "password"; 250 -; 251 "room", "sender", "text";
          252, 253 "room", "profile"
    {"op": "chat_state", "name": n} -> "room" (id, 0 none), "members"

Joins are refused with 241 when the room is full (members "limit"), 242
for a wrong password and 243 when the room says "deny".
"""

import messaging
import wire

OUT_DECODERS = {
    244: lambda r: {"name": r.wstring(), "password": r.wstring()},
    246: lambda r: {"room": r.u32()},
    247: lambda r: {"room": r.u32(), "text": r.wstring()},
    248: lambda r: {},
}


def _names(writer, m, *keys):
    for key in keys:
        writer.wstring(m.get(key, ""))


ENCODERS = {
    241: lambda w, m: _names(w, m, "name"),
    242: lambda w, m: _names(w, m, "name"),
    243: lambda w, m: _names(w, m, "name"),
    245: lambda w, m: (_names(w, m, "requested", "name"), w.u32(int(m.get("room", 0)))),
    249: lambda w, m: (_names(w, m, "name"), w.u32(int(m.get("users", 0))), w.u8(int(m.get("value", 0))),
                       w.u8(int(m.get("password", 0)))),
    250: lambda w, m: None,
    251: lambda w, m: (w.u32(int(m["room"])), w.u32(int(m["sender"])), w.wstring(m.get("text", ""))),
    252: lambda w, m: (w.u32(int(m["room"])), w.u32(int(m["profile"]))),
    253: lambda w, m: (w.u32(int(m["room"])), w.u32(int(m["profile"]))),
}


def encode(message):
    return messaging.encode(message, ENCODERS)


class Chat:
    def __init__(self, service):
        self.service = service
        self.rooms = {}      # name -> {"id", "password", "deny", "limit", "members": [profile ids]}
        self.next_room = 100

    def room(self, name, password=""):
        if name not in self.rooms:
            self.rooms[name] = {"id": self.next_room, "password": password, "deny": 0, "limit": 64, "members": []}
            self.next_room += 1
        return self.rooms[name]

    def by_id(self, ident):
        for name, room in self.rooms.items():
            if room["id"] == ident:
                return name, room
        return None, None

    def send_to(self, profile, messages):
        social = getattr(self.service, "social", None)
        if social is not None:
            social.push(profile, [encode(m) for m in messages], " ".join(str(m["number"]) for m in messages))

    def on_message(self, client, message):
        number = message["number"]
        social = getattr(self.service, "social", None)
        me = social.profile_of.get(client.ident) if social else None
        if me is None or "error" in message or not 240 <= number <= 253:
            return
        if number == 244:
            name = message["name"]
            room = self.room(name, message["password"])
            if room["deny"]:
                self.send_to(me, [{"number": room["deny"], "name": name}])
            elif len(room["members"]) >= room["limit"]:
                self.send_to(me, [{"number": 241, "name": name}])
            elif room["password"] != message["password"]:
                self.send_to(me, [{"number": 242, "name": name}])
            else:
                answer = [{"number": 245, "requested": name, "name": name, "room": room["id"]}]
                answer += [{"number": 253, "room": room["id"], "profile": p} for p in room["members"]]
                for other in room["members"]:
                    self.send_to(other, [{"number": 253, "room": room["id"], "profile": me}])
                if me not in room["members"]:
                    room["members"].append(me)
                self.send_to(me, answer)
        elif number == 246:
            self.leave(me, message["room"])
        elif number == 247:
            name, room = self.by_id(message["room"])
            if room is not None and me in room["members"]:
                for member in room["members"]:
                    self.send_to(member, [{"number": 251, "room": room["id"], "sender": me, "text": message["text"]}])
        elif number == 248:
            listing = [{"number": 249, "name": n, "users": len(r["members"]), "value": 0, "password": int(bool(r["password"]))}
                       for n, r in sorted(self.rooms.items())]
            self.send_to(me, listing + [{"number": 250}])

    def leave(self, me, ident):
        name, room = self.by_id(ident)
        if room is None or me not in room["members"]:
            return
        room["members"].remove(me)
        for member in room["members"]:
            self.send_to(member, [{"number": 252, "room": room["id"], "profile": me}])

    def on_close(self, client):
        social = getattr(self.service, "social", None)
        me = social.profile_of.get(client.ident) if social else None
        if me is not None:
            for room in list(self.rooms.values()):
                self.leave(me, room["id"])

    async def op_room(self, request):
        room = self.room(request["name"], request.get("password", ""))
        room["password"] = request.get("password", room["password"])
        room["deny"] = int(request.get("deny", 0))
        room["limit"] = int(request.get("limit", room["limit"]))
        return {"room": room["id"]}

    async def op_state(self, request):
        room = self.rooms.get(request["name"])
        return {"room": room["id"] if room else 0,
                "members": " ".join(str(p) for p in room["members"]) if room else ""}


def install(service):
    wire.DECODERS.update(OUT_DECODERS)
    # "messaging_send" sends the chat's messages too.
    messaging.ENCODERS.update(ENCODERS)
    chat = Chat(service)
    service.message_hooks.append(chat.on_message)
    service.close_hooks.append(chat.on_close)
    service.handlers["chat_room"] = chat.op_room
    service.handlers["chat_state"] = chat.op_state
