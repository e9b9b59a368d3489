/*
 * Turns a loaded scene into a single line of JSON by walking its linked lists and arrays in order.
 * SceneToJson writes the outer object and hands each list to WriteList, which calls the matching
 * writer for every node. Keys are written even when their value is missing, as null or an empty
 * array, so the objects keep the same shape. Nothing in the scene is changed or taken over.
 */
#include "SceneJson.h"

#include "vantor/cli/JsonLine.h"

namespace {

// The engine's vectors as arrays of three numbers.
class SceneJsonLine : public JsonLine {
public:
    void Vector(const Vector3& v) {
        BeginArray();
        Number(v.x);
        Number(v.y);
        Number(v.z);
        EndArray();
    }
    // For members a scene may lack, such as the ambient colour: null in the JSON tells "not set"
    // apart from black, [0,0,0].
    void VectorOrNull(const Vector3* v) {
        if (v == nullptr) {
            Null();
        } else {
            Vector(*v);
        }
    }
    // A count of 0 never touches items, so a null array may be passed with it and gives [].
    void Vectors(const Vector3* items, unsigned long count) {
        BeginArray();
        for (unsigned long i = 0; i < count; ++i) {
            Vector(items[i]);
        }
        EndArray();
    }
};

// Position and rotation are dereferenced unchecked, so a mesh must have both; the normals may be
// missing.
void WriteMesh(SceneJsonLine& json, const Mesh& mesh) {
    json.BeginObject();
    json.Key("name");
    json.String(mesh.name);
    json.Key("position");
    json.Vector(*mesh.position);
    json.Key("rotation");
    json.Vector(*mesh.rotation);
    json.Key("scale");
    json.Number(mesh.scale);
    json.Key("vertices");
    json.Vectors(mesh.vertices, mesh.vertexCount);
    json.Key("faces");
    json.BeginArray();
    for (u32 i = 0; i < mesh.faceCount; ++i) {
        // Each face is one flat array, three vertex indices and then three edge flags, such as
        // [0,1,2,true,true,false].
        const Face& face = mesh.faces[i];
        json.BeginArray();
        json.Unsigned(face.indexA);
        json.Unsigned(face.indexB);
        json.Unsigned(face.indexC);
        json.Bool(face.edgeAB);
        json.Bool(face.edgeBC);
        json.Bool(face.edgeCA);
        json.EndArray();
    }
    json.EndArray();
    json.Key("faceNormals");
    // The normals have no count of their own: they go by the face or vertex count, which must
    // become 0 when the array is absent.
    json.Vectors(mesh.faceNormals, mesh.faceNormals != nullptr ? mesh.faceCount : 0);
    json.Key("vertexNormals");
    json.Vectors(mesh.vertexNormals, mesh.vertexNormals != nullptr ? mesh.vertexCount : 0);
    json.Key("mapping");
    json.BeginArray();
    for (u32 i = 0; i < mesh.mappingCount; ++i) {
        json.BeginArray();
        json.Number(mesh.mappingCoords[i].u);
        json.Number(mesh.mappingCoords[i].v);
        json.EndArray();
    }
    json.EndArray();
    json.EndObject();
}

void WriteLight(SceneJsonLine& json, const Light& light) {
    json.BeginObject();
    json.Key("name");
    json.String(light.name);
    json.Key("position");
    json.Vector(*light.position);
    json.Key("color");
    json.Vector(*light.color);
    json.Key("spot");
    json.Bool(light.spot);
    json.Key("cutoff");
    // A cut-off means something for a spot only, so an omni light shows null instead of a number
    // that could be taken for real.
    if (light.spot) {
        json.Number(light.cutoff);
    } else {
        json.Null();
    }
    json.Key("direction");
    json.VectorOrNull(light.direction);
    json.Key("enabled");
    json.Bool(light.enabled);
    json.EndObject();
}

void WriteCamera(SceneJsonLine& json, const Camera& camera) {
    json.BeginObject();
    json.Key("name");
    json.String(camera.name);
    json.Key("fov");
    json.Number(camera.fov);
    json.Key("near");
    json.Number(camera.nearPlane);
    json.Key("far");
    json.Number(camera.farPlane);
    json.Key("frame");
    json.BeginArray();
    // The matrix goes out flat in storage order, a row at a time, which puts the camera's position
    // at indices 3, 7 and 11.
    for (float element : camera.frame->m) {
        json.Number(element);
    }
    json.EndArray();
    json.EndObject();
}

// Works for any node type with a next pointer; a null head gives [].
template <typename Item, typename WriteItem>
void WriteList(SceneJsonLine& json, const Item* head, WriteItem writeItem) {
    json.BeginArray();
    for (const Item* item = head; item != nullptr; item = item->next) {
        writeItem(json, *item);
    }
    json.EndArray();
}

} // namespace

// The scene is described whatever ok says, so a partly loaded one shows as far as the reader got.
std::string SceneToJson(bool ok, const std::vector<std::string>& errors, const Scene& scene) {
    SceneJsonLine json;
    json.BeginObject();
    json.Key("ok");
    json.Bool(ok);
    json.Key("errors");
    json.BeginArray();
    for (const std::string& error : errors) {
        json.String(error.c_str());
    }
    json.EndArray();
    json.Key("ambient");
    json.VectorOrNull(scene.ambient);
    json.Key("background");
    json.VectorOrNull(scene.background);
    json.Key("meshes");
    WriteList(json, scene.meshes, WriteMesh);
    json.Key("lights");
    WriteList(json, scene.lights, WriteLight);
    json.Key("cameras");
    WriteList(json, scene.cameras, WriteCamera);
    json.EndObject();
    return json.Text();
}
