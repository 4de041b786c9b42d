#!/usr/bin/env bash
# Cross-builds Quelmarind for 32-bit ARM (Debian armhf: 4-byte size_t and pointers, unsigned
# char) and runs the whole test suite under qemu's user-mode emulator.
#
# usage: tools/armhf.sh [--host-build DIR] [--no-test] [BUILD_DIR]
#   BUILD_DIR        the armhf build directory (default build-armhf)
#   --host-build DIR a host build holding quelmarind and qmd-pack (default build); the
#                    cross-format test compiles with each side's qmd-pack and loads with the
#                    other side's quelmarind. Without one that test is skipped.
#   --no-test        configure and build only
#
# Packages: the cross compiler and qemu come from Debian as usual. The armhf builds of the
# libraries are not installed into the system: several -dev packages (SDL 1.2 and its
# libraries, guichan) cannot be installed for amd64 and armhf at once, and installing them
# would remove the host's. Instead the armhf packages and everything they depend on are
# downloaded with apt-get and unpacked with dpkg -x into BUILD_DIR/sysroot, which the
# compiler (--sysroot), pkg-config and qemu (-L) use.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

build=""
host_build=build
run_tests=1
while [ $# -gt 0 ]; do
    case "$1" in
    --host-build) host_build=$2; shift 2 ;;
    --no-test) run_tests=0; shift ;;
    -*) echo "armhf.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
    esac
done
build=${build:-build-armhf}
mkdir -p "$build"
build=$(cd "$build" && pwd)
sysroot=$build/sysroot

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# The cross compiler and the user-mode emulator (qemu-arm) for the build machine.
HOST_PACKAGES="g++-arm-linux-gnueabihf qemu-user"
# The armhf libraries the project builds against; their dependencies come along.
ARMHF_PACKAGES="libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
  libsdl-gfx1.2-dev libguichan-dev liblua5.1-0-dev libtinyxml-dev lua-bitop-dev lua-bitop
  libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev"

echo "-- packages"
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    $SUDO dpkg --add-architecture armhf
fi
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $HOST_PACKAGES >/dev/null

echo "-- armhf sysroot in $sysroot"
# The full dependency closure, as apt would install it on an empty armhf system: a status
# file with nothing installed makes apt list every package. Tools that packages use from the
# build machine (Multi-Arch: foreign, amd64) are not needed in the sysroot.
pkgs=()
for p in $ARMHF_PACKAGES; do pkgs+=("$p:armhf"); done
empty_status=$build/empty-status
: >"$empty_status"
closure=$(apt-get install -s -qq --no-install-recommends -o Dir::State::status="$empty_status" \
    "${pkgs[@]}" | awk '/^Inst / && /\[(armhf|all)\]/ { v = $3; gsub(/[()]/, "", v);
        print $2 "=" v }' | sort)
[ -n "$closure" ] || { echo "armhf.sh: apt found no packages to download" >&2; exit 1; }
if [ ! -f "$sysroot/.packages" ] || [ "$(cat "$sysroot/.packages")" != "$closure" ]; then
    rm -rf "$sysroot" "$build/debs"
    mkdir -p "$sysroot" "$build/debs"
    # shellcheck disable=SC2086
    # (as root apt would hand the download to its own user, which cannot write here)
    (cd "$build/debs" && apt-get download -qq -o APT::Sandbox::User=root $closure)
    for deb in "$build/debs"/*.deb; do dpkg -x "$deb" "$sysroot"; done
    # Absolute links (libfoo.so -> /lib/...) would point into the build machine's own
    # directories: make them relative inside the sysroot.
    find "$sysroot" -type l -lname '/*' | while IFS= read -r link; do
        ln -sfnr "$sysroot$(readlink "$link")" "$link"
    done
    rm -rf "$build/debs"
    printf '%s\n' "$closure" >"$sysroot/.packages"
fi
echo "$(printf '%s\n' "$closure" | wc -l) packages"

echo "-- configure and build"
host_args=()
if [ -n "$host_build" ] && [ -x "$host_build/qmd-pack" ] && [ -x "$host_build/quelmarind" ]; then
    host_args=(-DQMD_HOST_BUILD="$(cd "$host_build" && pwd)")
else
    echo "no host build with quelmarind and qmd-pack in '$host_build': the cross-format test is skipped"
fi
(cd "$src" && cmake --preset armhf -B "$build" -DQMD_ARMHF_SYSROOT="$sysroot" "${host_args[@]}")
cmake --build "$build" -j2

if [ "$run_tests" = 1 ]; then
    echo "-- test under qemu-arm"
    ctest --test-dir "$build" --output-on-failure -j2
fi
echo "-- armhf stage took $SECONDS s"
