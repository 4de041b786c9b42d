#!/usr/bin/env bash
# Installs everything Quelmarind needs to build, run and test on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev \
  libguichan-dev liblua5.1-0-dev lua5.1 libtinyxml-dev lua-bitop-dev lua-bitop \
  libpng-dev libjpeg62-turbo-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev lua-check \
  lua-expat lua-penlight fonts-dejavu-core graphviz vorbis-tools xvfb dpkg-dev lintian >/dev/null
