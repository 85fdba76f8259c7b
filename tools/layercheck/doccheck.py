#!/usr/bin/env python3
"""Checks that README.md and docs/*.md name only code that exists and one language count, the locale file's.

Fails, naming file and line, when
  - a path of a code folder in backquotes (`engine/core/Log.h`, `tests/unit/view`, `service/center/BrumoCenter`)
    names nothing that exists: a file, a folder, or a file of that name with any extension;
  - a number of languages ("43 languages", "43 interface languages", "(43 of them)") is not the number of
    language columns of assets/Brumo/Setting/Localelanguage.txt.

Usage: doccheck.py [--root DIR]      (python3 standard library only)
"""

import argparse
import glob
import os
import re
import sys

CODE_FOLDERS = ("app", "car", "cmake", "docs", "engine", "levels", "parallax", "platform", "plugins", "scripts",
                "service", "shell", "tests", "toolkit", "tools", "touch", "view")
PATH = re.compile(r"`((?:%s)/[A-Za-z0-9_./-]*)`" % "|".join(CODE_FOLDERS))
COUNT = re.compile(r"\b(\d+)\s+(?:interface\s+)?languages\b|\((\d+) of them\)")
LOCALE_FILE = "assets/Brumo/Setting/Localelanguage.txt"


def language_count(root, problems):
    """The language columns of the locale file's header row: group, key, then 0, 1, 2, ... in order."""
    path = os.path.join(root, LOCALE_FILE)
    try:
        with open(path, encoding="utf-8-sig") as f:
            header = f.readline().rstrip("\r\n").split("\t")
    except OSError as e:
        problems.append(f"{LOCALE_FILE}:1: cannot read: {e.strerror}")
        return None
    numbers = header[2:]
    if header[:2] != ["group", "key"] or numbers != [str(i) for i in range(len(numbers))]:
        problems.append(f"{LOCALE_FILE}:1: the header row is not 'group, key, 0, 1, 2, ...'")
        return None
    return len(numbers)


def check(root):
    problems = []
    count = language_count(root, problems)
    docs = ["README.md"] + sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    for rel in docs:
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            for m in PATH.finditer(line):
                named = m.group(1).rstrip("/")
                full = os.path.join(root, named)
                if not (os.path.exists(full) or glob.glob(glob.escape(full) + ".*")):
                    problems.append(f"{rel}:{number}: names `{named}`, which does not exist")
            for m in COUNT.finditer(line):
                said = int(m.group(1) or m.group(2))
                if count is not None and said != count:
                    problems.append(f"{rel}:{number}: says {said} languages; {LOCALE_FILE} has {count}")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    args = parser.parse_args(argv)
    problems = check(os.path.abspath(args.root))
    for p in problems:
        print(p)
    print(f"doccheck: {len(problems)} problem(s)" if problems else "doccheck: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
