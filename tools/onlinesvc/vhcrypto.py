"""Tiger (libgcrypt's TIGER1, through ctypes) and Block TEA, for the test
service: written from the cipher's description, never from the client.

Block TEA over n bytes: the first 8 * (n // 8) bytes as little-endian 32-bit
words with Corrected Block TEA (XXTEA: delta 0x9E3779B9, 6 + 52 // words
rounds, key word (p & 3) ^ e), the last n % 8 bytes with the same structure
on bytes (delta 0x9E, arithmetic modulo 256, key byte (p & 15) ^ e); a part
of fewer than 2 units stays. Key from a pass phrase: the first 16 bytes of
Tiger(phrase).
"""

import ctypes
import ctypes.util
import struct

GCRY_MD_TIGER1 = 306
_gcrypt = None


def tiger(data):
    global _gcrypt
    if _gcrypt is None:
        _gcrypt = ctypes.CDLL(ctypes.util.find_library("gcrypt") or "libgcrypt.so.20")
        _gcrypt.gcry_check_version.restype = ctypes.c_char_p
        _gcrypt.gcry_check_version(None)
    out = ctypes.create_string_buffer(24)
    _gcrypt.gcry_md_hash_buffer(GCRY_MD_TIGER1, out, ctypes.c_char_p(bytes(data)), ctypes.c_size_t(len(data)))
    return out.raw


def key_of(phrase):
    return tiger(phrase.encode("latin-1") if isinstance(phrase, str) else phrase)[:16]


def _mix(z, y, total, key_unit, mask):
    return ((((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((total ^ y) + (key_unit ^ z))) & mask


def _cipher(units, key_units, delta, mask, index_mask, decipher):
    n = len(units)
    rounds = 6 + 52 // n
    if not decipher:
        total = 0
        z = units[n - 1]
        for _ in range(rounds):
            total = (total + delta) & mask
            e = (total >> 2) & 3
            for p in range(n):
                y = units[(p + 1) % n]
                units[p] = (units[p] + _mix(z, y, total, key_units[(p & index_mask) ^ e], mask)) & mask
                z = units[p]
    else:
        total = (rounds * delta) & mask
        y = units[0]
        for _ in range(rounds):
            e = (total >> 2) & 3
            for p in range(n - 1, -1, -1):
                z = units[p - 1] if p > 0 else units[n - 1]
                units[p] = (units[p] - _mix(z, y, total, key_units[(p & index_mask) ^ e], mask)) & mask
                y = units[p]
            total = (total - delta) & mask
    return units


def block_tea(data, key, decipher=False):
    data = bytearray(data)
    words = 2 * (len(data) // 8)
    if words >= 2:
        units = list(struct.unpack("<%dI" % words, data[:4 * words]))
        key_words = struct.unpack("<4I", key)
        _cipher(units, key_words, 0x9E3779B9, 0xFFFFFFFF, 3, decipher)
        data[:4 * words] = struct.pack("<%dI" % words, *units)
    tail = len(data) % 8
    if tail >= 2:
        start = 4 * words
        units = list(data[start:])
        _cipher(units, list(key), 0x9E, 0xFF, 15, decipher)
        data[start:] = bytes(units)
    return bytes(data)
