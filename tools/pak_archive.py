"""The game's pak archives: signature, version, directory, data; every byte
XOR the key. Written by make_gamedata.py for the build, and by the X tests
that run the game on a changed copy of its data.

Standard library only.
"""

import struct

PAK_KEY = 0xF7
PAK_SIGNATURE = 0xBAC04AC0
PAK_VERSION = 0
_UNSCRAMBLE = bytes(b ^ PAK_KEY for b in range(256))


def pak_bytes(entries):
    """entries: list of (stored name with backslashes, data)."""
    head = bytearray(struct.pack("<II", PAK_SIGNATURE, PAK_VERSION))
    for name, data in entries:
        encoded = name.encode("utf-8")
        if len(encoded) > 255:
            raise ValueError("archive name too long: " + name)
        head += bytes([0, len(encoded)]) + encoded + struct.pack("<iQ", len(data), 0)
    head.append(0x80)
    plain = bytes(head) + b"".join(data for _, data in entries)
    return plain.translate(_UNSCRAMBLE)
