#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brevanti need.
# Idempotent: packages already present are left alone, and apt-get update runs at
# most once, only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang-format
  libsdl2-dev libx11-dev libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgles-dev
  libopenmpt-dev openmpt123 libxmp-dev
  libfreetype-dev fonts-dejavu-core
  libjpeg62-turbo-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg xvfb xauth xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-14-dev valgrind
  python3
)

# One query for all of them: a package is present when dpkg calls it installed.
declare -A present=()
while read -r name; do
  present[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
