#!/usr/bin/env bash
# vantor under a memory limit (prlimit --as): inputs beyond a reader's bound are
# refused with a message before the memory is taken, and an input within the bound
# on a machine with too little memory ends with a message; both exit 1, never with
# std::bad_alloc's abort (134).
set -euo pipefail
build=$1
vantor="$build/vantor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "vantor_bounds: $*" >&2; exit 1; }

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
# 8 MB of empty mesh chunks: a 13-byte chunk makes a mesh object of some 450 bytes.
n = 8_000_000 // 13
body = bytearray(13 * n)
pos = 7
for i in range(n):
    end = pos + 13
    struct.pack_into('<HIBHI', body, pos - 7, 0x11, end, 0, 0x411, end)
    pos = end
open(f"{work}/empty_meshes.svx", "wb").write(b"SVX" + struct.pack("<I", pos) + body)
three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
# 10 MB of bare polygons: every two bytes a triangle.
open(f"{work}/fans.obj", "w").write(three + ("f" + " 1 2" * 16000 + "\n") * 160)
# 8 MB of triangles, within the bound: some 60 MB of meshes.
open(f"{work}/triangles.obj", "w").write(three + "f 1 2 3\n" * 1000000)
PY

# limit (MiB), wanted exit, what standard error must say, the command's arguments
check() {
    local limit=$1 wanted=$2 says=$3
    shift 3
    local status=0
    prlimit --as=$((limit << 20)) "$vantor" "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = "$wanted" ] || fail "vantor $* under $limit MiB: exit $status, wanted $wanted: $(tail -c 300 "$work/err")"
    [ -z "$says" ] || grep -q -- "$says" "$work/err" || fail "vantor $* under $limit MiB says: $(tail -c 300 "$work/err")"
    echo "vantor $* under $limit MiB: exit $status: $(tail -n1 "$work/err")"
}

check 400 1 "needs more memory than its [0-9]* bytes allow" scene dump "$work/empty_meshes.svx"
check 400 1 "the meshes would take up to" scene from-obj "$work/fans.obj" "$work/out.svx"
check 400 0 "" scene from-obj "$work/triangles.obj" "$work/triangles.svx"
check 48 1 "^vantor: out of memory$" scene from-obj "$work/triangles.obj" "$work/out.svx"
check 48 1 "^vantor: out of memory$" scene dump "$work/triangles.svx"
check 400 1 "cannot read '/dev/zero': it is a device, not a regular file" \
    scene from-obj /dev/zero "$work/out.svx"
echo "vantor_bounds: ok"
