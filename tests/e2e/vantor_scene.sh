#!/usr/bin/env bash
# vantor scene as a user runs it: an OBJ converted with a camera and lights, dumped
# back as JSON and read by a script; damaged and missing files. The exit codes of
# wrong arguments are checked in the test process (tests/vantor/scene/SceneCommand_test.cpp).
set -euo pipefail
vantor=${VANTOR:?the vantor program to run, as CTest gives it}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "vantor_scene: $*" >&2; exit 1; }

cat >"$work/quad.obj" <<'OBJ'
v 0 0 0
v 2 0 0
v 2 0.1 -2
v 0 0.1 -2
vt 0 0
vt 1 0
vt 1 1
vt 0 1
o Quad
f 1/1 2/2 3/3 4/4
OBJ

"$vantor" scene from-obj "$work/quad.obj" "$work/quad.svx" --camera "Eye=0,5,10,0,0,0,50" \
    --light 1,2,3 --light "Spot=0,10,0,1,0,0,0,0,0,25" --ambient 0.1,0.2,0.3 >"$work/out.txt" \
    || fail "from-obj failed"
grep -q "1 meshes, 2 triangles, 2 lights, 1 cameras" "$work/out.txt" || fail "from-obj summary: $(cat "$work/out.txt")"
# Its known bytes: a change to the scene file writer, or to how the options become a scene,
# that moves one byte of them shows here.
digest=$(sha256sum "$work/quad.svx" | cut -d' ' -f1)
[ "$digest" = 46f74d52102d368edd1c6e756972bee11f51bfc0f91866c69c0cad77a5c7ea5e ] \
    || fail "from-obj wrote other bytes than before (sha256 $digest)"

"$vantor" scene dump "$work/quad.svx" >"$work/dump.txt" 2>"$work/dump.err" || fail "dump of a good file failed"
[ -s "$work/dump.err" ] && fail "dump of a good file wrote errors: $(cat "$work/dump.err")"
python3 - "$work/dump.txt" <<'PY' || fail "JSON of the converted file"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
d = json.loads(lines[-1])
assert d["ok"] is True and d["errors"] == [], d
# Bytes 25, 51, 76 over 255, printed with the nine digits that give back the same float.
assert d["ambient"] == [0.0980392173, 0.200000003, 0.298039228], d["ambient"]
assert d["background"] == [0, 0, 0]
mesh, = d["meshes"]
assert mesh["name"] == "Quad" and mesh["scale"] == 100 and mesh["rotation"] == [0, 0, 0]
# The engine sees the OBJ's coordinates: vertex + position.
world = [[v[i] + mesh["position"][i] for i in range(3)] for v in mesh["vertices"]]
expect = [[0, 0, 0], [2, 0, 0], [2, 0.1, -2], [0, 0.1, -2]]
for w, e in zip(world, expect):
    assert all(abs(a - b) < 1e-6 for a, b in zip(w, e)), (world, expect)
assert mesh["faces"] == [[0, 1, 2, True, True, False], [0, 2, 3, False, True, True]], mesh["faces"]
assert len(mesh["faceNormals"]) == 2 and len(mesh["vertexNormals"]) == 4
assert mesh["mapping"] == [[0, 0], [1, 0], [1, 1], [0, 1]]
spot, omni = d["lights"]  # head first: the last written
assert spot["name"] == "Spot" and spot["spot"] is True and spot["cutoff"] == 25
assert spot["direction"] == [0, -1, 0] and spot["color"] == [1, 0, 0]
assert omni["name"] == "Light1" and omni["cutoff"] is None and omni["direction"] is None
assert omni["enabled"] is True and omni["position"] == [1, 2, 3]
camera, = d["cameras"]
assert camera["name"] == "Eye" and camera["fov"] == 50 and camera["near"] == 5
assert len(camera["frame"]) == 16 and camera["frame"][3:12:4] == [0, 5, 10]
PY

# A damaged file: the second mesh's vertex section is one byte too long.
python3 - "$work/quad.svx" "$work/damaged.svx" <<'PY'
import struct, sys
good = open(sys.argv[1], "rb").read()
name = b"Bad\0"
vertices = struct.pack("<I", 1) + struct.pack("<3f", 1, 2, 3) + b"\0"
start = len(good)
sub_start = start + 6 + len(name)
sub = struct.pack("<HI", 0x0111, sub_start + 6 + len(vertices)) + vertices
chunk = struct.pack("<HI", 0x0011, sub_start + len(sub)) + name + sub
data = bytearray(good + chunk)
data[3:7] = struct.pack("<I", len(data))
open(sys.argv[2], "wb").write(bytes(data))
PY
status=0
"$vantor" scene dump "$work/damaged.svx" >"$work/dump.txt" 2>"$work/dump.err" || status=$?
[ "$status" = 1 ] || fail "dump of a damaged file: exit $status, wanted 1"
python3 - "$work/dump.txt" "$work/dump.err" <<'PY' || fail "JSON of the damaged file"
import json, sys
d = json.loads(open(sys.argv[1]).read().splitlines()[-1])
texts = ["Error loading vertices position", "Error loading mesh data"]
assert d["ok"] is False and d["errors"] == texts, d["errors"]
assert [m["name"] for m in d["meshes"]] == ["Quad"]  # the earlier mesh survives
err = open(sys.argv[2]).read().splitlines()
assert err == ["Error loading Selvane Scene: " + t for t in texts], err
PY

status=0
"$vantor" scene dump "$work/missing.svx" >"$work/dump.txt" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "dump of a missing file: exit $status, wanted 1"
python3 -c "import json,sys; d=json.loads(open(sys.argv[1]).read().splitlines()[-1]); assert d['ok'] is False and d['meshes'] == []" \
    "$work/dump.txt" || fail "JSON of a missing file"

echo "vantor_scene: ok"
