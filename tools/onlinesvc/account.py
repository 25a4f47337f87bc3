"""The account service (message numbers 1-20) of the test service.

Every account message is a clear header and an enciphered block:

    u16 number, u16 protocol version, u8 cipher (1 Block TEA, 2 none),
    u32 key id, u16 length n, raw data (u16 n, n bytes)

The block deciphers (with the key id's text) to packets of an inner message:
u32 random number, then for a query u32 1, u32 1, for an answer the status
byte, then the fields of the query or answer (see QUERY_FIELDS and
build_answer). Queries are answered as scripted over the control socket,
else by the defaults below.

Control requests added:

    {"op": "account_script", "query": q, ...answer fields...}
        the next query q is answered with these fields (queued per query)
    {"op": "account_answer", "client": id, "type": t, ...answer fields...}
        sends one answer now
    {"op": "account_build", "type": t, ...answer fields...} -> "hex": its packet
    {"op": "accounts_keep", "first_profile": p}
        from now on the service keeps accounts as a service does, for the
        queries no script answers: a creation (4) of a new e-mail address is
        answered 116 and kept (118 for one it knows); a profile added (18,
        "add") gets the next id from first_profile up (134 for a name taken)
        and is answered with the account's profiles (17, as is a listing,
        16); a login (2) is answered 106 unless e-mail and password are an
        account's, 133 while it has no profile, else 103 with the profile
        asked for (its last used one for 0) and a token of its own, and the
        connection becomes that player's for the social and clan services;
        its online-ready message (106) is then answered by 106; the
        answers scripted before are forgotten
    {"op": "accounts_state"} -> "accounts": [{email, profiles: [{id, name}]}]
        (no passwords)
    {"op": "decipher_lease", "path": p, "phrase": text}
        -> the lease file's "size", "magic", "time", and its token's "words",
           "hash", "length", "algorithm", "zero" (header and tail bytes zero)
Answer fields: "type", "status", "success", "version", "cipher", "key_id",
"profile" {name, id, clan, online, rank, clan_rank}, "token" {words, hash
(hex), algorithm}, "interval", "host", "country", "profiles" [...], "count"
(announced), "last_used", "values" [a, b], "texts" [a, b], "flip" (index of a
block byte to change after enciphering), "silent" (no answer at all).
"""

import random
import struct

import vhcrypto
import wire

PROTOCOL_VERSION = 134
DEFAULT_KEYS = {0: "k7qm", 0x54564E31: "tvn-install"}
ANSWER_OF = {2: 3, 4: 5, 6: 7, 12: 13, 14: 15, 16: 17, 18: 17}
# The profiles request's operation codes ("add", "del").
PROFILE_ADD = 0x00616464
PROFILE_DELETE = 0x0064656C
# The profile of a login refused or waiting for a profile.
NO_PROFILE = {"name": "", "id": 0}


def read_token(reader):
    length = reader.u8()
    algorithm = reader.u8()
    data = reader.raw()
    if len(data) > length:
        raise wire.WireError("hash longer than its length")
    return {"hash": data.hex(), "length": length, "algorithm": algorithm,
            "words": " ".join(str(reader.u32()) for _ in range(5))}


def write_token(writer, token):
    data = bytes.fromhex(token.get("hash", ""))
    writer.u8(token.get("length", len(data))).u8(token.get("algorithm", 1)).raw(data)
    words = token.get("words", [0, 0, 0, 0, 0])
    if isinstance(words, str):
        words = [int(w) for w in words.split()]
    for word in words:
        writer.u32(word)


def write_profile(writer, profile):
    writer.wstring(profile.get("name", "")).u32(profile.get("id", 0)).u32(profile.get("clan", 0))
    writer.u32(profile.get("online", 0)).u8(profile.get("rank", 0)).u8(profile.get("clan_rank", 0))


def read_query_fields(kind, reader, fields):
    if kind == 2:
        fields["email"] = reader.string()
        fields["password"] = reader.wstring()
        fields["profile"] = reader.u32()
        fields["has_token"] = reader.u8()
        if fields["has_token"]:
            fields["token"] = read_token(reader)
    elif kind == 4:
        fields["email"] = reader.string()
        fields["password"] = reader.wstring()
        fields["country"] = reader.string()
        fields["flags"] = "%d %d" % (reader.u32(), reader.u32())
    elif kind in (12, 14):
        fields["token"] = read_token(reader)
    elif kind == 16:
        fields["email"] = reader.string()
        fields["password"] = reader.wstring()
    elif kind == 18:
        fields["operation"] = reader.u32()
        fields["profile"] = reader.u32()
        fields["name"] = reader.wstring()
        fields["email"] = reader.string()
        fields["password"] = reader.wstring()


class Account:
    def __init__(self, service, keys):
        self.service = service
        self.keys = dict(keys)
        self.scripts = {}
        self.issued = 0
        # The kept accounts by e-mail address (accounts_keep), None while
        # the service answers by its defaults.
        self.accounts = None
        self.next_profile = 0
        # The connections logged in to a kept account's profile.
        self.logged_in = set()

    # --- reading queries -------------------------------------------------
    def decode(self, number):
        def decoder(reader):
            fields = {"version": reader.u16(), "cipher": reader.u8(), "key_id": reader.u32()}
            length = reader.u16()
            block = reader.raw()
            if len(block) != length:
                raise wire.WireError("block lengths differ")
            key = self.keys.get(fields["key_id"])
            if key is None:
                fields["status"] = 129
                return fields
            plain = block if fields["cipher"] == 2 else vhcrypto.block_tea(block, vhcrypto.key_of(key), True)
            inner = b""
            rest = plain
            while rest:
                packet, rest = wire.split_packet(rest)
                if packet is None:
                    fields["status"] = 121
                    return fields
                inner += wire.packet_payload(packet)
            fields["inner"] = inner.hex()
            inner_reader = wire.Reader(inner)
            fields["random"] = inner_reader.u32()
            fields["values"] = "%d %d" % (inner_reader.u32(), inner_reader.u32())
            read_query_fields(number, inner_reader, fields)
            fields["status"] = 100
            return fields
        return decoder

    def on_message(self, client, message):
        number = message["number"]
        if number == 106 and client.ident in self.logged_in:
            self.service.spawn(self.ready(client))
            return
        if number not in ANSWER_OF:
            return
        script = self.scripts.get(number)
        answer = script.pop(0) if script else {}
        if not answer and self.accounts is not None:
            answer = self.kept_answer(client, message)
        if answer.get("silent"):
            return
        answer.setdefault("type", ANSWER_OF[number])
        answer.setdefault("key_id", message.get("key_id", 0))
        if "token" not in answer and number in (2, 12):
            self.issued += 1
            answer["token"] = {"words": [self.issued, answer.get("profile", {}).get("id", 7001), 303, 404, 505],
                               "hash": vhcrypto.tiger(b"token %d" % self.issued).hex(), "algorithm": 1}
        self.service.spawn(client.send(self.build_answer(answer)))

    # --- kept accounts -----------------------------------------------------
    def kept_answer(self, client, query):
        """The answer to query of a service that keeps its accounts; {} for
        the queries it leaves to the defaults."""
        number = query["number"]
        if query.get("status") != 100:
            return {}
        email, password = query.get("email", ""), query.get("password", "")
        account = self.accounts.get(email.lower())
        known = account is not None and account["password"] == password
        if number == 4:
            if account is not None:
                return {"status": 118, "success": 0}
            self.accounts[email.lower()] = {"email": email, "password": password, "profiles": [], "last": 0}
            self.service.log("service created the account of %s" % email)
            return {"status": 116}
        if number in (16, 18):
            if not known:
                return {"status": 106, "success": 0}
            if number == 18 and not self.change_profiles(account, query):
                return {"status": 134 if query["operation"] == PROFILE_ADD else 117, "success": 0}
            return {"status": 103, "profiles": account["profiles"], "last_used": account["last"]}
        if number == 2:
            if not known:
                self.service.log("service refused the login of %s: bad credentials" % email)
                return {"status": 106, "success": 0, "profile": NO_PROFILE}
            if not account["profiles"]:
                self.service.log("service asked client %d for a profile" % client.ident)
                return {"status": 133, "success": 0, "profile": NO_PROFILE}
            chosen = [p for p in account["profiles"] if p["id"] == query["profile"]]
            if not chosen:
                chosen = [p for p in account["profiles"] if p["id"] == account["last"]] or account["profiles"][:1]
            profile = chosen[0]
            account["last"] = profile["id"]
            self.log_in(client, profile)
            return {"status": 103, "profile": profile}
        return {}

    def change_profiles(self, account, query):
        name, ident = query.get("name", ""), query.get("profile", 0)
        if query["operation"] == PROFILE_ADD:
            taken = any(p["name"].lower() == name.lower()
                        for kept in self.accounts.values() for p in kept["profiles"])
            if taken or not name or len(account["profiles"]) >= 5:
                return False
            profile = {"name": name, "id": self.next_profile}
            self.next_profile += 1
            account["profiles"].append(profile)
            self.service.log("service added profile %d %s to %s" % (profile["id"], name, account["email"]))
            return True
        if query["operation"] == PROFILE_DELETE:
            before = len(account["profiles"])
            account["profiles"] = [p for p in account["profiles"] if p["id"] != ident]
            return len(account["profiles"]) < before
        return False

    def log_in(self, client, profile):
        """The connection becomes the profile's for the services that relay
        between players."""
        self.logged_in.add(client.ident)
        for name in ("social_login", "clans_login"):
            handler = self.service.handlers.get(name)
            if handler:
                self.service.spawn(handler({"client": client.ident, "id": profile["id"], "name": profile["name"]}))

    async def ready(self, client):
        self.service.log("service sent client %d 106" % client.ident)
        await client.send(wire.make_packet(struct.pack("<H", 106)))

    async def op_accounts_keep(self, request):
        if self.accounts is None:
            self.accounts = {}
        # Answers scripted before are forgotten: the kept accounts answer.
        self.scripts = {}
        self.next_profile = int(request.get("first_profile", self.next_profile or 7001))
        return {}

    async def op_accounts_state(self, request):
        return {"accounts": [{"email": a["email"], "profiles": a["profiles"]} for a in (self.accounts or {}).values()]}

    # --- writing answers ---------------------------------------------------
    def build_answer(self, answer):
        kind = answer["type"]
        status = answer.get("status", {3: 103, 5: 116, 7: 103, 13: 103, 15: 103, 17: 103, 20: 101}.get(kind, 103))
        w = wire.Writer().u32(random.randrange(32768)).u8(status)
        success = answer.get("success", 1)
        if kind == 3:
            w.u8(success).u16(0)
            write_profile(w, answer.get("profile", {"name": "Tester", "id": 7001}))
            if success:
                write_token(w, answer.get("token", {}))
                w.u32(answer.get("interval", 3600))
            w.u32(0).u32(answer.get("host", 0x01020304))
        elif kind in (5, 15):
            w.u8(success)
        elif kind == 7:
            w.u8(success).string(answer.get("country", "DE"))
        elif kind == 13:
            write_token(w, answer.get("token", {}))
            w.u32(answer.get("interval", 3600))
        elif kind == 17:
            profiles = answer.get("profiles", [])
            w.u8(success).u32(answer.get("count", len(profiles))).u32(answer.get("last_used", 0))
            for profile in profiles:
                write_profile(w, profile)
        elif kind == 20:
            values = answer.get("values", [0, 0])
            texts = answer.get("texts", ["", ""])
            w.u32(values[0]).u32(values[1]).string(texts[0]).string(texts[1])
        block = wire.make_packet(w.bytes(), bool(answer.get("compress", False)))
        key_id = answer.get("key_id", 0)
        cipher = answer.get("cipher", 1)
        key = vhcrypto.key_of(self.keys.get(key_id, ""))
        if cipher == 1:
            block = vhcrypto.block_tea(block, key)
        if "flip" in answer:
            block = self.flipped(block, key, int(answer["flip"]))
        header = struct.pack("<HHBI", kind, answer.get("version", PROTOCOL_VERSION), cipher, key_id)
        body = header + struct.pack("<HH", len(block), len(block)) + block
        return wire.make_packet(body)

    @staticmethod
    def flipped(block, key, index):
        # A changed byte whose block no longer deciphers to whole packets.
        for offset in range(len(block)):
            changed = bytearray(block)
            at = (index + offset) % len(block)
            changed[at] ^= 0x5A
            plain = vhcrypto.block_tea(bytes(changed), key, True)
            packet, rest = wire.split_packet(plain)
            if packet is None or rest:
                return bytes(changed)
        return bytes(changed)

    # --- control -----------------------------------------------------------
    async def op_account_script(self, request):
        script = {k: v for k, v in request.items() if k not in ("op", "query")}
        self.scripts.setdefault(int(request["query"]), []).append(script)
        return {}

    async def op_account_build(self, request):
        answer = {k: v for k, v in request.items() if k != "op"}
        return {"hex": self.build_answer(answer).hex()}

    async def op_decipher_lease(self, request):
        # The lease file: "btor", s64 time, the token's 208-byte image
        # enciphered with the key of the pass phrase.
        with open(request["path"], "rb") as lease:
            data = lease.read()
        image = vhcrypto.block_tea(data[12:220], vhcrypto.key_of(request["phrase"]), True)
        length, algorithm = struct.unpack("<II", image[88:96])
        return {"size": len(data), "magic": data[:4].decode("latin-1"),
                "time": struct.unpack("<q", data[4:12])[0],
                "words": " ".join(str(w) for w in struct.unpack("<5I", image[4:24])),
                "hash": image[24:24 + min(length, 64)].hex(), "length": length, "algorithm": algorithm,
                "zero": all(b == 0 for b in image[:4] + image[96:])}

    async def op_account_answer(self, request):
        client = self.service.client(request)
        answer = {k: v for k, v in request.items() if k not in ("op", "client")}
        return {"taken": await client.send(self.build_answer(answer))}


def install(service, keys=None):
    account = Account(service, keys or DEFAULT_KEYS)
    for number in range(1, 21):
        wire.DECODERS[number] = account.decode(number)
    service.message_hooks.append(account.on_message)
    service.handlers["account_script"] = account.op_account_script
    service.handlers["account_answer"] = account.op_account_answer
    service.handlers["account_build"] = account.op_account_build
    service.handlers["decipher_lease"] = account.op_decipher_lease
    service.handlers["accounts_keep"] = account.op_accounts_keep
    service.handlers["accounts_state"] = account.op_accounts_state
    return account
