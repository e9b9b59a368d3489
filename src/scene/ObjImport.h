#pragma once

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

// Adds the meshes to scene in the order of the text (so the scene's list, pushed
// at the front, starts with the last). defaultName names faces before any o or g.
// On failure nothing is added and error says why.
bool ImportObj(const std::string& text, const char* defaultName, Scene& scene,
               ObjImportError& error);
