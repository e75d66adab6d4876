#!/usr/bin/env python3
"""Every program that the scripts and the build run comes from a package that
scripts/setup.sh installs (one it lists, or one that those depend on) or from Debian's
essential set, which every Debian system has: the next program a minimal system
lacks is found here, not on a user's machine.
Run from the source root. The scripts are read, not run: the commands come from a
reading of the shell language that knows its quoting, substitutions, case patterns,
here-documents and the wrappers the scripts use (env, timeout, taskset, xargs, step)."""

import glob
import os
import re
import shutil
import subprocess
import sys

SHELL_FILES = ["scripts/*.sh", "tests/*.sh", ".ci/run"]
PYTHON_FILES = ["tools/*.py"]
CMAKE_FILES = ["CMakeLists.txt", "*/CMakeLists.txt", "cmake/**/*.cmake"]

# What CMake, CPack and the tool chains run without a script or a build file naming it.
BUILD_RUNS = {
    "c++": "CMake's default compiler",
    "make": "the presets' generator",
    "file": "CPack, reading the program for dpkg-shlibdeps",
    "dpkg-shlibdeps": "CPack, for the package's Depends",
    "node": "Emscripten's way of running what it builds",
    "emcc": "the wasm presets' tool chain",
    "em++": "the wasm presets' tool chain",
    "chromium": "tests/web/page_test.cjs, the web page's test",
    "dpkg-source": "apt-get source, for the wasm libraries' sources",
}

# The game's own programs, which the scripts run once built or installed.
OWN_PROGRAMS = {"garage", "garage-window"}

# apt is the package manager setup.sh installs with, so it is there before any list.
BASE_PACKAGES = {"apt"}

BUILTINS = set("""
: . [ alias bg bind break builtin caller cd command compgen complete continue declare dirs disown echo
enable eval exec exit export false fc fg getopts hash help history jobs kill let local logout mapfile
popd printf pushd pwd read readarray readonly return set shift shopt source suspend test times trap true
type typeset ulimit umask unalias unset wait
""".split())
# Words after which the shell expects a command again.
COMMAND_NEXT = {"if", "then", "else", "elif", "while", "until", "do", "!", "{", "time", "exec", "command"}
COMMAND_ENDS = {"fi", "done", "}"}
SEPARATORS = {"\n", ";", "&", "&&", "||", "|", "|&", "(", ")"}
CASE_ENDS = {";;", ";&", ";;&"}
REDIRECTIONS = {"<", ">", ">>", ">|", "<>", "<&", ">&", "&>", "&>>", "<<<"}
ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")


class Word:
    def __init__(self, text, line, literal):
        self.text, self.line, self.literal = text, line, literal


class ShellReader:
    """Splits a shell script into words and operators; the commands of every $( ),
    backtick and <( ) inside a word are read as commands of their own."""

    def __init__(self, text):
        self.s, self.i, self.line = text, 0, 1
        self.heredocs = []
        self.in_backticks = False
        self.commands = []  # (name, line) of every literal command word
        self.functions = set()

    def peek(self, n=0):
        return self.s[self.i + n] if self.i + n < len(self.s) else ""

    def advance(self, n=1):
        for _ in range(n):
            if self.peek() == "\n":
                self.line += 1
            self.i += 1

    def tokens(self, closing=None):
        """Tokens up to the end, or up to the `closing` character (a substitution's end)."""
        out = []
        depth = 0
        while self.i < len(self.s):
            c = self.peek()
            if c == "\\" and self.peek(1) == "\n":
                self.advance(2)
            elif c == "\n":
                out.append("\n")
                self.advance()
                self.skip_heredocs()
            elif c in " \t":
                self.advance()
            elif c == "#":
                while self.i < len(self.s) and self.peek() != "\n":
                    self.advance()
            elif closing and c == closing and depth == 0:
                self.advance()
                return out
            elif c == "(" and self.peek(1) == "(":
                self.advance(2)
                self.skip_balanced("(", ")", 2)
            elif c in "<>" and self.peek(1) == "(":
                self.advance(2)
                self.read_commands(")")
                out.append(Word("<(...)", self.line, False))
            elif c in ";&|()<>":
                op = self.operator()
                depth += {"(": 1, ")": -1}.get(op, 0)
                out.append(op)
                if op in ("<<", "<<-"):
                    out.append(self.heredoc_word())
            else:
                out.append(self.word())
        return out

    def operator(self):
        for op in (";;&", "&>>", "<<-", "<<<", ";;", ";&", "&&", "||", "|&", ">>", ">|", "<>", "<&", ">&",
                   "&>", "<<"):
            if self.s.startswith(op, self.i):
                self.advance(len(op))
                return op
        c = self.peek()
        self.advance()
        return c

    def heredoc_word(self):
        while self.peek() in " \t":
            self.advance()
        word = self.word()
        self.heredocs.append(word.text)
        return word

    def skip_heredocs(self):
        for delimiter in self.heredocs:
            while self.i < len(self.s):
                end = self.s.find("\n", self.i)
                end = len(self.s) if end < 0 else end
                line = self.s[self.i:end]
                self.advance(end - self.i + 1)
                if line.strip("\t") == delimiter:
                    break
        self.heredocs = []

    def skip_balanced(self, opening, closing, depth=1):
        while self.i < len(self.s) and depth:
            c = self.peek()
            if c == "\\":
                self.advance()
            elif c == opening:
                depth += 1
            elif c == closing:
                depth -= 1
            self.advance()

    def read_commands(self, closing):
        find_commands(self.tokens(closing), self)

    def word(self):
        line, text, literal = self.line, [], True
        while self.i < len(self.s):
            c = self.peek()
            if c == "`" and self.in_backticks:
                break
            if c in " \t\n;&|()<>":
                # NAME=( ... ) is an array, its words no commands.
                so_far = "".join(text)
                if c == "(" and so_far.endswith("=") and ASSIGNMENT.match(so_far):
                    self.advance()
                    self.skip_array()
                    text.append("(...)")
                    continue
                break
            if c == "\\":
                text.append(self.peek(1))
                self.advance(2)
            elif c == "'":
                self.advance()
                end = self.s.find("'", self.i)
                end = len(self.s) if end < 0 else end
                text.append(self.s[self.i:end])
                self.advance(end - self.i + 1)
            elif c == '"':
                self.advance()
                literal = self.double_quoted(text) and literal
            elif c == "$" or c == "`":
                self.expansion()
                literal = False
            else:
                text.append(c)
                self.advance()
        return Word("".join(text), line, literal)

    def skip_array(self):
        while self.i < len(self.s) and self.peek() != ")":
            c = self.peek()
            if c in " \t\n":
                self.advance()
            else:
                self.word()
        self.advance()

    def double_quoted(self, text):
        literal = True
        while self.i < len(self.s) and self.peek() != '"':
            c = self.peek()
            if c == "\\":
                text.append(self.peek(1))
                self.advance(2)
            elif c == "$" or c == "`":
                self.expansion()
                literal = False
            else:
                text.append(c)
                self.advance()
        self.advance()
        return literal

    def expansion(self):
        if self.peek() == "`":
            self.advance()
            self.in_backticks = True
            self.read_commands("`")
            self.in_backticks = False
        elif self.s.startswith("$((", self.i):
            self.advance(3)
            self.skip_balanced("(", ")", 2)
        elif self.s.startswith("$(", self.i):
            self.advance(2)
            self.read_commands(")")
        elif self.s.startswith("${", self.i):
            self.advance(2)
            depth = 1
            while self.i < len(self.s) and depth:
                c = self.peek()
                if c == "\\":
                    self.advance(2)
                    continue
                if c == '"':
                    self.advance()
                    self.double_quoted([])
                    continue
                if c == "'":
                    self.advance()
                    self.advance(self.s.find("'", self.i) - self.i + 1)
                    continue
                depth += {"{": 1, "}": -1}.get(c, 0)
                self.advance()
        else:
            self.advance()


def skip_options(words, i, with_value):
    """Past a wrapper's options (those in with_value take the next word too)."""
    while i < len(words) and isinstance(words[i], Word) and words[i].text.startswith("-"):
        i += 2 if words[i].text in with_value else 1
    return i


def find_commands(tokens, reader):
    """Adds the literal words in command position to reader.commands."""
    at_command, i, cases = True, 0, []  # cases: for each open case, whether a pattern is next
    while i < len(tokens):
        t = tokens[i]
        if cases and cases[-1]:
            # A case pattern, up to its ")"; "esac" ends the case.
            if isinstance(t, Word) and t.text == "esac":
                cases.pop()
                at_command = False
            elif t == ")":
                cases[-1] = False
                at_command = True
            i += 1
            continue
        if not isinstance(t, Word):
            if t in REDIRECTIONS or t in ("<<", "<<-"):
                i += 2
                continue
            if t in CASE_ENDS and cases:
                cases[-1] = True
            at_command = t in SEPARATORS and t != ")"
            i += 1
            continue
        i += 1
        if not at_command:
            continue
        w = t.text
        if i < len(tokens) and tokens[i] in (">", "<", ">>", ">&", "<&") and w.isdigit():
            continue  # a file descriptor: 2>&1
        if ASSIGNMENT.match(w):
            continue
        if w == "[[":
            while i < len(tokens) and not (isinstance(tokens[i], Word) and tokens[i].text == "]]"):
                i += 1
            i += 1
            at_command = False
        elif w in ("for", "select"):
            while i < len(tokens) and not (isinstance(tokens[i], Word) and tokens[i].text == "do"):
                i += 1
        elif w == "case":
            i += 2  # the word and "in"
            cases.append(True)
        elif w == "esac" and cases:
            cases.pop()
            at_command = False
        elif w == "command" and i < len(tokens) and isinstance(tokens[i], Word) and tokens[i].text in ("-v", "-V"):
            i += 2  # a look-up, not a run
            at_command = False
        elif w in COMMAND_NEXT:
            pass
        elif w in COMMAND_ENDS:
            at_command = False
        elif w == "function":
            reader.functions.add(tokens[i].text)
            i += 1
        elif i + 1 < len(tokens) and tokens[i] == "(" and tokens[i + 1] == ")":
            reader.functions.add(w)
            i += 2
        elif w in ("env", "timeout", "taskset", "xargs", "nohup"):
            reader.commands.append((w, t.line))
            i = wrapped_command(tokens, i, w)
        elif w == "step":  # scripts/steps.sh: step NAME COMMAND...
            i += 1
        else:
            if t.literal:
                reader.commands.append((w, t.line))
            at_command = False


def wrapped_command(tokens, i, wrapper):
    """Where the command that a wrapper runs starts."""
    if wrapper == "env":
        i = skip_options(tokens, i, {"-u", "-C", "-S"})
        while i < len(tokens) and isinstance(tokens[i], Word) and ASSIGNMENT.match(tokens[i].text):
            i += 1
        return i
    if wrapper == "timeout":
        return skip_options(tokens, i, {"-s", "-k"}) + 1  # and the duration
    if wrapper == "taskset":
        return skip_options(tokens, i, {"-c", "--cpu-list"})
    if wrapper == "xargs":
        return skip_options(tokens, i, {"-n", "-P", "-I", "-d", "-L", "-s", "-E"})
    return i


def interpreter(text):
    """The program a script's first line names: [(name, 1)], or []."""
    if not text.startswith("#!"):
        return []
    parts = text.splitlines()[0][2:].split()
    return [(parts[1] if os.path.basename(parts[0]) == "env" else parts[0], 1)]


def shell_commands(text):
    """(commands as (name, line), functions defined) of a shell script."""
    reader = ShellReader(text)
    find_commands(reader.tokens(), reader)
    return interpreter(text) + reader.commands, reader.functions


def python_commands(text):
    found = interpreter(text)
    for number, line in enumerate(text.splitlines(), 1):
        for name in re.findall(r"subprocess\.\w+\(\s*\[\s*[\"']([^\"'/]+)[\"']", line):
            found.append((name, number))
    return found


def cmake_commands(text):
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        for pattern in (r"find_program\(\s*\w+\s+(?:NAMES\s+)?([\w.+-]+)",
                        r"set\(CMAKE_(?:C|CXX)_COMPILER\s+([\w.+-]+)",
                        r"set\(CMAKE_CROSSCOMPILING_EMULATOR\s+([\w.+-]+)"):
            found += [(name, number) for name in re.findall(pattern, line)]
    return found


def preset_commands(text):
    return [(name, 0) for name in re.findall(r'"CMAKE_(?:C|CXX)_COMPILER":\s*"([\w.+-]+)"', text)]


def from_a_package(program):
    """Not the shell's own, nor the repository's scripts and programs."""
    if "/" in program and not program.startswith("/"):
        return False
    return program not in BUILTINS and program not in OWN_PROGRAMS


def called_programs():
    """{program: [where it is called]} over the scripts and the build files."""
    calls, functions = {}, set()
    def add(name, where):
        calls.setdefault(name, []).append(where)
    readers = [(SHELL_FILES, shell_commands), (PYTHON_FILES, lambda text: (python_commands(text), set())),
               (CMAKE_FILES, lambda text: (cmake_commands(text), set())),
               (["CMakePresets.json"], lambda text: (preset_commands(text), set()))]
    for patterns, read in readers:
        for path in sorted({p for pattern in patterns for p in glob.glob(pattern, recursive=True)}):
            if path.startswith("build/"):
                continue
            with open(path, encoding="utf-8") as f:
                found, defined = read(f.read())
            functions |= defined
            for name, line in found:
                add(name, f"{path}:{line}" if line else path)
    for name, why in BUILD_RUNS.items():
        add(name, why)
    return {name: where for name, where in calls.items() if name not in functions and from_a_package(name)}


def owners(paths):
    """{path: set of packages} for the paths dpkg knows, in one call."""
    result = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True)
    found = {}
    for line in result.stdout.splitlines():
        if line.startswith("diversion "):
            continue
        packages, _, path = line.rpartition(": ")
        found.setdefault(path, set()).update(p.strip().split(":")[0] for p in packages.split(","))
    return found


def candidate_paths(program):
    """Each file on PATH by the program's name, each link on the way to the file, and
    their merged-/usr twins: the first that dpkg knows says the program's package (a
    program installed by hand earlier on PATH, such as a pyenv python, is passed over)."""
    if program.startswith("/"):
        found = [program] if os.path.exists(program) else []
    else:
        found = [os.path.join(d, program) for d in os.environ.get("PATH", "").split(os.pathsep)
                 if d and os.access(os.path.join(d, program), os.X_OK)]
    paths = []
    for path in found:
        chain = [path]
        while os.path.islink(chain[-1]) and len(chain) < 10:
            chain.append(os.path.join(os.path.dirname(chain[-1]), os.readlink(chain[-1])))
        for p in map(os.path.normpath, chain):
            paths += [p, p[len("/usr"):] if p.startswith("/usr/") else "/usr" + p]
    return paths


def installed_by(listed):
    """The installed packages that the listed ones are or depend on (Depends and
    Pre-Depends, through what each package provides), and the essential ones."""
    fields = "${Package}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n"
    table = subprocess.run(["dpkg-query", "-W", f"-f={fields}"], capture_output=True, text=True).stdout
    depends, providers, essential = {}, {}, set()
    names = lambda text: {part.split()[0].split(":")[0] for part in re.split(r"[,|]", text) if part.strip()}
    for line in table.splitlines():
        package, is_essential, provides, needs = line.split("\t")
        depends[package] = names(needs)
        for virtual in names(provides) | {package}:
            providers.setdefault(virtual, set()).add(package)
        if is_essential == "yes":
            essential.add(package)
    reached, todo = set(), list(listed)
    while todo:
        for package in providers.get(todo.pop(), ()):
            if package not in reached:
                reached.add(package)
                todo += depends.get(package, ())
    return reached | essential


def main():
    if shutil.which("dpkg") is None:
        print("not a Debian system: scripts/setup.sh's packages cannot be checked here")
        return 77
    listed = subprocess.run(["scripts/setup.sh", "--list"], capture_output=True, text=True,
                            check=True).stdout.split()
    allowed = installed_by(listed + sorted(BASE_PACKAGES))
    calls = called_programs()
    paths = {program: candidate_paths(program) for program in calls}
    owned = owners(sorted({p for ps in paths.values() for p in ps}))
    problems = []
    for program in sorted(calls):
        where = ", ".join(calls[program][:3])
        if not paths[program]:
            problems.append(f"{program} ({where}): not installed; scripts/setup.sh must install its package")
            continue
        packages = next((owned[p] for p in paths[program] if p in owned), None)
        if packages is None:
            problems.append(f"{program} ({where}): {paths[program][0]} is from no Debian package")
        elif not packages & allowed:
            problems.append(f"{program} ({where}): from {', '.join(sorted(packages))}, which no package that "
                            "scripts/setup.sh installs needs and Debian's essential set does not hold")
    for problem in problems:
        print(problem)
    if problems:
        print("add the packages to the list in scripts/setup.sh")
        return 1
    print(f"{len(calls)} programs called, each from scripts/setup.sh's packages or Debian's essential set")
    return 0


if __name__ == "__main__":
    sys.exit(main())
