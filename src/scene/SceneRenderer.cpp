/*
 * Walks linked lists of scenes, lights, materials and meshes and turns them into fixed-function GL
 * calls. Setup numbers lights and textured materials across the whole list, uploads the textures
 * and picks a camera; Render repeats the light count each frame, because SetLights and SkipLights
 * work from nextLight and not from the slot stored in a light. For a drawn scene the lights go
 * first, then each mesh passes through DrawMesh, DrawFaces and, when its material changes,
 * ApplyMaterial. The render-mode word decides which arrays and GL state the faces use. Setup has
 * to come before Render, and before SetProjection if the projection is to follow the camera.
 */
#include "scene/SceneRenderer.h"

#include "gl/Gl.h"

#include <cstring>

#include "scene/Camera.h"
#include "scene/Material.h"
#include "scene/Mesh.h"
#include "scene/SceneList.h"

namespace {

void SetMaterialColors(const Vector3& diffuse, const Vector3& specular, float shininess) {
    const GLfloat diffuseRgba[4] = {diffuse.x, diffuse.y, diffuse.z, 1.0f};
    const GLfloat specularRgba[4] = {specular.x, specular.y, specular.z, 1.0f};
    gl::Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuseRgba);
    gl::Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularRgba);
    gl::Materialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Light 0 carries the ambient colour for all scenes, so a later call replaces an earlier one: the
// last scene with an ambient colour decides.
void SetAmbientLight(const Vector3& color) {
    const GLfloat rgba[4] = {color.x, color.y, color.z, 1.0f};
    gl::Lightfv(GL_LIGHT0, GL_AMBIENT, rgba);
    gl::Enable(GL_LIGHT0);
}

// Slots count from 0 but start at GL_LIGHT1, because light 0 is taken by the ambient colour: slot
// 2 is GL_LIGHT3. Callers keep slot below maxLights.
GLenum LightName(u16 slot) {
    return GLenum(GL_LIGHT1 + slot);
}

// With 8 vertices the valid indices are 0 to 7. The same indices also read vertexNormals, so this
// one test guards both arrays.
bool FaceInMesh(const Face& face, u32 vertexCount) {
    return face.indexA < vertexCount && face.indexB < vertexCount && face.indexC < vertexCount;
}

void SendVertex(const Vector3& v) {
    gl::Vertex3f(v.x, v.y, v.z);
}
void SendNormal(const Vector3& n) {
    gl::Normal3f(n.x, n.y, n.z);
}

// The material state is only touched when a face's material differs from the face
// before; faces without one take the default material every time.
class MaterialFilter {
public:
    template <typename Apply> void Choose(const Face& face, const Material& fallback, Apply apply) {
        if (face.material == nullptr) {
            apply(fallback);
            // Forgetting the last material matters here. For faces with materials A, none, A the
            // third must apply A again, since the default has replaced it in GL; with previous
            // still at A it would be drawn in the default colours.
            previous = nullptr;
        } else if (face.material != previous) {
            apply(*face.material);
            previous = face.material;
        }
    }

private:
    const Material* previous = nullptr;
};

enum class Variant { Smooth, Flat, Textured, Edges, WhiteEdges };

// Only the low four bits pick the variant; RenderSmoothNormals matters just for shaded drawing.
// Word 0x1102 gives Smooth, 0x1002 gives Flat, and low bits matching none of the three modes, such
// as 0, give WhiteEdges.
Variant VariantOf(u32 word) {
    switch (word & SceneRenderer::RenderModeBits) {
    case SceneRenderer::RenderShaded:
        return (word & SceneRenderer::RenderSmoothNormals) != 0 ? Variant::Smooth : Variant::Flat;
    case SceneRenderer::RenderTextured:
        return Variant::Textured;
    case SceneRenderer::RenderLines:
        return Variant::Edges;
    default:
        return Variant::WhiteEdges;
    }
}

// Whether the mesh has what the variant reads: a mesh that never had its normals
// computed is not drawn in the lit variants rather than read through a null array.
bool MeshReady(const Mesh& mesh, Variant variant) {
    if (mesh.faceCount == 0 || mesh.faces == nullptr || mesh.vertices == nullptr) {
        return false;
    }
    // Mapping coordinates are not required for Textured, because DrawFaces leaves them out when
    // absent. The edge variants send no normals, so vertices and faces are enough.
    switch (variant) {
    case Variant::Smooth:
    case Variant::Textured:
        return mesh.vertexNormals != nullptr;
    case Variant::Flat:
        return mesh.faceNormals != nullptr;
    default:
        return true;
    }
}

// The flags let a mesh hide inner edges: two triangles forming a quad, with the flag of the shared
// diagonal clear in both, come out as four lines instead of six.
void SendEdges(const Mesh& mesh, const Face& face) {
    const Vector3* v = mesh.vertices;
    gl::Begin(GL_LINES);
    if (face.edgeAB) {
        SendVertex(v[face.indexA]);
        SendVertex(v[face.indexB]);
    }
    if (face.edgeBC) {
        SendVertex(v[face.indexB]);
        SendVertex(v[face.indexC]);
    }
    if (face.edgeCA) {
        SendVertex(v[face.indexA]);
        SendVertex(v[face.indexC]);
    }
    gl::End();
}

} // namespace

SceneRenderer::SceneRenderer() {
    // The flag has to be set before the variant, because any call other than the lighting toggle
    // replaces the low four bits. In this order the word goes 0x100, 0x102, 0x1102; with the first
    // two swapped the low bits would end at 0, which draws white edges. The lighting toggle turns
    // on here since renderMode starts at 0.
    SetRenderMode(RenderSmoothNormals);
    SetRenderMode(RenderShaded);
    SetRenderMode(RenderLighting);
    defaultMaterial = new Material;
    constexpr char kName[] = "Default Material";
    std::memcpy(defaultMaterial->name, kName, sizeof kName);
    // ApplyMaterial falls back to these two colours without a null test, so the default material
    // must keep both for as long as the renderer draws.
    defaultMaterial->diffuse = new Vector3(1.0f, 1.0f, 1.0f);
    defaultMaterial->specular = new Vector3(1.0f, 1.0f, 1.0f);
    defaultMaterial->shininess = 0.5f;
}

SceneRenderer::~SceneRenderer() {
    delete[] textureNames;
    delete defaultMaterial;
    // camera is not deleted: it points either at freeCamera or at a camera that belongs to a
    // scene.
    delete freeCamera;
}

void SceneRenderer::SetRenderMode(u32 m) {
    if (m == renderMode) {
        return;
    }
    // Only the bare flag toggles, and it returns before the variant code, so switching lighting
    // leaves the variant bits alone.
    if (m == RenderLighting) {
        if ((renderMode & RenderLighting) != 0) {
            gl::Disable(GL_LIGHTING);
            renderMode &= ~RenderLighting;
        } else {
            gl::Enable(GL_LIGHTING);
            renderMode |= RenderLighting;
        }
        return;
    }

    // The old variant's state is undone before the new one is entered, so blending or texturing
    // does not leak into the next variant.
    switch (renderMode & RenderModeBits) {
    case RenderLines:
        if ((renderMode & RenderSmoothLines) != 0) {
            gl::Disable(GL_LINE_SMOOTH);
            gl::Disable(GL_BLEND);
        }
        gl::Hint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        break;
    case RenderTextured:
        gl::Disable(GL_TEXTURE_2D);
        break;
    default:
        break;
    }

    switch (m & RenderModeBits) {
    case RenderLines:
        // Smoothing follows the flag in m, not the one already stored in the word, so a request
        // for smooth lines has to carry RenderSmoothLines itself.
        if ((m & RenderSmoothLines) != 0) {
            gl::Enable(GL_LINE_SMOOTH);
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        } else {
            gl::Hint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        }
        break;
    case RenderShaded:
        gl::ShadeModel(GL_SMOOTH);
        break;
    case RenderTextured:
        gl::ShadeModel(GL_SMOOTH);
        gl::Enable(GL_TEXTURE_2D);
        break;
    default:
        break;
    }

    // Old variant bits are cleared and old flags kept: from 0x1102, a call with RenderTextured
    // gives 0x1104, still lit and still with smooth normals.
    renderMode = (renderMode & ~RenderModeBits) | m;
}

void SceneRenderer::Setup(SceneList* list) {
    // Both counters restart so that slots match the new numbering; textureSlot is an index into
    // textureNames and must begin at 0.
    nextLight = 0;
    nextTexture = 0;
    camera = nullptr;

    gl::ShadeModel(GL_SMOOTH);
    gl::ClearDepth(1.0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl::CullFace(GL_BACK);
    // Culling affects filled triangles, not lines, so the edge variants also show edges of faces
    // turned away from the viewer.
    gl::Enable(GL_CULL_FACE);

    if (list != nullptr && list->textureCount != 0) {
        delete[] textureNames;
        textureNameCount = list->textureCount;
        textureNames = new u32[textureNameCount];
        gl::GenTextures(GLsizei(textureNameCount), textureNames);
    }

    const Vector3* ambient = nullptr;
    for (Scene* scene = list != nullptr ? list->first : nullptr; scene != nullptr;
         scene = scene->next) {
        if (ambient == nullptr) {
            ambient = scene->ambient;
        }
        if (camera == nullptr) {
            camera = scene->cameras;
        }
        SetupScene(scene);
    }
    // The list's own ambient colour is a fallback, used when no scene in the list has one.
    if (ambient == nullptr && list != nullptr && list->ambient != nullptr) {
        SetAmbientLight(*list->ambient);
    }
    if (camera == nullptr) {
        // The free camera is made once and reused by later Setup calls.
        if (freeCamera == nullptr) {
            freeCamera = new Camera("FreeCamera");
        }
        camera = freeCamera;
    }
}

void SceneRenderer::SetupScene(Scene* scene) {
    if (scene->background != nullptr) {
        const Vector3& c = *scene->background;
        gl::ClearColor(c.x, c.y, c.z, 0.5f);
    }
    if (scene->ambient != nullptr) {
        SetAmbientLight(*scene->ambient);
    }
    if (scene->lights != nullptr) {
        GLint lights = 0;
        gl::GetIntegerv(GL_MAX_LIGHTS, &lights);
        // One light is held back for ambient: with 8 GL lights, 7 slots remain, 0 to 6. Until a
        // scene with lights is set up maxLights stays 0, and the light loops in Render do nothing.
        maxLights = lights - 1;
        for (Light* light = scene->lights; light != nullptr; light = light->next) {
            // Numbering runs on across scenes: if the first has two lights, the second scene's
            // first light gets slot 2.
            light->slot = nextLight++;
        }
        gl::Enable(GL_LIGHTING);
    }
    if (scene->textureCount != 0) {
        UploadTextures(scene);
    }
    // A later scene with cameras takes over from an earlier one, so after Setup the active camera
    // is the head of the camera list in the last scene that has any.
    if (camera != nullptr && scene->cameras != nullptr) {
        camera = scene->cameras;
    }
}

void SceneRenderer::UploadTextures(Scene* scene) {
    for (Material* material = scene->materials; material != nullptr; material = material->next) {
        if (!material->textured) {
            continue;
        }
        material->textureSlot = nextTexture;
        // More textured materials than the list counted (its count wraps at 256) get
        // no name and are drawn untextured.
        if (!BindTexture(nextTexture++)) {
            continue;
        }
        // Texture parameters and image data go to the bound texture, so the bind above must
        // succeed first. The minifying filter reads mipmaps, which is why a full chain is built
        // and not just the base level.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        if (material->pixels != nullptr && material->width != 0 && material->height != 0) {
            glu::Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, material->width, material->height, GL_RGBA,
                                GL_UNSIGNED_BYTE, material->pixels);
        }
    }
}

bool SceneRenderer::BindTexture(u16 slot) {
    // slot indexes textureNames and is not a GL name. The test covers both upload and drawing, and
    // refuses everything while no names have been generated.
    if (slot >= textureNameCount) {
        return false;
    }
    gl::BindTexture(GL_TEXTURE_2D, textureNames[slot]);
    return true;
}

void SceneRenderer::Render(SceneList* list) {
    if (camera == nullptr || list == nullptr) {
        return;
    }
    nextLight = 0;
    // GL transforms a light's position by the modelview matrix current at the call, so the view
    // must be in place before SetLights runs.
    camera->ApplyView();
    for (Scene* scene = list->first; scene != nullptr; scene = scene->next) {
        if (scene->enabled) {
            DrawScene(scene);
        } else {
            SkipLights(scene);
        }
    }
    // Slots that no drawn light used go dark.
    while (nextLight < maxLights) {
        gl::Disable(LightName(nextLight++));
    }
}

// A scene that is not drawn still takes its lights' slots, switched off, so that
// the lights of later scenes land in the slots Setup gave them.
void SceneRenderer::SkipLights(Scene* scene) {
    for (Light* light = scene->lights; light != nullptr && nextLight < maxLights;
         light = light->next) {
        gl::Disable(LightName(nextLight++));
    }
}

void SceneRenderer::DrawScene(Scene* scene) {
    if ((renderMode & RenderLighting) != 0) {
        SetLights(scene);
    }
    for (const Mesh* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) {
        DrawMesh(*mesh);
    }
}

// Runs before the scene's meshes, while the matrix holds the view alone; after a mesh transform
// the lights would move with that mesh. Lights beyond maxLights are ignored, and a disabled light
// still uses up its slot.
void SceneRenderer::SetLights(Scene* scene) {
    for (Light* light = scene->lights; light != nullptr && nextLight < maxLights;
         light = light->next) {
        const GLenum name = LightName(nextLight);
        if (light->enabled) {
            const Vector3& c = *light->color;
            const Vector3& p = *light->position;
            const GLfloat diffuse[4] = {c.x, c.y, c.z, 1.0f};
            const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
            gl::Lightfv(name, GL_DIFFUSE, diffuse);
            gl::Lightfv(name, GL_POSITION, position);
            // The first slot is never given a cone: a spot there shines all round.
            if (light->spot && nextLight != 0 && light->direction != nullptr) {
                const Vector3& d = *light->direction;
                const GLfloat direction[3] = {d.x, d.y, d.z};
                gl::Lightf(name, GL_SPOT_CUTOFF, light->cutoff);
                gl::Lightfv(name, GL_SPOT_DIRECTION, direction);
            }
            gl::Enable(name);
        } else {
            gl::Disable(name);
        }
        ++nextLight;
    }
}

// The transform is undone by the inverse calls, in reverse order, instead of a
// matrix push and pop.
void SceneRenderer::DrawMesh(const Mesh& mesh) {
    if (!mesh.visible) {
        return;
    }
    const Vector3& position = *mesh.position;
    const Vector3& rotation = *mesh.rotation;
    // Scale is a percentage, and 100 needs no call. Zero or negative values count as unscaled,
    // which also keeps the inverse below from dividing by zero.
    const bool scaled = mesh.scale != 100.0f && mesh.scale > 0.0f;

    // GL applies the last call to the vertices first, so a vertex is scaled, turned about z, y and
    // x, and then moved to the mesh's position.
    gl::Translatef(position.x, position.y, position.z);
    if (rotation.x != 0.0f) {
        gl::Rotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    }
    if (rotation.y != 0.0f) {
        gl::Rotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    }
    if (rotation.z != 0.0f) {
        gl::Rotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    }
    if (scaled) {
        const float s = mesh.scale / 100.0f;
        gl::Scalef(s, s, s);
    }

    // DrawFaces may return early for an unready mesh; the undoing stays out here so the matrix is
    // restored in that case too.
    DrawFaces(mesh);

    if (scaled) {
        // A scale of 50 was applied as 0.5 and is undone by 2. The matrix returns to the view up
        // to float rounding, ready for the next mesh.
        const float s = 100.0f / mesh.scale;
        gl::Scalef(s, s, s);
    }
    if (rotation.z != 0.0f) {
        gl::Rotatef(-rotation.z, 0.0f, 0.0f, 1.0f);
    }
    if (rotation.y != 0.0f) {
        gl::Rotatef(-rotation.y, 0.0f, 1.0f, 0.0f);
    }
    if (rotation.x != 0.0f) {
        gl::Rotatef(-rotation.x, 1.0f, 0.0f, 0.0f);
    }
    gl::Translatef(-position.x, -position.y, -position.z);
}

void SceneRenderer::ApplyMaterial(const Material& material) {
    const bool textured = material.textured && (renderMode & RenderModeBits) == RenderTextured;
    // In textured mode a textured material is lit with the default's colours and shininess, so its
    // own do not tint the texture. In other variants it uses its own colours and no texture is
    // bound.
    const Material& colors = textured ? *defaultMaterial : material;
    if (textured) {
        BindTexture(material.textureSlot);
    }
    // A material made without colours is lit like the default one.
    const Vector3& diffuse =
        colors.diffuse != nullptr ? *colors.diffuse : *defaultMaterial->diffuse;
    const Vector3& specular =
        colors.specular != nullptr ? *colors.specular : *defaultMaterial->specular;
    SetMaterialColors(diffuse, specular, colors.shininess);
}

void SceneRenderer::DrawFaces(const Mesh& mesh) {
    const Variant variant = VariantOf(renderMode);
    if (!MeshReady(mesh, variant)) {
        return;
    }
    const Vector3* vertices = mesh.vertices;
    const Vector3* normals = mesh.vertexNormals;
    // The filter lives for one mesh, so the first drawn face of each mesh applies its material
    // afresh, whatever the mesh before left in GL.
    MaterialFilter filter;
    auto apply = [this](const Material& material) { ApplyMaterial(material); };

    if (variant == Variant::WhiteEdges) {
        gl::Color3f(1.0f, 1.0f, 1.0f);
    }
    for (u32 i = 0; i < mesh.faceCount; ++i) {
        const Face& face = mesh.faces[i];
        if (!FaceInMesh(face, mesh.vertexCount)) {
            continue;
        }
        const u32 corners[3] = {face.indexA, face.indexB, face.indexC};
        switch (variant) {
        case Variant::Smooth:
            filter.Choose(face, *defaultMaterial, apply);
            // Each triangle gets its own Begin and End because the next face may bind another
            // texture, which GL does not allow between them.
            gl::Begin(GL_TRIANGLES);
            for (u32 v : corners) {
                SendNormal(normals[v]);
                SendVertex(vertices[v]);
            }
            gl::End();
            break;
        case Variant::Flat:
            filter.Choose(face, *defaultMaterial, apply);
            gl::Begin(GL_TRIANGLES);
            // One normal serves all three corners, since GL keeps the current normal until it is
            // changed. faceNormals is indexed by face, so skipped faces do not shift it.
            SendNormal(mesh.faceNormals[i]);
            for (u32 v : corners) {
                SendVertex(vertices[v]);
            }
            gl::End();
            break;
        case Variant::Textured: {
            filter.Choose(face, *defaultMaterial, apply);
            const Material& material = face.material != nullptr ? *face.material : *defaultMaterial;
            // A vertex beyond the mesh's mapping pairs gets no texture coordinate.
            const u32 mapped =
                material.textured && mesh.mappingCoords != nullptr ? mesh.mappingCount : 0;
            gl::Begin(GL_TRIANGLES);
            for (u32 v : corners) {
                // The normal and texture coordinate must come before the vertex, which takes
                // whatever values are current when it is sent.
                SendNormal(normals[v]);
                if (v < mapped) {
                    gl::TexCoord2f(mesh.mappingCoords[v].u, mesh.mappingCoords[v].v);
                }
                SendVertex(vertices[v]);
            }
            gl::End();
            break;
        }
        case Variant::Edges:
            filter.Choose(face, *defaultMaterial, apply);
            SendEdges(mesh, face);
            break;
        case Variant::WhiteEdges:
            SendEdges(mesh, face);
            break;
        }
    }
}

void SceneRenderer::SetProjection(int width, int height) {
    gl::Viewport(0, 0, width, height);
    // A height of 0, as for a minimised window, is counted as 1 to avoid dividing by zero; 640 by
    // 480 gives about 1.33.
    const double aspect = double(width) / double(height > 0 ? height : 1);
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    if (camera != nullptr) {
        glu::Perspective(camera->fov, aspect, camera->nearPlane, camera->farPlane);
    } else {
        glu::Perspective(45.0, aspect, 50.0, 1000.0);
    }
    // Leaves modelview selected, as Render's transforms expect, and clears it.
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
}
