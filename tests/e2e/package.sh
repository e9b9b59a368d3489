# The Debian package holds the show and the tool (stripped), the data, the desktop
# entry with its icon and AppStream metadata, the completion, the manual pages, the
# changelog and the licence under /usr, and declares the libraries the programs link
# as dependencies. The build tree's programs keep their debug information. Debian's
# and the desktops' own checkers find nothing to say about it.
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
    ./usr/share/metainfo/org.example.selvane.brevanti.metainfo.xml \
    ./usr/share/bash-completion/completions/vantor ./usr/share/doc/brevanti/copyright \
    ./usr/share/doc/brevanti/changelog.gz \
    ./usr/share/man/man1/vantor.1.gz ./usr/share/man/man6/brevanti.6.gz; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libopenmpt libjpeg62-turbo libpng16 libopengl0 libglu1; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# What is unpacked is what dpkg -i puts in place: man finds both pages by name there.
dpkg-deb -x "$deb" "$work/root"
for program in brevanti vantor; do
    file "$work/root/usr/bin/$program" | grep -q ", stripped" \
        || fail "the packaged $program is not stripped: $(file "$work/root/usr/bin/$program")"
    file "$BUILD_DIR/$program" | grep -q "with debug_info" \
        || fail "the build tree's $program lost its symbols: $(file "$BUILD_DIR/$program")"
done
for page in "1 vantor" "6 brevanti"; do
    read -r section name <<<"$page"
    [ "$(man -M "$work/root/usr/share/man" -w "$name")" = \
        "$work/root/usr/share/man/man$section/$name.$section.gz" ] || fail "man does not find $name($section)"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$work/root/usr/share/man" "$name" 2>"$work/man.err" \
        | grep -q "^NAME" || fail "man $name shows no page"
    [ ! -s "$work/man.err" ] || fail "man $name says: $(cat "$work/man.err")"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$work/root/usr/share/man" vantor | grep -q "^   vantor scene render" \
    || fail "vantor(1) has no section for scene render"

# lintian, as root here, says so on every run; that line is not about the package.
lintian_says=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_failed=1
lintian_says=$(grep -v "running with root privileges" <<<"$lintian_says" || true)
[ -z "${lintian_failed:-}" ] && ! grep -q "^[EW]: " <<<"$lintian_says" \
    || fail "lintian finds errors or warnings in the package:
$lintian_says"
desktop_says=$(desktop-file-validate "$work/root/usr/share/applications/brevanti.desktop" 2>&1) \
    || fail "desktop-file-validate rejects the desktop entry: $desktop_says"
[ -z "$desktop_says" ] || fail "desktop-file-validate says: $desktop_says"
# The tree as installed, so that the metainfo's launchable is checked against the
# desktop entry that is really there.
appstream_says=$(appstreamcli validate-tree --strict --no-net "$work/root" 2>&1) \
    || fail "appstreamcli rejects the metainfo: $appstream_says"

# The changelog and the metainfo's releases are kept by hand: their newest entries
# name the version the package is built as.
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$work/root/usr/share/doc/brevanti/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$changelog_version" = "$version" ] \
    || fail "the changelog's newest entry is $changelog_version, the package $version"
release_version=$(grep -o -m1 '<release version="[^"]*"' \
    "$work/root/usr/share/metainfo/org.example.selvane.brevanti.metainfo.xml" | cut -d'"' -f2)
[ "$release_version" = "$version" ] \
    || fail "the metainfo's newest release is $release_version, the package $version"
echo "PASS"
