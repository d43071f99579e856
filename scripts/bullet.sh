#!/usr/bin/env bash
# Builds the Bullet libraries the engine links (LinearMath, BulletCollision,
# BulletDynamics) from Debian's own source package, with BT_THREADSAFE on so
# the engine can run Bullet's multithreaded world on its own task scheduler.
# Debian's binary package is built without thread support.
#
#   bash scripts/bullet.sh [--toolchain FILE] [-- extra CMake arguments...]
#
# Prints the install prefix (include/bullet, lib/*.a, lib/pkgconfig/bullet.pc)
# as the last line on stdout; everything else goes to stderr. The result is
# cached outside the source tree under
#   ${ZK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvik}/bullet/<key>
# where the key covers the source version, the flags, the toolchain file and
# the compiler, so a warm machine only computes the key. --toolchain takes a
# CMake toolchain file (the browser build passes Emscripten's), so desktop
# and browser builds share this one recipe. CMake configure runs it
# (cmake/ZkBullet.cmake); scripts/deps.sh runs it once up front.
set -euo pipefail

BULLET_DEB_VERSION="3.24+dfsg-2"
toolchain=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --toolchain) toolchain="$2"; shift 2 ;;
    --toolchain=*) toolchain="${1#*=}"; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "[bullet] unknown argument: $1" >&2; exit 2 ;;
  esac
done

log() { echo "[bullet] $*" >&2; }

# Debian's float32 build: RelWithDebInfo, single precision. Static and
# position independent so the game links no shared Bullet and the browser
# build can use the same flags. Only the three libraries we use are built.
FLAGS=(
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DUSE_DOUBLE_PRECISION=OFF
  -DBULLET2_MULTITHREADING=ON
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DBUILD_BULLET3=OFF
  -DBUILD_EXTRAS=OFF
  -DBUILD_PYBULLET=OFF
  -DBUILD_UNIT_TESTS=OFF
  -DBUILD_CPU_DEMOS=OFF
  -DBUILD_OPENGL3_DEMOS=OFF
  -DBUILD_BULLET2_DEMOS=OFF
  -DINSTALL_LIBS=OFF
)
LIBS=(LinearMath BulletCollision BulletDynamics)

cache_root="${ZK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvik}/bullet"
mkdir -p "$cache_root"

compiler_id() {
  if [ -n "$toolchain" ]; then
    sha256sum "$toolchain" | cut -c1-16
  else
    { "${CXX:-c++}" --version 2>/dev/null | head -1; "${CC:-cc}" --version 2>/dev/null | head -1; } | sha256sum | cut -c1-16
  fi
}
key_text="$BULLET_DEB_VERSION ${FLAGS[*]} ${extra[*]:-} toolchain=${toolchain} compiler=$(compiler_id) recipe=2"
key="${BULLET_DEB_VERSION//[^A-Za-z0-9.]/_}-$(echo "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"

if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

# One builder at a time per machine: parallel configures wait for the first.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

src=$(bash "$(dirname "$0")/debsrc.sh" bullet "$BULLET_DEB_VERSION" | tail -1)

build="$cache_root/build-$key"
rm -rf "$build" "$prefix"
cmake_args=(-S "$src" -B "$build" -G Ninja "${FLAGS[@]}")
if [ -n "$toolchain" ]; then cmake_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain"); fi
if [ ${#extra[@]} -gt 0 ]; then cmake_args+=("${extra[@]}"); fi
jobs="${ZK_BULLET_JOBS:-$(nproc)}"
log "building ${LIBS[*]} ($key, -j$jobs)"
start=$(date +%s)
cmake "${cmake_args[@]}" >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target "${LIBS[@]}" >>"$build.log" 2>&1 || { tail -50 "$build.log" >&2; exit 1; }

# Install by hand: Bullet's install rule wants every library of the project.
mkdir -p "$prefix/include/bullet" "$prefix/lib/pkgconfig"
(cd "$src/src" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/" &&
   find "${LIBS[@]}" -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
for lib in "${LIBS[@]}"; do
  find "$build" -name "lib${lib}.a" -exec cp {} "$prefix/lib/" \;
  [ -f "$prefix/lib/lib${lib}.a" ] || { log "lib${lib}.a was not built"; exit 1; }
done
cat >"$prefix/lib/pkgconfig/bullet.pc" <<EOF
prefix=$prefix
includedir=\${prefix}/include/bullet
libdir=\${prefix}/lib

Name: bullet
Description: Bullet $BULLET_DEB_VERSION (LinearMath, BulletCollision, BulletDynamics), thread-safe
Version: 3.24
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath -pthread
Cflags: -I\${includedir} -DBT_THREADSAFE=1
EOF
echo "$key_text" >"$prefix/.key"
rm -rf "$build" "$build.log"
touch "$prefix/.done"
log "built in $(($(date +%s) - start)) s: $prefix"
echo "$prefix"
