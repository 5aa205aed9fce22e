#!/usr/bin/env python3
"""Counter files, written and read independently of the C++ code.

  counter_files.py write DIR      writes the fixture files into DIR
  counter_files.py check DIR      exit 1 when a fixture in DIR differs from what write gives
  counter_files.py dump FILE      prints an RB6 file's header and data records
  counter_files.py sha256 BLOCKS P1 P2 P3 P4
                                  SHA-256 of a new RB6 file of BLOCKS blocks, parameters P1..P4

15-minute files: a '<16i' header, then slots of BytesProWert bytes at 64 + j * BytesProWert,
'<3i' (Tm, length, value) in a 15-minute series, '<i' (value) in an interval file.

RB6 files: 12-byte records '<id' (Tm, value), record n at (n - 1) * 12; records 1 to 9 are the
header, data from record 10 up to the position kept in record 2.
"""
import datetime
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


def rb6_increments():
    """Increments 5, 7.25 and 1 at 01.01.2024 00:15, 00:30 and 00:45 written into a new 1-block
    file: the running total starts at 0 a quarter hour before the first row."""
    t0 = 1704067200
    data = rb6_new(1, 1.0, 1.0, 0.0, 0.0)
    series = [(t0, 0.0), (t0 + 900, 5.0), (t0 + 1800, 12.25), (t0 + 2700, 13.25)]
    for n, (tm, value) in enumerate(series, start=10):
        RB6.pack_into(data, (n - 1) * 12, tm, value)
    RB6.pack_into(data, 12, t0 + 2700, 13.0)
    RB6.pack_into(data, 60, 13, 13.25)
    return data


HEADER15P = struct.Struct('<16i')
T0 = 1704067200  # 01.01.2024 00:00


def date_fields(tm):
    d = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=max(tm, 0))
    return [d.day, d.month, d.year, d.hour, d.minute, d.second]


def p15_new(tm, days, interval, start=0):
    """The bytes of a new 15-minute series (interval 0) or interval file."""
    values = 3 if interval == 0 else 1
    slots = days * 96 if interval == 0 else round(days * 1440 / interval)
    data = bytearray(64 + slots * 4 * values)
    HEADER15P.pack_into(data, 0, slots, 0, 0, *date_fields(tm), 4 * values, interval, start,
                        0, 0, 0, 0)
    return data


def p15_header(data):
    return list(HEADER15P.unpack_from(data, 0))


def p15_quarter_hour_series(created, first_slot, values):
    """A meter's 10-day series created at `created` with the samples `values` in the slots from
    `first_slot` on, stamped T + slot x 900; the newest sample is slot 4 at T + 3600."""
    data = p15_new(created, 10, 0)
    for slot, value in enumerate(values, start=first_slot):
        struct.pack_into('<3i', data, 64 + slot * 12, T0 + slot * 900, 900, value)
    header = p15_header(data)
    header[1:3] = [4, 517]
    header[3:9] = date_fields(T0 + 3600)
    header[12] = T0 + 3600
    HEADER15P.pack_into(data, 0, *header)
    return data


def p15_samples_written():
    """A meter's 10-day series after the samples T + 900 .. T + 3600 (250, 300, 450, 100)."""
    return p15_quarter_hour_series(T0, 1, [250, 300, 450, 100])


def p15_quarter_hours():
    """A meter's 10-day series with 999 at T and 250, 300, 450, 100 at T + 900 .. T + 3600: the
    sample at T lies before the period that starts there."""
    return p15_quarter_hour_series(T0 - 900, 0, [999, 250, 300, 450, 100])


FIXTURES = {
    'rb6_neu_1block.orvo': lambda: rb6_new(1),
    'rb6_zuwachs.orvo': rb6_increments,
    'p15_1tag.15p': lambda: p15_new(T0, 1, 0),
    'p15_60min_2tage.dat': lambda: p15_new(T0, 2, 60),
    'p15_7min_1tag.dat': lambda: p15_new(T0, 1, 7),
    '00004711.15p': p15_samples_written,
    '00004712.15p': p15_quarter_hours,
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
    if not path.endswith('.orvo'):
        header = p15_header(data)
        print('header', header)
        width = header[9]
        for j in range(header[0]):
            fields = struct.unpack_from(f'<{width // 4}i', data, 64 + j * width)
            if any(fields):
                print(j, *fields)
        return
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
