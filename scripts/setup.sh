#!/usr/bin/env bash
# Installs what building and running the program needs on a Debian machine.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  cmake make g++-mingw-w64-i686-posix mingw-w64-tools
  wine wine32:i386 wine64
  xvfb xauth x11-utils imagemagick openbox
  fonts-liberation fonts-wine
  libboost-dev python3 wamerican
)
if [ "${1:-}" = "--tests" ]; then
  # The print tests print to a CUPS PDF printer (32-bit Wine reaches CUPS through the i386
  # library) and read the pages back with poppler.
  packages+=(googletest hp2xx cups printer-driver-cups-pdf poppler-utils libcups2:i386)
fi

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ -n "${need_update:-}" ]; then
  "${sudo_cmd[@]}" apt-get update -q
fi
