#pragma once

#include "base/IntTypes.h"
#include "scene/Face.h"
#include "scene/SceneFileIo.h"
#include "scene/Vector3.h"

// Texture coordinates of one vertex.
struct MappingCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// A triangle mesh whose vertices are relative to its position, turned by its
// rotation (degrees about X, Y, Z) and sized by its scale (percent).
class Mesh {
public:
    explicit Mesh(const char* name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Rebuilds the face normals and the vertex normals (the normalised sum of the
    // normals of the faces that use each vertex). A face whose indices are not all
    // below vertexCount gets the normal (1, 1, 1) and adds to no vertex.
    void ComputeNormals();
    // Stores the angles, each brought into range once (above 360 loses 360, below
    // -360 gains 360).
    void SetRotation(float x, float y, float z);
    void SetPosition(float x, float y, float z);
    // Scales at or below 0 become 0.1.
    void SetScale(float s);
    // True when every face names vertices below vertexCount.
    bool FacesInRange() const;

    Vector3* vertices = nullptr;           // owned, new[]
    Face* faces = nullptr;                 // owned, new[]
    Vector3* vertexNormals = nullptr;      // owned, new[], vertexCount entries
    Vector3* faceNormals = nullptr;        // owned, new[], faceCount entries
    MappingCoord* mappingCoords = nullptr; // owned, new[], indexed by vertex
    Vector3* position = new Vector3();     // owned
    Vector3* rotation = new Vector3();     // owned
    float scale = 100.0f;
    u32 mappingCount = 0;
    u32 vertexCount = 0;
    u32 faceCount = 0;
    Mesh* next = nullptr;
    char name[kSceneNameSize];
    bool visible = true;
};
