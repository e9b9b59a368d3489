# The Debian package holds the show, the tool, the data, the desktop entry with its
# icon, the completion and the licence under /usr, and declares the libraries the
# programs link as dependencies.
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: bash package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB -B "$work" --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/brevanti_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/brevanti ./usr/bin/vantor ./usr/share/brevanti/data/qz_anoth.it \
    ./usr/share/brevanti/data/Font.fnt ./usr/share/brevanti/data/cube_map.tga \
    ./usr/share/brevanti/data/logo.tga ./usr/share/brevanti/data/bump.tga \
    ./usr/share/brevanti/data/dna.svx ./usr/share/brevanti/data/cubo.svx \
    ./usr/share/applications/brevanti.desktop \
    ./usr/share/icons/hicolor/256x256/apps/brevanti.png \
    ./usr/share/bash-completion/completions/vantor ./usr/share/doc/brevanti/copyright; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libopenmpt libjpeg62-turbo libpng16 libopengl0 libglu1; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
echo "PASS"
