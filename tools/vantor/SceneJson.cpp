#include "SceneJson.h"

#include <cmath>
#include <cstdio>

namespace {

class JsonLine {
public:
    void Raw(const char* text) { out_ += text; }
    void Bool(bool value) { out_ += value ? "true" : "false"; }
    void Number(double value) {
        if (!std::isfinite(value)) {
            out_ += "null";
            return;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
        out_ += buffer;
    }
    void Unsigned(unsigned long value) { out_ += std::to_string(value); }
    void String(const char* text) {
        out_ += '"';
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
    void Vector(const Vector3& v) {
        out_ += '[';
        Number(v.x);
        out_ += ',';
        Number(v.y);
        out_ += ',';
        Number(v.z);
        out_ += ']';
    }
    void VectorOrNull(const Vector3* v) {
        if (v == nullptr) {
            out_ += "null";
        } else {
            Vector(*v);
        }
    }
    void Vectors(const Vector3* items, unsigned long count) {
        out_ += '[';
        for (unsigned long i = 0; i < count; ++i) {
            if (i > 0) {
                out_ += ',';
            }
            Vector(items[i]);
        }
        out_ += ']';
    }
    void Key(const char* name) {
        String(name);
        out_ += ':';
    }
    const std::string& Text() const { return out_; }

private:
    std::string out_;
};

void WriteMesh(JsonLine& json, const Mesh& mesh) {
    json.Raw("{");
    json.Key("name");
    json.String(mesh.name);
    json.Raw(",");
    json.Key("position");
    json.Vector(*mesh.position);
    json.Raw(",");
    json.Key("rotation");
    json.Vector(*mesh.rotation);
    json.Raw(",");
    json.Key("scale");
    json.Number(mesh.scale);
    json.Raw(",");
    json.Key("vertices");
    json.Vectors(mesh.vertices, mesh.vertexCount);
    json.Raw(",");
    json.Key("faces");
    json.Raw("[");
    for (u32 i = 0; i < mesh.faceCount; ++i) {
        const Face& face = mesh.faces[i];
        json.Raw(i > 0 ? ",[" : "[");
        json.Unsigned(face.indexA);
        json.Raw(",");
        json.Unsigned(face.indexB);
        json.Raw(",");
        json.Unsigned(face.indexC);
        json.Raw(",");
        json.Bool(face.edgeAB);
        json.Raw(",");
        json.Bool(face.edgeBC);
        json.Raw(",");
        json.Bool(face.edgeCA);
        json.Raw("]");
    }
    json.Raw("],");
    json.Key("faceNormals");
    json.Vectors(mesh.faceNormals, mesh.faceNormals != nullptr ? mesh.faceCount : 0);
    json.Raw(",");
    json.Key("vertexNormals");
    json.Vectors(mesh.vertexNormals, mesh.vertexNormals != nullptr ? mesh.vertexCount : 0);
    json.Raw(",");
    json.Key("mapping");
    json.Raw("[");
    for (u32 i = 0; i < mesh.mappingCount; ++i) {
        json.Raw(i > 0 ? ",[" : "[");
        json.Number(mesh.mappingCoords[i].u);
        json.Raw(",");
        json.Number(mesh.mappingCoords[i].v);
        json.Raw("]");
    }
    json.Raw("]}");
}

void WriteLight(JsonLine& json, const Light& light) {
    json.Raw("{");
    json.Key("name");
    json.String(light.name);
    json.Raw(",");
    json.Key("position");
    json.Vector(*light.position);
    json.Raw(",");
    json.Key("color");
    json.Vector(*light.color);
    json.Raw(",");
    json.Key("spot");
    json.Bool(light.spot);
    json.Raw(",");
    json.Key("cutoff");
    if (light.spot) {
        json.Number(light.cutoff);
    } else {
        json.Raw("null");
    }
    json.Raw(",");
    json.Key("direction");
    json.VectorOrNull(light.direction);
    json.Raw(",");
    json.Key("enabled");
    json.Bool(light.enabled);
    json.Raw("}");
}

void WriteCamera(JsonLine& json, const Camera& camera) {
    json.Raw("{");
    json.Key("name");
    json.String(camera.name);
    json.Raw(",");
    json.Key("fov");
    json.Number(camera.fov);
    json.Raw(",");
    json.Key("near");
    json.Number(camera.nearPlane);
    json.Raw(",");
    json.Key("far");
    json.Number(camera.farPlane);
    json.Raw(",");
    json.Key("frame");
    json.Raw("[");
    for (int i = 0; i < 16; ++i) {
        if (i > 0) {
            json.Raw(",");
        }
        json.Number(camera.frame->m[i]);
    }
    json.Raw("]}");
}

template <typename Item, typename WriteItem>
void WriteList(JsonLine& json, const Item* head, WriteItem writeItem) {
    json.Raw("[");
    for (const Item* item = head; item != nullptr; item = item->next) {
        if (item != head) {
            json.Raw(",");
        }
        writeItem(json, *item);
    }
    json.Raw("]");
}

} // namespace

std::string SceneToJson(bool ok, const std::vector<std::string>& errors, const Scene& scene) {
    JsonLine json;
    json.Raw("{");
    json.Key("ok");
    json.Bool(ok);
    json.Raw(",");
    json.Key("errors");
    json.Raw("[");
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (i > 0) {
            json.Raw(",");
        }
        json.String(errors[i].c_str());
    }
    json.Raw("],");
    json.Key("ambient");
    json.VectorOrNull(scene.ambient);
    json.Raw(",");
    json.Key("background");
    json.VectorOrNull(scene.background);
    json.Raw(",");
    json.Key("meshes");
    WriteList(json, scene.meshes, WriteMesh);
    json.Raw(",");
    json.Key("lights");
    WriteList(json, scene.lights, WriteLight);
    json.Raw(",");
    json.Key("cameras");
    WriteList(json, scene.cameras, WriteCamera);
    json.Raw("}");
    return json.Text();
}
