#!/usr/bin/env python3
"""tests/check_commands.py reads the commands a script runs: each case a snippet and
the commands it must find, no more (quoted text, case patterns, here-documents,
arrays and the wrappers' own arguments are no commands)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_commands import from_a_package, shell_commands  # noqa: E402

CASES = [
    ("a pipeline and a list", "grep -q x file | sort && cut -f1 || tail -n 1; head", ["grep", "sort", "cut", "tail", "head"]),
    ("substitutions in and out of quotes", 'echo "$(basename "$(realpath x)")" `hostname`', ["basename", "realpath", "hostname"]),
    ("process substitution", "while read -r l; do :; done < <(find . -type f)", ["find"]),
    ("quoted text is no command", 'echo "run: sudo apt-get install x; then git" \'ls\'', []),
    ("assignments before a command", "LANG=C TZ=UTC sort file; x=$(id -u)", ["sort", "id"]),
    ("wrappers and their arguments", "env -u A B=1 diff a b; timeout -s KILL 20 ctest; taskset -c 0,1 make; xargs -n 1 touch",
     ["env", "diff", "timeout", "ctest", "taskset", "make", "xargs", "touch"]),
    ("a step runs its command", "step build cmake --build x", ["cmake"]),
    ("a look-up runs nothing", "command -v npm >/dev/null || packages+=(npm)", []),
    ("arrays hold words", "packages=(\n  g++ cmake\n  chromium\n)\nmissing+=(x)", []),
    ("case patterns", "case $1 in\n  --lan) bind=1 ;;\n  a|b) cp x y ;;\n  *) exit 2 ;;\nesac\nmv a b",
     ["cp", "mv"]),
    ("tests and arithmetic", "[[ $a == b && -f c ]] && rm c; (( n > 1 )) && ls; [ -d x ] || mkdir x",
     ["rm", "ls", "mkdir"]),
    ("redirections", "sed s/a/b/ <in >out 2>&1; : >\"$f\"; cat <<< text", ["sed", "cat"]),
    ("here-documents", "cat >f <<EOF\nrm -rf / ; git push\nEOF\ncmp a b", ["cat", "cmp"]),
    ("functions", "build() {\n  make -C x\n}\nbuild", ["make"]),
    ("comments and continued lines", "# git push\nnode \\\n  page.cjs # and npm", ["node"]),
    ("the repository's own programs and variables", 'scripts/setup.sh; "$garage" run; build/x/y --z', []),
    ("a script's interpreter", "#!/usr/bin/env bash\nexit 0", ["bash"]),
]


def main():
    failed = 0
    for name, snippet, expected in CASES:
        found, functions = shell_commands(snippet)
        names = sorted({command for command, _ in found if command not in functions and from_a_package(command)})
        if names != sorted(expected):
            print(f"FAIL {name}: found {names}, expected {expected}")
            failed += 1
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
