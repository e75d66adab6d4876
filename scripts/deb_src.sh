# Sourced by the scripts that build from Debian's source packages.
# ensure_deb_src PACKAGE LOG: apt-get source needs deb-src entries; as root they are
# added from this machine's own sources, so that no archive is named here.
ensure_deb_src() {
  local package=$1 log=$2
  apt-cache showsrc "$package" >/dev/null 2>&1 && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt has no deb-src entries; as root, scripts/setup.sh adds them from the machine's own sources" >&2
    exit 1
  fi
  local file=/etc/apt/sources.list.d/garage-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$file"
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/garage-deb-src.list
  fi
  apt-get update -qq -o DPkg::Lock::Timeout=600 >>"$log" 2>&1
}
