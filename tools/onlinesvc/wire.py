"""The client's packet framing and value encodings, for the test service.

A packet is a 16-bit little-endian header (bits 0-13 the payload length,
bit 14 values carry type tags, bit 15 the payload is one zlib stream) and
its payload. A payload is a run of messages: a 16-bit message number and
that message's fields, bare little-endian values with type tags off:

    value           bytes
    u8/u16/u32/u64  1/2/4/8, little-endian
    narrow string   u16 count n (terminator included), n bytes
    wide string     u16 count n (terminator included), n UTF-16LE units
    raw data        u16 length n, n bytes

Messages carry no length, so a payload is read message by message with the
decoder of each number (DECODERS, filled by the services' modules); behind
an unknown number the rest is kept undecoded.
"""

import struct
import zlib

LENGTH_MASK = 0x3FFF
TYPE_CHECKED_BIT = 0x4000
COMPRESSED_BIT = 0x8000
# The largest inflated payload the service accepts.
MAX_INFLATED = 16 * 4096


class WireError(Exception):
    pass


def split_packet(buffer):
    """(packet bytes or None, rest)."""
    if len(buffer) < 2:
        return None, buffer
    length = (buffer[0] | buffer[1] << 8) & LENGTH_MASK
    if len(buffer) < 2 + length:
        return None, buffer
    return buffer[:2 + length], buffer[2 + length:]


def packet_payload(packet):
    header = packet[0] | packet[1] << 8
    payload = packet[2:]
    if header & COMPRESSED_BIT:
        inflater = zlib.decompressobj()
        payload = inflater.decompress(payload, MAX_INFLATED)
        if inflater.unconsumed_tail:
            raise WireError("inflated packet too large")
    return payload


def make_packet(payload, compress=False, typecheck=False):
    flags = TYPE_CHECKED_BIT if typecheck else 0
    if compress:
        packed = zlib.compress(payload)
        if len(packed) < len(payload) + 2:
            payload = packed
            flags |= COMPRESSED_BIT
    if len(payload) > LENGTH_MASK:
        raise WireError("payload too long for a packet")
    return struct.pack("<H", len(payload) | flags) + payload


def packets_of(payload_messages, capacity=4096):
    """Message bodies (each number and fields) into packets of at most
    capacity bytes (header included), a message never split."""
    packets, current = [], b""
    for body in payload_messages:
        if current and len(current) + len(body) + 2 > capacity:
            packets.append(make_packet(current))
            current = b""
        current += body
    if current:
        packets.append(make_packet(current))
    return packets


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def left(self):
        return len(self.data) - self.at

    def take(self, count):
        if count > self.left():
            raise WireError("message ends early")
        block = self.data[self.at:self.at + count]
        self.at += count
        return block

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def s32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def string(self):
        count = self.u16()
        if count == 0:
            raise WireError("string without terminator")
        return self.take(count)[:-1].decode("latin-1")

    def wstring(self):
        count = self.u16()
        if count == 0:
            raise WireError("string without terminator")
        return self.take(2 * count)[:-2].decode("utf-16-le", "replace")

    def raw(self):
        return self.take(self.u16())

    def rest(self):
        return self.take(self.left())


class Writer:
    def __init__(self):
        self.parts = []

    def bytes(self):
        return b"".join(self.parts)

    def u8(self, value):
        self.parts.append(struct.pack("<B", value & 0xFF))
        return self

    def u16(self, value):
        self.parts.append(struct.pack("<H", value & 0xFFFF))
        return self

    def u32(self, value):
        self.parts.append(struct.pack("<I", value & 0xFFFFFFFF))
        return self

    def u64(self, value):
        self.parts.append(struct.pack("<Q", value))
        return self

    def string(self, text):
        data = text.encode("latin-1") + b"\0"
        return self.u16(len(data)).append(data)

    def wstring(self, text):
        data = text.encode("utf-16-le") + b"\0\0"
        return self.u16(len(data) // 2).append(data)

    def raw(self, data):
        return self.u16(len(data)).append(data)

    def append(self, data):
        self.parts.append(bytes(data))
        return self


# Message number -> fn(Reader) -> dict of the message's fields.
DECODERS = {}


def decode_messages(payload):
    reader = Reader(payload)
    messages = []
    while reader.left() > 0:
        try:
            number = reader.u16()
        except WireError:
            messages.append({"number": -1, "rest": reader.rest().hex()})
            break
        decoder = DECODERS.get(number)
        start = reader.at
        if decoder is None:
            messages.append({"number": number, "rest": reader.rest().hex()})
            break
        try:
            fields = decoder(reader)
        except (WireError, UnicodeDecodeError, ValueError) as error:
            reader.at = start
            messages.append({"number": number, "error": str(error), "rest": reader.rest().hex()})
            break
        fields["number"] = number
        messages.append(fields)
    return messages


def describe(message):
    # Passwords stay out of the journal; the block's plain bytes too, and
    # what a decoder keeps for the service only ("_" first).
    fields = " ".join("%s=%s" % (k, v) for k, v in sorted(message.items())
                      if k not in ("number", "password", "inner", "random") and not k.startswith("_"))
    return ("%d %s" % (message["number"], fields)).strip()
