/*
 * Frees the arrays a mesh owns, derives its normals and stores its placement. ComputeNormals works
 * from the vertices, faces and both counts, so they must be filled in first and it must run again
 * after they change.
 */
#include "scene/Mesh.h"

#include <initializer_list>

#include "scene/SceneName.h"

Mesh::Mesh(const char* name) {
    CopySceneName(this->name, sizeof this->name, name);
}

Mesh::~Mesh() {
    delete position;
    delete rotation;
    delete[] vertices;
    delete[] faces;
    delete[] vertexNormals;
    delete[] faceNormals;
    delete[] mappingCoords;
}

namespace {

bool FaceInRange(const Face& face, u32 vertexCount) {
    return face.indexA < vertexCount && face.indexB < vertexCount && face.indexC < vertexCount;
}

} // namespace

bool Mesh::FacesInRange() const {
    for (u32 i = 0; i < faceCount; ++i) {
        if (!FaceInRange(faces[i], vertexCount)) {
            return false;
        }
    }
    return true;
}

void Mesh::ComputeNormals() {
    delete[] faceNormals;
    faceNormals = new Vector3[faceCount];
    for (u32 i = 0; i < faceCount; ++i) {
        const Face& face = faces[i];
        if (FaceInRange(face, vertexCount)) {
            faceNormals[i].TriangleNormal(vertices[face.indexA], vertices[face.indexB],
                                          vertices[face.indexC]);
        } else {
            // A face with a bad index gets a fixed normal, so every face still has an entry.
            faceNormals[i] = Vector3(1.0f, 1.0f, 1.0f);
        }
    }

    delete[] vertexNormals;
    vertexNormals = new Vector3[vertexCount];
    for (u32 i = 0; i < faceCount; ++i) {
        const Face& face = faces[i];
        if (!FaceInRange(face, vertexCount)) {
            continue;
        }
        for (u32 index : {face.indexA, face.indexB, face.indexC}) {
            // A vertex shared by several faces gathers their normals; the loop below normalises
            // the sum, so no division by the number of faces is needed.
            vertexNormals[index] = vertexNormals[index] + faceNormals[i];
        }
    }
    for (u32 i = 0; i < vertexCount; ++i) {
        vertexNormals[i].Normalize();
    }
}

namespace {

// Takes off one turn at most: 370 becomes 10 and -370 becomes -10, but 800 becomes 440, and
// exactly 360 stays.
float WrapOnce(float angle) {
    if (angle > 360.0f) {
        return angle - 360.0f;
    }
    if (angle < -360.0f) {
        return angle + 360.0f;
    }
    return angle;
}

} // namespace

void Mesh::SetRotation(float x, float y, float z) {
    rotation->x = WrapOnce(x);
    rotation->y = WrapOnce(y);
    rotation->z = WrapOnce(z);
}

void Mesh::SetPosition(float x, float y, float z) {
    position->x = x;
    position->y = y;
    position->z = z;
}

void Mesh::SetScale(float s) {
    // Zero, negative and NaN values all fail the comparison and become 0.1.
    scale = s > 0.0f ? s : 0.1f;
}
