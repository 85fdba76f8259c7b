#!/usr/bin/env python3
"""Checks that README.md and docs/*.md name only code that exists and one language count, the locale file's.

Fails, naming file and line, when
  - a path of a code folder in backquotes (`engine/core/Log.h`, `tests/unit/view`, `service/center/BrumoCenter`)
    names nothing that exists: a file, a folder, or a file of that name with any extension;
  - a number of languages ("43 languages", "43 interface languages", "(43 of them)") is not the number of
    language columns of assets/Brumo/Setting/Localelanguage.txt;
  - a hook (a static std::function or function pointer member, or a static Install function) declared in a
    header of the game, the runtime or the platform is not named in the Hooks section of docs/architecture.md.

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
HOOK_FOLDERS = ("app", "car", "engine", "parallax", "platform", "plugins", "service", "shell", "toolkit", "touch",
                "view")
FUNCTION_ALIAS = re.compile(r"using\s+(\w+)\s*=\s*std::function<")
STATIC_FUNCTION = re.compile(r"\bstatic\s+std::function<[^;{}]*>\s+(\w+)\s*;")
STATIC_POINTER = re.compile(r"\bstatic\s+[\w:<>,\s*&]+\(\s*\*\s*(\w+)\s*\)\s*\(")
STATIC_INSTALL = re.compile(r"\bstatic\b[^;{}]*\bInstall\s*\(")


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


def hooks(root):
    """(header, line, name) of every hook declared in a header of the shipped folders."""
    found = []
    for top in HOOK_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".hpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                line = lambda m: text.count("\n", 0, m.start()) + 1  # noqa: E731
                for m in list(STATIC_FUNCTION.finditer(text)) + list(STATIC_POINTER.finditer(text)):
                    found.append((rel, line(m), m.group(1)))
                for alias in FUNCTION_ALIAS.findall(text):
                    for m in re.finditer(r"\bstatic\s+%s\s+(\w+)\s*;" % alias, text):
                        found.append((rel, line(m), m.group(1)))
                for m in STATIC_INSTALL.finditer(text):
                    found.append((rel, line(m), os.path.splitext(name)[0] + "::Install"))
    return found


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
    architecture = os.path.join(root, "docs", "architecture.md")
    if os.path.exists(architecture):
        with open(architecture, encoding="utf-8") as f:
            text = f.read()
        section = re.search(r"^## Hooks.*?(?=^## |\Z)", text, re.M | re.S)
        listed = section.group(0) if section else ""
        for header, number, name in hooks(root):
            if not re.search(r"(?<![\w])%s(?![\w])" % re.escape(name), listed):
                problems.append(f"{header}:{number}: hook `{name}` is not in the Hooks section of docs/architecture.md "
                                "(who installs it, who reads it, why it is not an include)")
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
