#!/usr/bin/env bash
# The README's first command decides by the show's own test for a display: with
# one it starts the show from build/; with none it says so in one line, installs
# the video tools and renders the show to brevanti.mp4 in the repository. Run on
# a copy of the script whose installer, build and programs are stand-ins that
# note what they were asked (the real vantor answers whether there is a display).
source "$(dirname "$0")/common.bash"
vantor=${VANTOR:?the vantor program to run, as CTest gives it}
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/run-show.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"; cleanup' EXIT
mkdir -p "$root/scripts" "$root/build"
cp "$script" "$root/scripts/run-show.sh"
log="$root/asked.txt"
stand_in() { # stand_in PATH NAME: a program that notes its name, arguments and folder
    printf '#!/usr/bin/env bash\necho "%s $* (in $PWD)" >>"%s"\n' "$2" "$log" >"$1"
    chmod +x "$1"
}
stand_in "$root/scripts/install-deps.sh" install-deps
stand_in "$root/scripts/build.sh" build
stand_in "$root/build/brevanti" brevanti
cat >"$root/build/vantor" <<STUB
#!/usr/bin/env bash
[ "\$1" = display ] && exec "$vantor" display
echo "vantor \$* (in \$PWD)" >>"$log"
STUB
chmod +x "$root/build/vantor"

# No display: one line, then the video.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/run-show.sh" 2>&1) || fail "exit code $? with no display"
[ "$out" = "run-show: no display here, so the show goes to $root/brevanti.mp4 instead (watch it with any video player)" ] ||
    fail "said: $out"
expected="install-deps show (in $PWD)
build $root/build -DBREVANTI_TESTS=OFF -DBREVANTI_BENCH=OFF (in $PWD)
install-deps video (in $PWD)
vantor capture --video $root/brevanti.mp4 (in $PWD)"
[ "$(cat "$log")" = "$expected" ] || fail "with no display it did: $(cat "$log")"

# A display: the show, from build/, and nothing about video.
rm -f "$log"
start_xvfb 640x480
out=$(bash "$root/scripts/run-show.sh" 2>&1) || fail "exit code $? with a display"
[ -z "$out" ] || fail "said with a display: $out"
expected="install-deps show (in $PWD)
build $root/build -DBREVANTI_TESTS=OFF -DBREVANTI_BENCH=OFF (in $PWD)
brevanti  (in $root/build)"
[ "$(cat "$log")" = "$expected" ] || fail "with a display it did: $(cat "$log")"
echo "PASS"
