#!/usr/bin/env python3
"""Writes the fuzz driver's seed corpus (fuzz/corpus by default): small valid
and damaged diary data files, exported entries files and companion files,
each built byte by byte from docs/formats/, never by the program's writers.
The first byte of every seed is the driver's shape (see reader_fuzz.cpp)."""

import os
import sys

# The header table built into the program (only digits 1-30 are used).
TABLE = "110111011011101101110110111011011101101110110111011011101101"
KEY = "".join("%02d" % ((k * 7) % 60 + 1) for k in range(30))


def header_positions():
    for p in range(2, 29, 2):
        yield p
    while True:
        for p in range(1, 30, 2):
            yield p


def header_encipher(text):
    out = []
    for ch, p in zip(text, header_positions()):
        if ch == " ":
            out.append(ch)
            continue
        code = ord(ch) + int(TABLE[p - 1:p + 1])
        assert code <= 255, "the header table cannot encipher %r" % ch
        out.append(chr(code))
    return "".join(out)


def entry_encipher(text, key=KEY):
    values = [int(key[2 * k:2 * k + 2]) for k in range(30)]
    out = []
    for j, ch in enumerate(text.strip(" \t\r\n")):
        code = ord(ch) + values[j % 30]
        assert code <= 255
        out.append(chr(code))
    return "".join(out)


def record(text, length):
    padded = text.ljust(length - 2)
    data = padded.encode("latin-1")
    return bytes([len(data) & 0xFF, len(data) >> 8]) + data


def diary_header(last, length_field, owner="Ann Example", password=""):
    h = KEY + "X" * 10 + "X" + "X" * 16 + "X" * 73 + "0"
    h += "%05d" % last + length_field.ljust(5)[:5]
    h += owner.ljust(55) + password.ljust(15) + " " * 12
    h += "10100110" + "2"
    for bold, size in (("False", "010"), ("True ", "010"), ("False", "008")):
        h += "Arial".ljust(65) + bold + "False" + size
    h += " " * 4 + "0000" + "0000" + "4830" + "7380"
    for colour in ("&H00FFFFFF&", "&H00000000&", "&H00C0C0C0&", "&H00000000&",
                   "&H00800080&", "&H00FFFFFF&", "&H00C0C0C0&", "&H00000000&"):
        h += colour.ljust(20)
    h += "Swirl.bmp".ljust(12) + "dddd, mmmm d, yyyy".ljust(20)
    assert len(h) == 708
    return h


ENTRIES = [("06-01-1996", False, "First day.\r\nA walk by the river."),
           ("06-03-1996", True, "Enciphered: the second entry."),
           ("06-15-1996", False, "")]


def entry_text(date, enciphered, text):
    return date + ("1" if enciphered else "0") + (entry_encipher(text) if enciphered else text)


def diary(entries=ENTRIES, length=720, length_field=None, last=None, password=""):
    last = len(entries) + 1 if last is None else last
    field = length_field if length_field is not None else "%05d" % length
    data = record(header_encipher(diary_header(last, field, password=password).rstrip()), length)
    for e in entries:
        data += record(entry_text(*e), length)
    return data


def export_file(entries=ENTRIES[:2], length=120, password=None, key=KEY, last=None):
    last = len(entries) + 1 if last is None else last
    h = "%05d" % last + "%05d" % length + key
    if password is not None:
        h += password.ljust(15)
    data = record(header_encipher(h.rstrip()), length)
    for e in entries:
        data += record(entry_text(*e), length)
    return data


def bookmarks(items):
    data = record("%05d" % (len(items) + 1) + " " * 40, 47)
    for date, mark in items:
        data += record((date + mark).ljust(45), 47)
    return data


def keywords(items):
    data = record("%05d" % (len(items) + 1) + " " * 205, 212)
    for date, words in items:
        data += record((date + "".join(w.ljust(20) for w in words)).ljust(210), 212)
    return data


def scratchpad(note):
    return record(entry_encipher(note), 2002)


def plain_header_seed(plain, rest):
    data = plain.encode("latin-1")
    return bytes([len(data) & 0xFF, len(data) >> 8]) + data + rest


def seeds():
    raw, plain_diary, exported, plain_export = b"\x00", b"\x01", b"\x02", b"\x03"
    good = diary()
    yield "diary-three-entries", raw + good
    yield "diary-with-password", raw + diary(password="secret", length=800, length_field="800")
    yield "diary-no-entries", raw + diary(entries=[])
    # Damage the reader must report: a count beyond its record, a file cut
    # short, a last record the file does not hold, a record length out of range.
    bad_count = bytearray(good)
    bad_count[720:722] = bytes([0xFF, 0x7F])
    yield "diary-count-beyond-record", raw + bytes(bad_count)
    yield "diary-cut-short", raw + good[:720 * 2 + 30]
    yield "diary-last-record-past-end", raw + diary(last=9)
    yield "diary-record-length-99999", raw + diary(length_field="99999")
    yield "diary-header-not-deciphering", raw + record("\xff" * 700, 720)
    entries = b"".join(record(entry_text(*e), 720) for e in ENTRIES)
    yield "plain-header-then-entries", plain_diary + plain_header_seed(
        diary_header(4, "00720").rstrip(), entries)
    yield "plain-header-cut-off", plain_diary + plain_header_seed(diary_header(4, "00720")[:31], b"")
    yield "exported-two-entries", exported + export_file()
    yield "exported-protected", exported + export_file(password="secret")
    yield "exported-fewer-records-than-promised", exported + export_file(last=6)
    yield "exported-key-value-61", exported + export_file(key="61" + KEY[2:])
    yield "exported-header-too-short", exported + record(header_encipher("00003001200102"), 120)
    plain = "%05d" % 3 + "%05d" % 120 + KEY
    yield "exported-plain-header", plain_export + plain_header_seed(
        plain, b"".join(record(entry_text(*e), 120) for e in ENTRIES[:2]))
    yield "bookmarks", raw + bookmarks([("06-01-1996", "Birthday"), ("06-03-1996", "Rain")])
    yield "bookmarks-saved-empty", raw + record("1", 47)
    yield "bookmarks-count-beyond-file", raw + record("00009" + " " * 40, 47)
    yield "bookmarks-dates-out-of-order", raw + bookmarks([("06-03-1996", "Later"), ("06-01-1996", "Earlier")])
    yield "keywords", raw + keywords([("06-01-1996", ["walk", "river"]), ("06-15-1996", ["rain"])])
    yield "keywords-not-whole-records", raw + keywords([("06-01-1996", ["walk"])])[:300]
    yield "scratchpad", raw + scratchpad("Buy stamps.\r\nCall Bob.")
    yield "scratchpad-count-beyond-file", raw + bytes([0xD0, 0x07]) + b"short"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
