#!/usr/bin/env python3
"""RedNotebook and Quillmark exchange a journal both ways, through
RedNotebook's own storage module (Debian package "rednotebook"):

  quillmark-cli export --format rednotebook  ->  RedNotebook loads every day,
  RedNotebook adds a day and saves           ->  quillmark-cli import reads it,

and our JSON export of the result holds what both wrote, character for
character. Usage: rednotebook_interop.py PATH/TO/quillmark-cli"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, "/usr/share/rednotebook")
from rednotebook import storage  # noqa: E402

TOOL = os.path.abspath(sys.argv[1])
ENTRIES = [
    {"date": "2026-12-01", "text": "First line\r\nsecond: with a colon\r\n\r\n  indented # not a comment",
     "bookmark": "", "keywords": [], "enciphered": False},
    {"date": "2026-12-05", "text": "Caf\u00e9 & 'quotes' \"double\" \u2014 smile \U0001F600",
     "bookmark": "Birthday", "keywords": ["friends", "tea"], "enciphered": False},
    {"date": "2026-12-31", "text": "- starts like a list\r\n? and odd: yaml", "bookmark": "",
     "keywords": ["year-end"], "enciphered": False},
]


def tool(storage_dir, *args):
    done = subprocess.run([TOOL, "--storage", storage_dir, "--settings",
                           os.path.join(storage_dir, "settings.ini"), *args],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"quillmark-cli {' '.join(args)}: exit {done.returncode}: {done.stderr}")
    return done.stdout


def check(what, got, wanted):
    if got != wanted:
        sys.exit(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")


def main():
    with tempfile.TemporaryDirectory() as root:
        store = os.path.join(root, "store")
        os.mkdir(store)
        data = os.path.join(root, "rednotebook-data")
        source = os.path.join(root, "in.json")
        with open(source, "w", encoding="utf-8") as f:
            json.dump({"format": "quillmark", "version": 1, "owner": "Ann", "entries": ENTRIES}, f)
        tool(store, "create", "Ann")
        tool(store, "import", "--diary", "Ann", "--format", "json", "--from", source)
        check("export", tool(store, "export", "--diary", "Ann", "--format", "rednotebook",
                             "--to", data), "Exported 3 entries.\n")

        # RedNotebook reads what we wrote...
        months = storage.load_all_months_from_disk(data)
        december = months["2026-12"]
        for entry in ENTRIES:
            day = december.get_day(int(entry["date"][8:]))
            check(f"text of {entry['date']}", day.text, entry["text"].replace("\r\n", "\n"))
            tags = [c for c, e in day.get_category_content_pairs().items() if not e]
            check(f"tags of {entry['date']}", sorted(tags), sorted(entry["keywords"]))
        check("bookmark", december.get_day(5).get_entries("Bookmark"), ["Birthday"])

        # ...and writes a day of its own, which we read back.
        day = december.get_day(20)
        day.text = "Written in RedNotebook\nwith \u00fcml\u00e4uts and \u2603"
        content = day.content
        content["garden"] = None  # a tag, as RedNotebook keeps one now
        content["Cooking"] = {"Pasta": None}
        day.content = content
        december.edited = True
        storage.save_months_to_disk(months, data, saveas=True)

        tool(store, "create", "Bob")
        out = tool(store, "import", "--diary", "Bob", "--format", "rednotebook", "--from", data)
        check("import", out.splitlines()[0], "Import successful.")
        result = os.path.join(root, "out.json")
        tool(store, "export", "--diary", "Bob", "--format", "json", "--to", result)
        with open(result, encoding="utf-8") as f:
            got = json.load(f)["entries"]
        wanted = [dict(e, enciphered=True) for e in ENTRIES]
        wanted.insert(2, {"date": "2026-12-20",
                          "text": "Written in RedNotebook\r\nwith \u00fcml\u00e4uts and \u2603"
                                  "\r\n\r\nCooking: Pasta",
                          "bookmark": "", "keywords": ["garden"], "enciphered": True})
        got = [dict(e, enciphered=True) for e in got]  # the cipher depends on the key drawn
        check("entries after the way round", got, wanted)
    print("RedNotebook interop: both ways, every character kept.")


if __name__ == "__main__":
    main()
