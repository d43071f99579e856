#!/usr/bin/env bash
# Unpacks one Debian source package into a cache outside the source tree and
# prints its folder as the last line on stdout (everything else goes to
# stderr). The game builds a few libraries from Debian's own sources rather
# than its binary packages (Bullet with thread support, the C library's maths
# kernels for both the desktop and the browser), and nothing else is ever
# downloaded.
#
#   bash scripts/debsrc.sh <package> <version>
#
# The tree lands in ${ZK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvik}/src/
# <package>-<version>; a second call only checks that it is there. apt has
# already checked the downloaded files against the archive's signed index.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: debsrc.sh <package> <version>" >&2; exit 2; }
pkg="$1"
version="$2"
log() { echo "[debsrc] $*" >&2; }

cache_root="${ZK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvik}/src"
mkdir -p "$cache_root"
src="$cache_root/${pkg}-${version//[^A-Za-z0-9.+]/_}"
if [ -f "$src/.done" ]; then
  echo "$src"
  exit 0
fi

# One fetch at a time per machine: parallel configures wait for the first.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$src/.done" ]; then
  echo "$src"
  exit 0
fi

for tool in dpkg-source flock; do
  command -v "$tool" >/dev/null || { log "$tool is missing (install dpkg-dev)"; exit 1; }
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get source needs a deb-src line for the archive the binaries come
# from; add one beside Debian's own list and refresh only that list.
list=/etc/apt/sources.list.d/zarvik-src.sources
if [ ! -f "$list" ]; then
  log "adding $list"
  uris=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2-)
  uris="${uris:-http://deb.debian.org/debian}"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$codename" "$codename" | $SUDO tee "$list" >/dev/null
fi
$SUDO apt-get update -qq -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- \
  -o APT::Get::List-Cleanup=0 >&2
dl=$(mktemp -d "$cache_root/dl.XXXXXX")
chmod 755 "$dl"  # apt drops to its own user to download
log "fetching Debian source $pkg=$version"
(cd "$dl" && apt-get source -qq --download-only -o APT::Sandbox::User=root "$pkg=$version") >&2
rm -rf "$src"
dpkg-source --no-check -x "$dl"/"${pkg}"_*.dsc "$src" >&2
rm -rf "$dl" "$cache_root"/"${pkg}"_*.orig.tar.*  # dpkg-source leaves a copy beside the tree
touch "$src/.done"
echo "$src"
