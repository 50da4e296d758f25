#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the application need.
# Safe to run again: it installs only what is missing. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev libplist-dev libexpat1-dev libxml2-dev libicu-dev
  libcairo2-dev libpango1.0-dev libpng-dev libjpeg-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fontconfig
  # What DejaVu lacks and divers type: Chinese, Japanese and Korean, and emoji; fontconfig
  # falls back to them glyph by glyph.
  fonts-noto-cjk fonts-noto-color-emoji
  libavahi-client-dev libsodium-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
