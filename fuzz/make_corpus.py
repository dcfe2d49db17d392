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


def word_list(groups, length, pad=20):
    """A word list: 26 index records, the count, then each letter's header
    and its words (`groups` maps letters to their words, in the order given)."""
    body, index, at = [], [], 28
    for letter in "abcdefghijklmnopqrstuvwxyz":
        index.append(at)
        body.append(letter)
        body.extend(groups.get(letter, []))
        at += 1 + len(groups.get(letter, []))
    texts = [str(n) for n in index] + [str(at - 1)] + body
    return b"".join(record(t.ljust(pad), length) for t in texts)


def new_learned_list():
    texts = [str(28 + k).ljust(20) for k in range(26)] + ["53"]
    texts += [c.ljust(20) for c in "abcdefghijklmnopqrstuvwxyz"]
    return b"".join(record(t, 35) for t in texts)


# Version 1.0 cipher: decoding adds key number k (1..20, again from 1).
OLD_KEY = [(k % 5) + 1 for k in range(1, 21)]


def old_encode(text):
    return "".join(chr(ord(c) - OLD_KEY[i % 20]) for i, c in enumerate(text))


def gen_info(blocks, count=None):
    lines = [str(3 * k) for k in OLD_KEY] + ["0", old_encode(str(len(blocks) if count is None else count))]
    lines += ["0"] * 5
    for name, owner, password, size in blocks:
        lines += [old_encode(name), old_encode(owner), old_encode(password), old_encode(str(size))]
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def old_diary(entries, size, count=None):
    length = 8 * size + 16
    n = len(entries) if count is None else count
    data = record(old_encode("%05d" % n if n >= 0 else "%05d" % n), length)
    for date, text in entries:
        data += record(old_encode(date + text), length)
    return data


def convert_seed(info, qmu):
    return bytes([len(info) & 0xFF, len(info) >> 8]) + info + qmu


def seal_file(items, ops=1, mem=8192, version=1, count=None):
    out = b"QMSL" + version.to_bytes(2, "little") + b"\0\0"
    out += ops.to_bytes(8, "little") + mem.to_bytes(8, "little")
    out += bytes(range(16)) + bytes(range(16, 32)) + bytes(24) + bytes(range(48))
    out += (len(items) if count is None else count).to_bytes(4, "little")
    for date, tag in items:
        out += date.encode("latin-1") + bytes([tag]) * 16
    return out + bytes([7]) * 32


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

    main_list, learned, convert, sealed, settings = b"\x04", b"\x05", b"\x06", b"\x07", b"\x08"
    small = {"a": ["apple"], "r": ["river"], "w": ["walk", "whistle"]}
    yield "wordlist-main-small", main_list + word_list(small, 22)
    yield "wordlist-main-words-out-of-order", main_list + word_list({"r": ["rye", "river"]}, 22)
    yield "wordlist-main-cut-short", main_list + word_list(small, 22)[:22 * 40]
    swapped = bytearray(word_list(small, 22))
    swapped[0:22], swapped[22:44] = swapped[22:44], swapped[0:22]
    yield "wordlist-main-index-out-of-order", main_list + bytes(swapped)
    yield "wordlist-main-count-past-end", main_list + record("9999".ljust(20), 22).join(
        [word_list(small, 22)[:22 * 26], word_list(small, 22)[22 * 27:]])
    yield "wordlist-learned-new", learned + new_learned_list()
    yield "wordlist-learned-with-words", learned + word_list(
        {"q": ["quay", "quill"], "z": ["zest"]}, 35, pad=33)
    # Found by fuzzing: Learn called a word in capitals the word itself, and
    # learned into a list out of order, so the look-up then missed the word.
    yield "wordlist-learned-word-in-capitals", learned + word_list({"q": ["qUill", "quay"]}, 35, pad=33)
    yield "wordlist-learned-out-of-order", learned + word_list({"q": ["quay", "qUill"]}, 35, pad=33)
    yield "wordlist-learned-count-beyond-record", learned + bytes([0xFF, 0x00]) + new_learned_list()[2:]
    entries = [("06-01-1996", "First day."), ("06-03-1996", "Rain again.")]
    info = gen_info([("diary.qmu", "Ann Example", "Secret", 20)])
    yield "convert-two-entries", convert + convert_seed(info, old_diary(entries, 20))
    yield "convert-no-entries", convert + convert_seed(info, old_diary([], 20))
    yield "convert-dates-out-of-order", convert + convert_seed(info, old_diary(entries[::-1], 20))
    yield "convert-count-beyond-file", convert + convert_seed(info, old_diary(entries, 20, count=9))
    yield "convert-not-listed", convert + convert_seed(
        gen_info([("other.qmu", "Bob", "", 20)]), old_diary(entries, 20))
    yield "convert-geninfo-cut-short", convert + convert_seed(info[:40], old_diary(entries, 20))
    yield "convert-size-zero", convert + convert_seed(
        gen_info([("diary.qmu", "Ann Example", "", 0)]), old_diary(entries, 20))
    yield "seal-two-items", sealed + seal_file([("06-01-1996", 1), ("06-03-1996", 2)])
    yield "seal-no-items", sealed + seal_file([])
    yield "seal-count-beyond-file", sealed + seal_file([("06-01-1996", 1)], count=5)
    yield "seal-limits-out-of-range", sealed + seal_file([], mem=1 << 40)
    yield "seal-version-2", sealed + seal_file([], version=2)
    yield "seal-cut-short", sealed + seal_file([])[:100]
    yield "settings-typical", settings + (
        b"[Form]\nLeft=120\nTop=50\n\n[FileAccess]\nStorageDir=/home/ann/Diaries\n"
        b"\n[Drives]\nA%3A=/media/ann/stick\n")
    yield "settings-quoted-and-escaped", settings + (
        b"[Form]\r\nTop=\"a, \\\"b\\\" \"\r\nLeft=\\x20ac\r\n[Drives]\r\nA%3A=\"/media/x, y\"\r\n")
    yield "settings-general-and-lists", settings + (
        b"[General]\nname=value\n[Form]\nLeft=1, 2, 3\nTop=@ByteArray(abc)\n")
    yield "settings-no-final-line-break", settings + b"[Form]\nTop=7"
    yield "settings-section-twice", settings + b"[Form]\nTop=1\n[FileAccess]\nx=2\n[Form]\nTop=3\n"
    # Found by fuzzing: a last value left open (quotes or a lone backslash)
    # or an escaped line break took the rewrite's line break, and the keys
    # added after it, into itself;
    # a section name opening quotes took the sections after it.
    yield "settings-quotes-open-at-end", settings + b"[Form]\nLeft=1\n[Drives]\nA%3A=\"/media/x, y\r\n"
    yield "settings-lone-backslash-at-end", settings + b"[Form]\nLeft=1 \\"
    yield "settings-escaped-line-break-at-end", settings + b"[Form]\nLeft=1 \\\r\r"
    yield "settings-section-name-opens-quotes", settings + b"[Odd\"name]\n\"\n[Drives]\nA%3A=/media/a\n"
    yield "settings-continued-line", settings + b"[Form]\nLeft=one\\\ntwo\nTop=5\n"
    # Found by fuzzing: an indented section line after a comment was read
    # as a key, and written back took the key set after it into its section.
    yield "settings-indented-section-after-comment", settings + b"[Form;\n\t[="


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
