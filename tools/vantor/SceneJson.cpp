/*
 * Turns a loaded Scene into a single line of JSON. SceneToJson writes the top-level keys in a
 * fixed order and walks the scene's linked lists, calling one writer function for each mesh, light
 * or camera. They all append to the same JsonLine, which tracks where commas belong. It does not
 * check nesting, so each Begin call needs its matching End and each key exactly one value.
 */
#include "SceneJson.h"

#include <cmath>
#include <cstdio>

namespace {

// One line of JSON, written front to back. Values and keys place their own
// commas, so the writers below read like the document they produce.
class JsonLine {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The flag makes the next value follow the colon without a comma.
    void Key(const char* name) {
        Separate();
        Quoted(name);
        out_ += ':';
        afterKey_ = true;
    }
    void Null() {
        Separate();
        out_ += "null";
    }
    void Bool(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    // NaN and infinities, which only damaged files carry, have no JSON form.
    void Number(double value) {
        if (!std::isfinite(value)) {
            // Null places its own comma, so Separate must not have run yet on this path.
            Null();
            return;
        }
        Separate();
        char buffer[32];
        // Nine significant digits are enough to recover any float exactly; 0.1f prints as
        // 0.100000001. The longest result, with sign and exponent, fits well within 32 bytes.
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
        out_ += buffer;
    }
    void Unsigned(unsigned long value) {
        Separate();
        out_ += std::to_string(value);
    }
    void String(const char* text) {
        Separate();
        Quoted(text);
    }
    void Vector(const Vector3& v) {
        BeginArray();
        Number(v.x);
        Number(v.y);
        Number(v.z);
        EndArray();
    }
    void VectorOrNull(const Vector3* v) {
        if (v == nullptr) {
            Null();
        } else {
            Vector(*v);
        }
    }
    void Vectors(const Vector3* items, unsigned long count) {
        BeginArray();
        for (unsigned long i = 0; i < count; ++i) {
            Vector(items[i]);
        }
        EndArray();
    }
    const std::string& Text() const { return out_; }

private:
    // Runs before every key and value. A value right after its key gets no comma, nor does the
    // first item in a container; everything else does. In {"a":1,"b":2} only the key "b" gets one.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
        } else if (!first_) {
            out_ += ',';
        }
        first_ = false;
    }
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        // The new container has no items yet, so its first one goes without a comma.
        first_ = true;
    }
    void Close(char bracket) {
        out_ += bracket;
        // One flag serves all depths, because a container that has just closed is itself an item
        // of its parent: after the inner ] in [[1],[2]] the next [ needs a comma.
        first_ = false;
    }
    // Name bytes are taken as Latin-1: quotes, backslashes, control characters and
    // everything from 0x7F up are escaped, so the line is always valid JSON.
    void Quoted(const char* text) {
        out_ += '"';
        // Reading the bytes as unsigned keeps those above 0x7F from turning negative and passing
        // the < 0x20 test.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
            if (*p == '"' || *p == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(*p);
            } else if (*p < 0x20 || *p >= 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", *p);
                out_ += buffer;
            } else {
                out_ += static_cast<char>(*p);
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

// Position and rotation are dereferenced without a test, so a mesh must have both by the time it
// gets here.
void WriteMesh(JsonLine& json, const Mesh& mesh) {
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
    // Each face is one array of six: three vertex indices, then the edge flags AB, BC and CA, as
    // in [0,1,2,true,true,false].
    for (u32 i = 0; i < mesh.faceCount; ++i) {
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
    // Normals may be absent. The count then drops to 0, so the null pointer is never read and the
    // key still appears, with an empty array.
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

void WriteLight(JsonLine& json, const Light& light) {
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
    // Only a spot light's cutoff is printed; other lights get null, so the key is present for both
    // kinds.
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

void WriteCamera(JsonLine& json, const Camera& camera) {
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
    // The frame's elements come out as one flat array in the order they are stored.
    for (float element : camera.frame->m) {
        json.Number(element);
    }
    json.EndArray();
    json.EndObject();
}

// Walks any list linked through `next`, in list order; a null head gives an empty array. The item
// writer is a parameter so that the three lists share this loop.
template <typename Item, typename WriteItem>
void WriteList(JsonLine& json, const Item* head, WriteItem writeItem) {
    json.BeginArray();
    for (const Item* item = head; item != nullptr; item = item->next) {
        writeItem(json, *item);
    }
    json.EndArray();
}

} // namespace

// The keys are the same whatever ok says: after a failed load the scene is printed as it stands,
// with missing colours as null and empty lists as [].
std::string SceneToJson(bool ok, const std::vector<std::string>& errors, const Scene& scene) {
    JsonLine json;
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
