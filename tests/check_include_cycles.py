#!/usr/bin/env python3
"""Fails when the engine's files include each other in a ring.

    check_include_cycles.py ROOT

A module is a header and its source file, named alike (engine/include/engine/x.h and
engine/src/<concern>/x.cpp are one module): a module includes another when any of its
files does. Every ring of modules is printed with the include lines that close it, and
the exit status is 1. Includes are resolved as the engine's build resolves them:
"engine/x.h" in ROOT/engine/include, any other in ROOT/engine/src, and none that leads
out of the engine counts.
"""

import os
import re
import sys

SOURCE_TYPES = (".h", ".hh", ".hpp", ".inc", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def engine_files(engine):
    for folder, _, names in os.walk(engine):
        for name in names:
            if name.endswith(SOURCE_TYPES):
                yield os.path.realpath(os.path.join(folder, name))


def resolve(engine, including, written):
    places = [os.path.dirname(including), os.path.join(engine, "include"), os.path.join(engine, "src")]
    for place in places:
        path = os.path.realpath(os.path.join(place, written))
        if os.path.isfile(path) and path.startswith(engine + os.sep):
            return path
    return None


def module(path):
    return os.path.splitext(os.path.basename(path))[0]


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion: the rings of `graph` (node -> set)."""
    index, low, on_stack, stack, rings = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for target in edges:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph[target]))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                ring = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    ring.append(member)
                    if member == node:
                        break
                if len(ring) > 1:
                    rings.append(sorted(ring))
    return rings


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.realpath(sys.argv[1])
    engine = os.path.join(root, "engine")
    graph, lines = {}, {}
    for path in engine_files(engine):
        graph.setdefault(module(path), set())
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                found = INCLUDE.match(text)
                target = found and resolve(engine, path, found.group(1))
                if not target or module(target) == module(path):
                    continue
                graph[module(path)].add(module(target))
                graph.setdefault(module(target), set())
                where = f"{os.path.relpath(path, root)}:{number}: #include \"{found.group(1)}\""
                lines.setdefault((module(path), module(target)), []).append(where)
    rings = strongly_connected(graph)
    for ring in rings:
        members = set(ring)
        print("include ring among " + ", ".join(ring) + ":")
        for (source, target), wheres in sorted(lines.items()):
            if source in members and target in members:
                for where in wheres:
                    print("  " + where)
    if rings:
        print("a module that a lower one needs moves into a header of its own, or the lower one takes an interface")
        return 1
    print(f"no include ring among the engine's {len(graph)} modules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
