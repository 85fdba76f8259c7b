#!/usr/bin/env python3
"""Checks the project's layers against the one table of them (tools/layercheck/layers.txt).

Fails, naming file and line, when
  - a source file includes a header of a folder above its own, or of one its folder may not see;
  - game code (a folder that wraps no outside library) includes an SDL, Box2D, curl, SQLite or pixman header;
  - a folder's CMakeLists.txt links a library of a folder it may not see, or an outside library it does not wrap;
  - the module list of the top CMakeLists.txt differs from the table, or names a folder that is not there;
  - the table itself lists a folder below one it depends on, or a folder that does not exist;
  - the drawing of the table in docs/architecture.md (between its layers markers) is not the table's.

Usage: layercheck.py [--root DIR] [--table FILE] [--write-doc]      (python3 standard library only)
  --write-doc  rewrites the drawing in docs/architecture.md from the table instead of checking it
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx", ".def")

# Outside libraries by family: how their headers are included and how CMake names their targets.
LIBRARIES = {
    "SDL": (re.compile(r"^SDL"), re.compile(r"^SDL2(_\w+)?::")),
    "box2d": (re.compile(r"^box2d/"), re.compile(r"^box2d::")),
    "curl": (re.compile(r"^curl/"), re.compile(r"^CURL::")),
    "sqlite3": (re.compile(r"^sqlite3\.h$"), re.compile(r"^SQLite::")),
    "pixman": (re.compile(r"^pixman"), re.compile(r"^PkgConfig::PIXMAN$")),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class Layer:
    def __init__(self, folder, deps, libs, line):
        self.folder = folder
        self.deps = deps
        self.libs = libs
        self.line = line
        self.everything = deps == ["*"]


class Checker:
    def __init__(self, root, table):
        self.root = root
        self.table = table
        self.problems = []
        self.layers = []
        self.by_folder = {}
        self.visible = {}
        self.counts = {"files": 0, "includes": 0, "links": 0}

    def problem(self, path, line, message):
        rel = os.path.relpath(path, self.root) if os.path.isabs(path) else path
        self.problems.append(f"{rel}:{line}: {message}")

    # --- the table -------------------------------------------------------------------------------------------

    def read_table(self):
        try:
            lines = read(self.table).splitlines()
        except OSError as e:
            self.problem(self.table, 0, f"cannot read the layer table: {e.strerror}")
            return False
        for number, text in enumerate(lines, 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            if ":" not in text:
                self.problem(self.table, number, f"'{text}' is not 'folder : folders it may include | libraries'")
                continue
            folder, rest = (part.strip() for part in text.split(":", 1))
            deps_text, _, libs_text = rest.partition("|")
            deps, libs = deps_text.split(), libs_text.split()
            if folder in self.by_folder:
                self.problem(self.table, number, f"'{folder}' is listed twice (first on line {self.by_folder[folder].line})")
                continue
            if deps != ["*"]:
                for dep in deps:
                    if dep not in self.by_folder:
                        self.problem(self.table, number,
                                     f"'{folder}' may include '{dep}', which is not on an earlier line: the table goes "
                                     "bottom up, a folder lists only folders below it")
                for lib in libs:
                    if lib not in LIBRARIES:
                        self.problem(self.table, number,
                                     f"'{lib}' is not a library the check knows ({', '.join(LIBRARIES)})")
            if not os.path.isdir(os.path.join(self.root, folder)):
                self.problem(self.table, number, f"folder '{folder}' does not exist")
            layer = Layer(folder, deps, libs, number)
            self.layers.append(layer)
            self.by_folder[folder] = layer
        for layer in self.layers:
            seen, todo = set(), [d for d in layer.deps if d in self.by_folder]
            while todo:
                d = todo.pop()
                if d not in seen:
                    seen.add(d)
                    todo.extend(x for x in self.by_folder[d].deps if x in self.by_folder)
            self.visible[layer.folder] = seen
        return True

    def folder_of(self, rel):
        best = None
        for folder in self.by_folder:
            if (rel == folder or rel.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def may_see(self, src, dst):
        return src == dst or self.by_folder[src].everything or dst in self.visible[src]

    def wraps(self, folder, lib):
        layer = self.by_folder[folder]
        return layer.everything or lib in layer.libs or "*" in layer.libs

    def wrappers(self, lib):
        return ", ".join(l.folder for l in self.layers if not l.everything and lib in l.libs) or "none"

    def why_not(self, src, dst):
        order = [l.folder for l in self.layers]
        if order.index(dst) > order.index(src):
            return f"'{dst}' is a layer above '{src}'"
        return f"'{src}' may not see '{dst}' (not among the folders its table line reaches)"

    # --- includes --------------------------------------------------------------------------------------------

    def source_files(self):
        for top in sorted(os.listdir(self.root)):
            path = os.path.join(self.root, top)
            if top.startswith(".") or top.startswith("build") or not os.path.isdir(path):
                continue
            for dirpath, dirnames, filenames in os.walk(path):
                dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and d != "__pycache__")
                for name in sorted(filenames):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield os.path.relpath(os.path.join(dirpath, name), self.root).replace(os.sep, "/")

    def check_includes(self):
        tops = {f.split("/")[0] for f in self.by_folder}
        for rel in self.source_files():
            src = self.folder_of(rel)
            if src is None:
                self.problem(rel, 1, "this file's folder is not in the layer table")
                continue
            self.counts["files"] += 1
            try:
                text = read(os.path.join(self.root, rel))
            except OSError as e:
                self.problem(rel, 0, f"cannot read: {e.strerror}")
                continue
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                self.counts["includes"] += 1
                header = m.group(2).strip()
                for lib, (header_pattern, _) in LIBRARIES.items():
                    if header_pattern.search(header) and not self.wraps(src, lib):
                        self.problem(rel, number,
                                     f"'{src}' is game code and includes <{header}>; only the folders that wrap {lib} "
                                     f"may ({self.wrappers(lib)})")
                if header.startswith(("../", "./")):
                    self.problem(rel, number, f"includes \"{header}\" by a relative path, which the check cannot place: "
                                              "include it by its path from the project root")
                    continue
                if "/" not in header:
                    continue
                dst = self.folder_of(header)
                if dst is None:
                    if header.split("/")[0] in tops and os.path.exists(os.path.join(self.root, header)):
                        self.problem(rel, number, f"includes \"{header}\", whose folder is not in the layer table")
                    continue
                if not self.may_see(src, dst):
                    self.problem(rel, number, f"includes \"{header}\": {self.why_not(src, dst)}")

    # --- CMake links -----------------------------------------------------------------------------------------

    @staticmethod
    def cmake_commands(text):
        """(name, arguments, line) of every command call, comments and quotes handled."""
        out, i, n, line = [], 0, len(text), 1
        ident = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
        while i < n:
            c = text[i]
            if c == "\n":
                line += 1
                i += 1
            elif c == "#":
                while i < n and text[i] != "\n":
                    i += 1
            elif c == '"':
                i += 1
                while i < n and text[i] != '"':
                    line += text[i] == "\n"
                    i += 2 if text[i] == "\\" else 1
                i += 1
            else:
                m = ident.match(text, i)
                if not m:
                    i += 1
                    continue
                j = m.end()
                while j < n and text[j] in " \t":
                    j += 1
                if j >= n or text[j] != "(":
                    i = m.end()
                    continue
                start_line, depth, k, args, word = line, 1, j + 1, [], ""
                while k < n and depth:
                    ch = text[k]
                    if ch == '"':
                        k += 1
                        while k < n and text[k] != '"':
                            line += text[k] == "\n"
                            word += text[k]
                            k += 2 if text[k] == "\\" else 1
                    elif ch == "#":
                        while k < n and text[k] != "\n":
                            k += 1
                        continue
                    elif ch in "()":
                        depth += 1 if ch == "(" else -1
                        if word:
                            args.append(word)
                            word = ""
                    elif ch.isspace():
                        line += ch == "\n"
                        if word:
                            args.append(word)
                            word = ""
                    else:
                        word += ch
                    k += 1
                out.append((m.group(0).lower(), args, start_line))
                i = k
        return out

    def cmake_files(self):
        for layer in self.layers:
            if layer.everything:
                continue
            base = os.path.join(self.root, layer.folder)
            for dirpath, dirnames, filenames in os.walk(base):
                dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
                if "CMakeLists.txt" in filenames:
                    path = os.path.join(dirpath, "CMakeLists.txt")
                    rel = os.path.relpath(path, self.root).replace(os.sep, "/")
                    if self.folder_of(os.path.dirname(rel)) == layer.folder:
                        yield layer.folder, rel

    def check_links(self):
        parsed, owner = [], {}
        for folder, rel in self.cmake_files():
            commands = self.cmake_commands(read(os.path.join(self.root, rel)))
            parsed.append((folder, rel, commands))
            for name, args, _ in commands:
                if name in ("lavimo_library", "add_library", "add_executable") and args:
                    owner[args[0]] = folder
        for folder, rel, commands in parsed:
            for name, args, number in commands:
                if name == "lavimo_library":
                    items, keep = [], False
                    for a in args[1:]:
                        if a in ("SOURCES", "PUBLIC", "PRIVATE"):
                            keep = a != "SOURCES"
                        elif keep:
                            items.append(a)
                elif name == "target_link_libraries" and args:
                    items = [a for a in args[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
                else:
                    continue
                target = args[0]
                for item in items:
                    self.counts["links"] += 1
                    dst = owner.get(item)
                    if dst is not None and not self.may_see(folder, dst):
                        self.problem(rel, number, f"{target} links {item}: {self.why_not(folder, dst)}")
                    for lib, (_, target_pattern) in LIBRARIES.items():
                        if target_pattern.search(item) and not self.wraps(folder, lib):
                            self.problem(rel, number, f"{target} links {item}, but '{folder}' does not wrap {lib} "
                                                      f"(only {self.wrappers(lib)} do)")

    # --- the top module list ---------------------------------------------------------------------------------

    def check_module_list(self):
        top = os.path.join(self.root, "CMakeLists.txt")
        try:
            commands = self.cmake_commands(read(top))
        except OSError as e:
            self.problem("CMakeLists.txt", 0, f"cannot read: {e.strerror}")
            return
        found = [(args[1:], number) for name, args, number in commands
                 if name == "set" and args and args[0] == "LAVIMO_MODULES"]
        if not found:
            self.problem("CMakeLists.txt", 1, "no set(LAVIMO_MODULES ...) list of the modules")
            return
        modules, number = found[0]
        expected = [l.folder for l in self.layers if not l.everything]
        for m in modules:
            if not os.path.isfile(os.path.join(self.root, m, "CMakeLists.txt")):
                self.problem("CMakeLists.txt", number, f"module '{m}' has no {m}/CMakeLists.txt")
        if modules != expected:
            extra = [m for m in modules if m not in expected]
            missing = [m for m in expected if m not in modules]
            if extra or missing:
                detail = (f"not in the layer table: {' '.join(extra)}; " if extra else "") + \
                         (f"in the table but not built: {' '.join(missing)}" if missing else "")
            else:
                first = next(i for i, (a, b) in enumerate(zip(modules, expected)) if a != b)
                detail = f"order differs from the layer table at '{modules[first]}' (the table has '{expected[first]}')"
            self.problem("CMakeLists.txt", number, f"LAVIMO_MODULES disagrees with the layer table: {detail.rstrip('; ')}")

    # --- the drawing in docs/architecture.md ------------------------------------------------------------------

    DOC = "docs/architecture.md"
    BEGIN, END = "<!-- layers:begin -->\n", "<!-- layers:end -->"

    def doc_table(self):
        rows = ["| layer, bottom up | may include and link (and, through them, what they see) | wraps |",
                "|---|---|---|"]
        for l in self.layers:
            deps = "every folder" if l.everything else " ".join(f"`{d}`" for d in l.deps)
            libs = "every library" if "*" in l.libs else " ".join(l.libs)
            rows.append(f"| `{l.folder}` | {deps} | {libs} |")
        return "\n".join(rows) + "\n"

    def check_doc(self, write=False):
        path = os.path.join(self.root, self.DOC)
        if not os.path.exists(path):
            return
        text = read(path)
        if self.BEGIN not in text or self.END not in text:
            self.problem(self.DOC, 1, f"no {self.BEGIN.strip()} ... {self.END} markers around the layer table")
            return
        head, rest = text.split(self.BEGIN, 1)
        body, tail = rest.split(self.END, 1)
        if body == self.doc_table():
            return
        if write:
            with open(path, "w", encoding="utf-8") as f:
                f.write(head + self.BEGIN + self.doc_table() + self.END + tail)
        else:
            self.problem(self.DOC, head.count("\n") + 2,
                         "the layer table here is not tools/layercheck/layers.txt's: run layercheck.py --write-doc")

    def run(self, write_doc=False):
        if self.read_table():
            self.check_includes()
            self.check_links()
            self.check_module_list()
            self.check_doc(write_doc)
        return self.problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--table", help="the layer table (default: ROOT/tools/layercheck/layers.txt)")
    parser.add_argument("--write-doc", action="store_true", help="rewrite the table's drawing in docs/architecture.md")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    table = os.path.abspath(args.table) if args.table else os.path.join(root, "tools", "layercheck", "layers.txt")
    checker = Checker(root, table)
    problems = checker.run(args.write_doc)
    for p in problems:
        print(p)
    c = checker.counts
    if problems:
        print(f"layercheck: {len(problems)} problem(s) in {c['files']} files, {c['includes']} includes, {c['links']} links")
        return 1
    print(f"layercheck: ok ({len(checker.layers)} layers, {c['files']} files, {c['includes']} includes, {c['links']} links)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
