#!/usr/bin/env python3
"""Makes the speller's main dictionary (.spl) from a word list of one word a line.

Only words the speller can be asked about are kept: 1 to 64 printable ASCII characters (the program
never hands it a word with a letter above 127). The layout is the one engine/speller/dictfile.h
describes: a 20-byte header, then each word as a length byte and its characters, ordered by the
word folded to small letters and then by its bytes.

    makedict.py WORDLIST OUTPUT
"""
import struct
import sys


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    try:
        with open(source, 'rb') as f:
            lines = f.read().split(b'\n')
    except OSError as e:
        sys.exit(f"makedict: cannot read the word list {source}: {e.strerror} "
                 "(scripts/setup.sh installs it)")
    words = set()
    for line in lines:
        w = line.strip(b'\r')
        if 1 <= len(w) <= 64 and all(33 <= b <= 126 for b in w):
            words.add(w)
    ordered = sorted(words, key=lambda w: (w.lower(), w))
    body = b''.join(bytes([len(w)]) + w for w in ordered)
    header = b'NVSP' + struct.pack('<HHIII', 1, 0, len(ordered), len(body), fnv1a(body))
    with open(target + '.tmp', 'wb') as f:
        f.write(header + body)
    import os
    os.replace(target + '.tmp', target)


if __name__ == '__main__':
    main()
