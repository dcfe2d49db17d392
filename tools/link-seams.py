#!/usr/bin/env python3
"""The folders of src/core and src/ui as the linker sees them: a folder that
calls a function defined in another depends on it just as an include would.
Reads the compiled objects of a build directory, adds the edges the includes
give, and fails on a cycle, naming its folders."""
import os
import re
import subprocess
import sys

build = sys.argv[1]
failed = False
for tree, target in (("core", "quillmark_core"), ("ui", "quillmark_ui")):
    objects_dir = os.path.join(build, "src", tree, "CMakeFiles", target + ".dir")
    if not os.path.isdir(objects_dir):
        print(f"link seams: no objects of src/{tree} in {build}; build first")
        sys.exit(1)
    defined, wanted = {}, {}
    for folder in sorted(os.listdir(objects_dir)):
        path = os.path.join(objects_dir, folder)
        # Qt's generated meta-object code calls every folder's slots and is
        # called by every folder's classes: it is the toolkit's, not a seam.
        if not os.path.isdir(path) or folder.endswith("_autogen"):
            continue
        # An object whose source is gone (moved or deleted since an earlier
        # build) is no longer linked: its symbols would draw edges that the
        # program does not have.
        sources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", tree,
                               folder)
        objects = [os.path.join(path, f) for f in os.listdir(path) if f.endswith(".o")
                   and os.path.exists(os.path.join(sources, f[:-2]))]
        if not objects:
            continue
        out = subprocess.run(["nm", "--defined-only", "-g"] + objects, capture_output=True,
                             text=True, check=True).stdout
        # Strong definitions only: inline functions and templates (weak) are
        # compiled into every object that uses them.
        for line in out.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] in "TDBR":
                defined.setdefault(parts[2], folder)
        out = subprocess.run(["nm", "-u"] + objects, capture_output=True, text=True,
                             check=True).stdout
        wanted[folder] = {line.split()[-1] for line in out.splitlines() if line.strip()
                          and not line.endswith(":")}
    edges = set()
    for folder, symbols in wanted.items():
        for symbol in symbols:
            owner = defined.get(symbol)
            if owner and owner != folder:
                edges.add((folder, owner))
    include = re.compile(r'#include "' + tree + r'/([a-z_]+)/')
    source_root = os.path.join("src", tree)
    for folder in os.listdir(source_root):
        folder_path = os.path.join(source_root, folder)
        if not os.path.isdir(folder_path):
            continue
        for name in os.listdir(folder_path):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder_path, name), encoding="utf-8") as f:
                for other in include.findall(f.read()):
                    if other != folder:
                        edges.add((folder, other))
    result = subprocess.run(["tsort"], input="\n".join(f"{a} {b}" for a, b in sorted(edges)),
                            capture_output=True, text=True)
    if result.returncode != 0:
        print(f"link or include cycle between folders of src/{tree}:")
        print(result.stderr.strip())
        for a, b in sorted(edges):
            print(f"  {a} -> {b}")
        failed = True
sys.exit(1 if failed else 0)
