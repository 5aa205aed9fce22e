#!/usr/bin/env python3
"""Counter files, written and read independently of the C++ code.

  counter_files.py write DIR      writes the fixture files into DIR
  counter_files.py check DIR      exit 1 when a fixture in DIR differs from what write gives
  counter_files.py dump FILE      prints an RB6 file's header and data records
  counter_files.py sha256 BLOCKS P1 P2 P3 P4
                                  SHA-256 of a new RB6 file of BLOCKS blocks, parameters P1..P4

RB6 files: 12-byte records '<id' (Tm, value), record n at (n - 1) * 12; records 1 to 9 are the
header, data from record 10 up to the position kept in record 2.
"""
import hashlib
import struct
import sys
from pathlib import Path

RB6 = struct.Struct('<id')
BLOCK = 1212


def rb6_new(blocks, p1=0.0, p2=0.0, p3=0.0, p4=0.0):
    """The bytes of a newly created RB6 file."""
    data = bytearray(blocks * BLOCK)
    put = lambda n, tm, value: RB6.pack_into(data, (n - 1) * 12, tm, value)
    put(1, 1, 1.0)
    put(2, 0, 9.0)
    put(3, 0, p1)
    put(4, 0, p2)
    put(5, 100 * blocks, p3)
    put(6, 0, p4)
    return data


def rb6_records(data):
    """All records of an RB6 file as (n, Tm, value)."""
    return [(i // 12 + 1,) + RB6.unpack_from(data, i) for i in range(0, len(data) - 11, 12)]


def rb6_series(data):
    """The data records 10 .. last position as (Tm, value)."""
    last = int(RB6.unpack_from(data, 12)[1])
    return [RB6.unpack_from(data, (n - 1) * 12) for n in range(10, last + 1)]


FIXTURES = {
    'rb6_neu_1block.orvo': lambda: rb6_new(1),
}


def write(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in FIXTURES.items():
        (folder / name).write_bytes(bytes(make()))


def check(folder):
    differing = [name for name, make in FIXTURES.items()
                 if (Path(folder) / name).read_bytes() != bytes(make())]
    for name in differing:
        print(f'{name} differs', file=sys.stderr)
    return 1 if differing else 0


def dump(path):
    data = Path(path).read_bytes()
    for n, tm, value in rb6_records(data[:9 * 12]):
        print(f'header {n}: {tm} {value!r}')
    for tm, value in rb6_series(data):
        print(f'{tm} {value!r}')


def main(argv):
    if len(argv) == 3 and argv[1] == 'write':
        write(argv[2])
    elif len(argv) == 3 and argv[1] == 'check':
        return check(argv[2])
    elif len(argv) == 3 and argv[1] == 'dump':
        dump(argv[2])
    elif len(argv) == 7 and argv[1] == 'sha256':
        blocks, *params = argv[2:]
        print(hashlib.sha256(rb6_new(int(blocks), *map(float, params))).hexdigest())
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
