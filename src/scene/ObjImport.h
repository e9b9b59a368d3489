#pragma once

#include <cstddef>
#include <string>

#include "scene/Scene.h"

// Turns a Wavefront OBJ text into meshes, so that scenes can come from an ordinary
// 3D editor. Understood: v, vt, f (v, v/vt, v/vt/vn, v//vn; negative indices count
// back from the last vertex), o and g (each starts a new mesh). Polygons are fanned
// into triangles; the polygon's own edges are flagged for the line modes, the
// fan's inner diagonals are not. Normals are the engine's own, made from the
// faces; the other statements (mtllib, usemtl, s, l, p, ...) are ignored.
//
// The meshes are in the OBJ's coordinates, which are also the engine's: written
// with WriteScene and read back, the engine sees the vertices as the editor did.
// A vertex is made for every distinct combination of position, texture coordinate
// and normal index that a mesh uses, so texture seams and the hard edges an editor
// marks with separate normals survive (the normals themselves are not read); a
// mesh whose faces use any texture coordinate gets one per vertex ((0, 0) for
// those without). Objects and groups without faces make no mesh.
struct ObjImportError {
    int line = 0; // 1-based line of the OBJ text, 0 when not tied to a line
    std::string message;
};

// The importer's bounds. A text longer than kMaxObjBytes, or with a line longer than
// kMaxObjLineBytes, is refused. Before it allocates anything for the meshes the
// importer counts what the text holds and works out what the meshes will take at
// most; a text that would need more than kObjBytesPerInputByte bytes for each of its
// own bytes plus kObjMemoryAllowance is refused. Ordinary files stay far below it (a
// triangle's face line is 20 to 60 bytes and its mesh data 36, plus 32 per vertex);
// what goes over is a text of bare one-digit polygons, whose every two bytes make a
// triangle.
inline constexpr std::size_t kMaxObjBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxObjLineBytes = std::size_t{64} << 10;
inline constexpr std::size_t kObjBytesPerInputByte = 8;
inline constexpr std::size_t kObjMemoryAllowance = std::size_t{64} << 20;

// Reads the text of an OBJ file for ImportObj: only a regular file (a FIFO would
// block, a device never end), and only one of at most kMaxObjBytes, which is checked
// before anything is read. On failure error says why (line 0).
bool ReadObjFile(const char* path, std::string& text, ObjImportError& error);

// Adds the meshes to scene in the order of the text (so the scene's list, pushed
// at the front, starts with the last). defaultName names faces before any o or g.
// On failure nothing is added and error says why.
bool ImportObj(const std::string& text, const char* defaultName, Scene& scene,
               ObjImportError& error);
