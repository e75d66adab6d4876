#!/usr/bin/env python3
"""The layers as an allow-list: every #include of every C or C++ file in the tree must
name a file, or a library, that its folder may use.

    check_layers.py [ROOT]

An include is judged by the file it reaches, not by how it is spelled: it is looked up
beside the including file and in every folder a target of ours puts on its include
path (and the tree's root), the first match wins, and `..` and links are resolved, so
"platform/../engine/src/world/world.h" is an engine internal wherever it is written.
An include that reaches no file of the tree is a library, judged by its name.

  platform/            platform/ and the standard library
  game folders         platform/, their own folder, the game folders they name in
                       GAME_USES below, and the standard library
  engine/include/      the engine's public headers: platform/, engine/ public, std
  engine/src/          also the engine's internals, and the libraries of LIBRARIES
  frontend/            platform/, engine/ public, frontend/, SDL, libpng,
                       fontconfig, emscripten.h (in a web page), nlohmann, std
  app/                 platform/, engine/ public, app/, the game folders (for the
                       list of classes), frontend/frontend.h alone, CLI11, std
  bench/, fuzz/        like app/, and their own files and libraries
  tests/               like app/, tests' own files, GoogleTest; tests/engine/ may
                       also reach engine/src/ (white-box tests of engine parts),
                       tests/frontend/ the front end, SDL, libpng and nlohmann
SDL is nowhere below frontend/. A C or C++ file anywhere else is refused: it belongs
to a layer.
"""

import os
import re
import sys

SOURCE_TYPES = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".ixx", ".cppm",
                ".c", ".cc", ".cpp", ".cxx", ".c++", ".m", ".mm")
# Made by builds and tools, never ours to check.
SKIPPED = {".git", ".cache", "build", "node_modules"}
# Where our targets look for quoted and bracketed includes, besides the including
# file's own folder.
INCLUDE_ROOTS = ("platform/include", "game", "engine/include", "engine/src", "frontend/include", "frontend/src",
                 "app/include", "tests", "fuzz", "bench", ".")

GAME_FOLDERS = ("selection", "menu", "race", "navigation", "ads", "music")
# Which other game folders each game folder uses.
GAME_USES = {"selection": (), "menu": ("selection",), "race": ("selection",), "navigation": ("ads",), "ads": (),
             "music": ()}

STD = set("""algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
string string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version""".split())

# Libraries by area, as patterns on the written name ("*" ends a prefix), each with why.
# A library whose code goes into the shipped programs also needs its stanza in
# data/debian/copyright (tests/check_copyright.py reads this table).
LIBRARIES = {
    "engine/src": [
        ("nlohmann/*", "content files: the streaming parser"),
        ("fast_float/*", "number text"), ("fmt/*", "number text"),
        ("TargetConditionals.h", "the host platform's answer on Apple systems"),
        ("fcntl.h", "content files: one open, one read"), ("unistd.h", "content files: one open, one read"),
        ("sys/stat.h", "content files: one open, one read"),
        ("linux/openat2.h", "content files: opened beneath the content folder"),
        ("sys/syscall.h", "content files: opened beneath the content folder"),
        ("sys/random.h", "the string hash key, drawn in one system call"),
        ("sanitizer/asan_interface.h", "freed pool blocks poisoned in sanitized builds"),
        ("box2d/*", "the physics, behind engine/src/physics"),
    ],
    "frontend": [("SDL*", "the window"), ("png.h", "screenshots"), ("fontconfig/*", "the game's faces"),
                 ("emscripten.h", "the web page"), ("nlohmann/*", "the session recording"),
                 ("fcntl.h", "pictures only to regular files"), ("unistd.h", "pictures only to regular files"),
                 ("sys/stat.h", "pictures only to regular files")],
    "app": [("CLI/*", "the command line"), ("unistd.h", "exec of the window program")],
    "bench": [("benchmark/*", "Google Benchmark"), ("unistd.h", "runs garage"), ("spawn.h", "runs garage"),
              ("fcntl.h", "runs garage"), ("sys/wait.h", "runs garage"), ("sys/resource.h", "runs garage"),
              ("malloc.h", "keeps the heap's pages between a benchmark's iterations")],
    "fuzz": [("unistd.h", "reads the input"), ("fcntl.h", "reads the input"),
             ("dlfcn.h", "finds the fuzzer's entry when replaying"),
             ("malloc.h", "counts the heap an input holds")],
    "tests": [("gtest/*", "GoogleTest"), ("gmock/*", "GoogleMock"), ("unistd.h", "scratch files"),
              ("sys/stat.h", "a pipe to refuse")],
    "tests/frontend": [("SDL*", "the window"), ("png.h", "screenshots read back"), ("nlohmann/*", "recordings")],
}
# Headers a build writes, as the kind of file they would be in the tree.
GENERATED = {"app/version.h": "app/src"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]*)[">]')


def area_of(path):
    """The layer a file of the tree belongs to, from its path relative to the root."""
    parts = path.split("/")
    top = parts[0]
    if top == "platform" and len(parts) > 2 and parts[1] in ("include", "src"):
        return "platform"
    if top == "game":
        return f"game:{parts[1]}" if len(parts) > 2 and parts[1] in GAME_FOLDERS else None
    if top == "engine":
        if path.startswith("engine/include/engine/"):
            return "engine/include"
        if path.startswith("engine/src/") and len(parts) > 3:
            return "engine/src"
        return None
    if top in ("frontend", "app", "bench", "fuzz"):
        return top
    if top == "tests":
        return f"tests/{parts[1]}" if len(parts) > 2 and parts[1] in ("engine", "frontend") else "tests"
    return None


def kind_of(path):
    """What an included file of the tree is, from its real path relative to the root."""
    area = area_of(path)
    if area == "platform":
        return "platform" if path.startswith("platform/include/platform/") else "platform/src"
    if area == "frontend":
        return "frontend/include" if path.startswith("frontend/include/frontend/") else "frontend/src"
    if area == "app":
        return "app/include" if path.startswith("app/include/app/") else "app/src"
    return area


def may_reach(area, kind, path, including):
    """Whether a file of `area` may include the file `path`, of kind `kind`."""
    if kind == "platform":
        return True
    if kind is None or area == "platform":
        return kind == "platform/src" and area == "platform"
    if area.startswith("game:"):
        return kind.startswith("game:") and (kind == area or kind[5:] in GAME_USES[area[5:]])
    if kind == "engine/include":
        return True
    if area == "engine/include":
        return False
    if area == "engine/src":
        return kind == "engine/src"
    if area == "frontend":
        return kind in ("frontend/include", "frontend/src")
    # The programs and what runs them: app/, bench/, fuzz/ and tests/.
    if kind.startswith("game:") or kind == "app/include" or path == "frontend/include/frontend/frontend.h":
        return True
    if area == "app":
        return kind == "app/src"
    if area == "tests/engine" and kind == "engine/src":
        return True
    if area == "tests/frontend" and kind in ("frontend/include", "frontend/src"):
        return True
    if area.startswith("tests"):
        return kind.startswith("tests") and (path.startswith("tests/support/") or
                                             os.path.dirname(path) == os.path.dirname(including))
    return kind == area


def library_allowed(area, name):
    if name in STD:
        return True
    if ".." in name.split("/"):
        return False
    areas = [area, "tests"] if area.startswith("tests/") else [area]
    for each in areas:
        for pattern, _ in LIBRARIES.get(each, []):
            if name == pattern or (pattern.endswith("*") and name.startswith(pattern[:-1])):
                return True
    return False


def source_files(root):
    for folder, folders, names in os.walk(root):
        folders[:] = sorted(f for f in folders if f not in SKIPPED and not f.startswith("build"))
        for name in sorted(names):
            if name.endswith(SOURCE_TYPES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def reached(root, including, bracket, written):
    """The real path, relative to `root`, of the tree's file an include reaches; None
    for a library, "" for a file outside the tree."""
    places = ([] if bracket else [os.path.dirname(including)]) + list(INCLUDE_ROOTS)
    for place in places:
        candidate = os.path.join(root, place, written)
        if os.path.isfile(candidate):
            real = os.path.realpath(candidate)
            if not real.startswith(root + os.sep):
                return ""
            return os.path.relpath(real, root).replace(os.sep, "/")
    return None


def main():
    root = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else ".")
    refusals = []
    for path in source_files(root):
        real = os.path.relpath(os.path.realpath(os.path.join(root, path)), root).replace(os.sep, "/")
        area = area_of(real)
        if area is None:
            refusals.append(f"{path}: a C or C++ file outside the layers' folders (platform/include or src, "
                            "game/FOLDER, engine/include/engine or engine/src/CONCERN, frontend, app, bench, fuzz, "
                            "tests)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                found = INCLUDE.match(line)
                if not found:
                    continue
                bracket, written = found.group(1) == "<", found.group(2)
                shown = f"{path}:{number}: #include {found.group(1)}{written}{'>' if bracket else chr(34)}"
                target = reached(root, real, bracket, written)
                if target is None and not bracket and written in GENERATED:
                    if not may_reach(area, GENERATED[written], written, real):
                        refusals.append(f"{shown}: {area}/ may not include this header the build writes")
                    continue
                if target == "":
                    refusals.append(f"{shown}: reaches a file outside the tree")
                elif target is None:
                    if not library_allowed(area, written):
                        refusals.append(f"{shown}: {area}/ may not use this library")
                elif not may_reach(area, kind_of(target), target, real):
                    refusals.append(f"{shown}: reaches {target}, which {area}/ may not include")
    for refusal in refusals:
        print(refusal)
    if refusals:
        print("the layers are crossed: see the rules at the top of tests/check_layers.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
