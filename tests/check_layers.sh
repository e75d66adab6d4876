#!/usr/bin/env bash
# The layers as an allow-list: every #include of every source file must be one that
# its folder may use. Run from the source root, or give the root as the argument.
#
#   platform/            platform/ and the standard library
#   game folders         platform/, their own folder, the game folders they name
#                        below, and the standard library
#   engine/include/      the engine's public headers: platform/, engine/ public, std
#   engine/src/          also the engine's internals (engine/src/CONCERN/), nlohmann, simdjson,
#                        fast_float and {fmt} (number text), Box2D (the physics), the
#                        POSIX calls that read content files
#   frontend/            platform/, engine/ public, frontend/, SDL, libpng, fontconfig,
#                        emscripten.h (in a web page), nlohmann, the POSIX calls that
#                        open a picture's file without waiting, std
#   app/                 platform/, engine/ public, app/, the game folders (for the
#                        list of classes), frontend/frontend.h alone, CLI11, std
#   bench/               like app/, its own files, Google Benchmark, the POSIX calls
#                        that start garage as a process, and glibc's malloc.h (the
#                        heap's policy between a benchmark's iterations)
#   tests/               like app/, tests' own files, GoogleTest; tests/engine/ may
#                        also reach engine/src/ (white-box tests of engine parts),
#                        tests/frontend/ the front end, SDL, libpng and nlohmann
# SDL is nowhere below frontend/.
set -u
root=${1:-.}
cd "$root" || exit 2

# Which other game folders each game folder uses.
declare -A gameUses=(
  [selection]=''
  [menu]='selection'
  [race]='selection'
  [navigation]='ads'
  [ads]=''
  [music]=''
)
gameFolders='selection menu race navigation ads music'

std='algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath compare complex concepts condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version'
declare -A isStd=()
for h in $std; do isStd[$h]=1; done

status=0
fail() {
  echo "$1: #include $2: $3"
  status=1
}

publicEngine() {  # "engine/NAME.h" that is one of the engine's public headers
  [[ $1 =~ ^engine/[a-z_]+\.h$ && -f engine/include/$1 ]]
}
gameHeader() {  # a header of one of the game folders listed in $2
  local folder=${1%%/*}
  [[ $1 == */* && " $2 " == *" $folder "* && -f game/$1 ]]
}
engineInternal() {  # "CONCERN/NAME.h", one of the headers of engine/src/
  [[ $1 =~ ^[a-z_]+/[a-z0-9_]+\.h$ && -f engine/src/$1 ]]
}

# check FILE AREA: every include of FILE against the rules of AREA.
check() {
  local file=$1 area=$2 line include name
  while IFS= read -r line; do
    include=${line#*#include}
    include=${include#"${include%%[<\"]*}"}
    include=${include%%[[:space:]]//*}
    include=${include%"${include##*[>\"]}"}
    name=${include:1:${#include}-2}
    if [[ $include == \<*\> ]]; then
      [[ -n ${isStd[$name]:-} ]] && continue
      case "$area:$name" in
        engine/src:nlohmann/*|engine/src:simdjson.h|engine/src:fast_float/*|engine/src:fmt/*) continue ;;
        engine/src:TargetConditionals.h) continue ;;  # the host platform's answer on Apple systems
        engine/src:fcntl.h|engine/src:unistd.h|engine/src:sys/stat.h) continue ;;  # content files: one open, one read
        engine/src:sanitizer/asan_interface.h) continue ;;  # freed pool blocks poisoned in sanitized builds
        engine/src:box2d/*) continue ;;  # the physics, behind engine/src/physics
        frontend:SDL*.h|frontend:png.h|frontend:fontconfig/*|frontend:emscripten.h|frontend:nlohmann/*) continue ;;
        frontend:fcntl.h|frontend:unistd.h|frontend:sys/stat.h) continue ;;  # pictures only to regular files
        tests/frontend:SDL*.h|tests/frontend:png.h|tests/frontend:nlohmann/*) continue ;;
        app:CLI/*|app:unistd.h|bench:benchmark/*) continue ;;  # unistd: exec of the window program
        bench:unistd.h|bench:spawn.h|bench:fcntl.h|bench:sys/wait.h|bench:sys/resource.h) continue ;;  # runs garage
        bench:malloc.h) continue ;;  # keeps the heap's pages between a benchmark's iterations
        tests*:gtest/*|tests*:gmock/*|tests*:unistd.h|tests*:sys/stat.h) continue ;;  # sys/stat: a pipe to refuse
      esac
      fail "$file" "$include" "$area/ may not use this library"
      continue
    fi
    case "$area" in
      platform)
        [[ $name == platform/* ]] && continue ;;
      game:*)
        local own=${area#game:}
        [[ $name == platform/* ]] && continue
        gameHeader "$name" "$own ${gameUses[$own]}" && continue ;;
      engine/include)
        [[ $name == platform/* ]] && continue
        publicEngine "$name" && continue ;;
      engine/src)
        [[ $name == platform/* ]] && continue
        engineInternal "$name" && continue
        publicEngine "$name" && continue ;;
      frontend)
        [[ $name == platform/* || $name == frontend/* ]] && continue
        publicEngine "$name" && continue ;;
      app|bench|tests*)
        [[ $name == platform/* || $name == app/* || $name == frontend/frontend.h ]] && continue
        [[ $area == bench && $name != */* ]] && continue
        publicEngine "$name" && continue
        gameHeader "$name" "$gameFolders" && continue
        if [[ $area == tests* ]]; then
          [[ $name != */* || $name == support/* || $name == app/* ]] && continue
          [[ $area == tests/engine ]] && engineInternal "$name" && continue
          [[ $area == tests/frontend && $name == frontend/* ]] && continue
        fi ;;
    esac
    fail "$file" "$include" "not among what $area/ may include"
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file")
}

areaOf() {
  local file=$1 game=${1#game/}
  game=${game%%/*}
  case "$file" in
    engine/include/*) echo engine/include ;;
    engine/src/*) echo engine/src ;;
    engine/*) echo engine ;;
    tests/engine/*) echo tests/engine ;;
    tests/frontend/*) echo tests/frontend ;;
    tests/*) echo tests ;;
    game/*)
      if [[ " $gameFolders " == *" $game "* ]]; then echo "game:$game"; else echo game; fi ;;
    *) echo "${file%%/*}" ;;
  esac
}

while IFS= read -r file; do
  area=$(areaOf "$file")
  case "$area" in
    engine) echo "$file: engine/ holds only include/engine/ (public headers) and src/ (the rest)"; status=1 ;;
    game) echo "$file: game/ holds only the game folders ($gameFolders)"; status=1 ;;
    platform|game:*|engine/*|frontend|app|bench|tests*) check "$file" "$area" ;;
  esac
done < <(find platform game engine frontend app bench tests \
           -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

[ $status -eq 0 ] || echo "the layers are crossed: see the rules at the top of tests/check_layers.sh"
exit $status
