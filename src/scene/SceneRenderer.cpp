/*
 * Draws the scenes of a SceneList with fixed-function OpenGL, sending each mesh face by face in
 * immediate mode. A GL context must be current from construction on, and Setup has to run before
 * Render: it numbers the lights, uploads the textures and picks the camera that Render and
 * SetProjection use. Render walks the scenes in the same order as Setup, so lights land in the
 * same slots. The renderMode word decides whether lights are set and which Variant DrawFaces uses.
 * GL_LIGHT0 is kept for the ambient colour, and scene lights start at GL_LIGHT1.
 */
#include "scene/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "scene/Camera.h"
#include "scene/Material.h"
#include "scene/Mesh.h"
#include "scene/SceneList.h"

namespace {

void SetMaterialColors(const Vector3& diffuse, const Vector3& specular, float shininess) {
    const GLfloat diffuseRgba[4] = {diffuse.x, diffuse.y, diffuse.z, 1.0f};
    const GLfloat specularRgba[4] = {specular.x, specular.y, specular.z, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuseRgba);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularRgba);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Setup calls this for each scene that has an ambient colour, so the last such scene in the list
// decides the final value.
void SetAmbientLight(const Vector3& color) {
    const GLfloat rgba[4] = {color.x, color.y, color.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, rgba);
    glEnable(GL_LIGHT0);
}

// Slot 0 is GL_LIGHT1, because GL_LIGHT0 carries the ambient colour; slot 6 is GL_LIGHT7.
GLenum LightName(u16 slot) {
    return GLenum(GL_LIGHT1 + slot);
}

// The renderer makes this check itself on every draw, since an index past the vertices would read
// outside both the vertex and the vertex normal arrays.
bool FaceInMesh(const Face& face, u32 vertexCount) {
    return face.indexA < vertexCount && face.indexB < vertexCount && face.indexC < vertexCount;
}

void SendVertex(const Vector3& v) {
    glVertex3f(v.x, v.y, v.z);
}
void SendNormal(const Vector3& n) {
    glNormal3f(n.x, n.y, n.z);
}

// The material state is only touched when a face's material differs from the face
// before; faces without one take the default material every time.
class MaterialFilter {
public:
    // For faces with materials A, A, B, none, none, B it applies A, B, the fallback twice, then B
    // again. Clearing previous after the fallback is what brings B back; otherwise the last face
    // would keep the default colours.
    template <typename Apply> void Choose(const Face& face, const Material& fallback, Apply apply) {
        if (face.material == nullptr) {
            apply(fallback);
            previous = nullptr;
        } else if (face.material != previous) {
            apply(*face.material);
            previous = face.material;
        }
    }

private:
    // Starts null in each DrawFaces call, so a mesh's first face always sets its material,
    // whatever the mesh before it left in GL.
    const Material* previous = nullptr;
};

enum class Variant { Smooth, Flat, Textured, Edges, WhiteEdges };

// The smooth-normals flag counts only in shaded mode; textured mode always uses vertex normals.
// Any mode value not listed falls to white edges.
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

// Only flagged edges are sent, so a quad made of two triangles shows no diagonal when both faces
// leave that edge unflagged. A face with no flags sends an empty pair of begin and end.
void SendEdges(const Mesh& mesh, const Face& face) {
    const Vector3* v = mesh.vertices;
    glBegin(GL_LINES);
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
    glEnd();
}

} // namespace

// Each SetRenderMode call issues GL commands. The first two build up the mode word, and the third
// toggles the lighting bit.
SceneRenderer::SceneRenderer() {
    SetRenderMode(RenderSmoothNormals);
    SetRenderMode(RenderShaded);
    SetRenderMode(RenderLighting);
    defaultMaterial = new Material;
    constexpr char kName[] = "Default Material";
    // sizeof counts the terminator, so 17 bytes are copied and the name ends properly.
    std::memcpy(defaultMaterial->name, kName, sizeof kName);
    defaultMaterial->diffuse = new Vector3(1.0f, 1.0f, 1.0f);
    defaultMaterial->specular = new Vector3(1.0f, 1.0f, 1.0f);
    defaultMaterial->shininess = 0.5f;
}

// camera is not deleted here: it points either to a camera of one of the scenes or to freeCamera,
// which is.
SceneRenderer::~SceneRenderer() {
    delete[] textureNames;
    delete defaultMaterial;
    delete freeCamera;
}

void SceneRenderer::SetRenderMode(u32 m) {
    if (m == renderMode) {
        return;
    }
    // Lighting is a toggle, not a mode: passing RenderLighting flips the bit and the GL state
    // together and leaves the drawing mode as it was.
    if (m == RenderLighting) {
        if ((renderMode & RenderLighting) != 0) {
            glDisable(GL_LIGHTING);
            renderMode &= ~RenderLighting;
        } else {
            glEnable(GL_LIGHTING);
            renderMode |= RenderLighting;
        }
        return;
    }

    // The old mode's GL state is undone before the new mode's is set, or blending and texturing
    // would carry over into modes that do not expect them.
    switch (renderMode & RenderModeBits) {
    case RenderLines:
        if ((renderMode & RenderSmoothLines) != 0) {
            glDisable(GL_LINE_SMOOTH);
            glDisable(GL_BLEND);
        }
        glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        break;
    case RenderTextured:
        glDisable(GL_TEXTURE_2D);
        break;
    default:
        break;
    }

    switch (m & RenderModeBits) {
    case RenderLines:
        if ((m & RenderSmoothLines) != 0) {
            glEnable(GL_LINE_SMOOTH);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        } else {
            glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
        }
        break;
    case RenderShaded:
        glShadeModel(GL_SMOOTH);
        break;
    case RenderTextured:
        glShadeModel(GL_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        break;
    default:
        break;
    }

    // Only the mode bits are replaced. Other bits stay set, so lighting remains on when the mode
    // changes, and flags passed in m are added.
    renderMode = (renderMode & ~RenderModeBits) | m;
}

// Slots are numbered across the whole list, not per scene, so the counters restart here and then
// run on from one scene to the next.
void SceneRenderer::Setup(SceneList* list) {
    nextLight = 0;
    nextTexture = 0;
    camera = nullptr;

    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);

    // The texture names have to exist before the scene walk below, because SetupScene uploads into
    // them by slot.
    if (list != nullptr && list->textureCount != 0) {
        delete[] textureNames;
        textureNameCount = list->textureCount;
        textureNames = new u32[textureNameCount];
        glGenTextures(GLsizei(textureNameCount), textureNames);
    }

    // Only records whether some scene has an ambient colour; SetupScene does the setting, and the
    // list's own colour is used when this stays null.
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
    if (ambient == nullptr && list != nullptr && list->ambient != nullptr) {
        SetAmbientLight(*list->ambient);
    }
    // The free camera is made once, kept for later Setup calls and owned by the renderer.
    if (camera == nullptr) {
        if (freeCamera == nullptr) {
            freeCamera = new Camera("FreeCamera");
        }
        camera = freeCamera;
    }
}

void SceneRenderer::SetupScene(Scene* scene) {
    if (scene->background != nullptr) {
        const Vector3& c = *scene->background;
        glClearColor(c.x, c.y, c.z, 0.5f);
    }
    if (scene->ambient != nullptr) {
        SetAmbientLight(*scene->ambient);
    }
    if (scene->lights != nullptr) {
        GLint lights = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &lights);
        // One light is taken by the ambient slot: with eight GL lights, seven slots (0 to 6)
        // remain for the scenes.
        maxLights = lights - 1;
        // Numbering does not stop at maxLights, but drawing does, so lights beyond the limit have
        // a slot number and are never switched on.
        for (Light* light = scene->lights; light != nullptr; light = light->next) {
            light->slot = nextLight++;
        }
        glEnable(GL_LIGHTING);
    }
    if (scene->textureCount != 0) {
        UploadTextures(scene);
    }
    // Replaces the camera with this scene's first one. If scenes A and B both have cameras, Setup
    // takes A's first and B's then replaces it, so the last scene with a camera wins.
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
        // Filter settings belong to the bound texture, so they must follow the bind.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // This filter reads mipmaps, so every level must exist, and gluBuild2DMipmaps makes them
        // all. A texture without pixels stays incomplete, and GL then draws as if texturing were
        // off.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        if (material->pixels != nullptr && material->width != 0 && material->height != 0) {
            gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, material->width, material->height, GL_RGBA,
                              GL_UNSIGNED_BYTE, material->pixels);
        }
    }
}

bool SceneRenderer::BindTexture(u16 slot) {
    if (slot >= textureNameCount) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, textureNames[slot]);
    return true;
}

void SceneRenderer::Render(SceneList* list) {
    if (camera == nullptr || list == nullptr) {
        return;
    }
    nextLight = 0;
    // The view must be applied before any light is set: GL transforms a light's position and spot
    // direction by the modelview matrix current at the time of the call.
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
        glDisable(LightName(nextLight++));
    }
}

// A scene that is not drawn still takes its lights' slots, switched off, so that
// the lights of later scenes land in the slots Setup gave them.
void SceneRenderer::SkipLights(Scene* scene) {
    for (Light* light = scene->lights; light != nullptr && nextLight < maxLights;
         light = light->next) {
        glDisable(LightName(nextLight++));
    }
}

// Nothing switches a scene's lights off after its meshes, so they also shine on the scenes drawn
// later in the frame.
void SceneRenderer::DrawScene(Scene* scene) {
    if ((renderMode & RenderLighting) != 0) {
        SetLights(scene);
    }
    for (const Mesh* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) {
        DrawMesh(*mesh);
    }
}

void SceneRenderer::SetLights(Scene* scene) {
    for (Light* light = scene->lights; light != nullptr && nextLight < maxLights;
         light = light->next) {
        const GLenum name = LightName(nextLight);
        if (light->enabled) {
            const Vector3& c = *light->color;
            const Vector3& p = *light->position;
            const GLfloat diffuse[4] = {c.x, c.y, c.z, 1.0f};
            // A fourth component of 1 makes this a light at a point; 0 would make it directional.
            const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
            glLightfv(name, GL_DIFFUSE, diffuse);
            glLightfv(name, GL_POSITION, position);
            // The first slot is never given a cone: a spot there shines all round.
            if (light->spot && nextLight != 0 && light->direction != nullptr) {
                const Vector3& d = *light->direction;
                const GLfloat direction[3] = {d.x, d.y, d.z};
                glLightf(name, GL_SPOT_CUTOFF, light->cutoff);
                glLightfv(name, GL_SPOT_DIRECTION, direction);
            }
            glEnable(name);
        } else {
            glDisable(name);
        }
        // A disabled light uses up its slot too, which keeps the lights after it in the slots that
        // Setup numbered.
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
    // Scale is a percentage: 50 scales by 0.5 before drawing and by 100 / 50 = 2 afterwards. Zero
    // and negative values count as unscaled, since zero would leave no inverse to undo.
    const bool scaled = mesh.scale != 100.0f && mesh.scale > 0.0f;

    // GL applies the latest call to a vertex first, so vertices are scaled, turned about z, y and
    // x, and only then moved to the position.
    glTranslatef(position.x, position.y, position.z);
    if (rotation.x != 0.0f) {
        glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    }
    if (rotation.y != 0.0f) {
        glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    }
    if (rotation.z != 0.0f) {
        glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    }
    if (scaled) {
        const float s = mesh.scale / 100.0f;
        glScalef(s, s, s);
    }

    DrawFaces(mesh);

    if (scaled) {
        const float s = 100.0f / mesh.scale;
        glScalef(s, s, s);
    }
    if (rotation.z != 0.0f) {
        glRotatef(-rotation.z, 0.0f, 0.0f, 1.0f);
    }
    if (rotation.y != 0.0f) {
        glRotatef(-rotation.y, 0.0f, 1.0f, 0.0f);
    }
    if (rotation.x != 0.0f) {
        glRotatef(-rotation.x, 1.0f, 0.0f, 0.0f);
    }
    glTranslatef(-position.x, -position.y, -position.z);
}

// In textured mode a textured material takes the white default colours and the default shininess,
// so its own colours do not tint the image. In the other modes the same material shows its own
// colours.
void SceneRenderer::ApplyMaterial(const Material& material) {
    const bool textured = material.textured && (renderMode & RenderModeBits) == RenderTextured;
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
    MaterialFilter filter;
    auto apply = [this](const Material& material) { ApplyMaterial(material); };

    if (variant == Variant::WhiteEdges) {
        // Plain colour shows only while GL lighting is off; with lighting on, the current material
        // decides instead.
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    for (u32 i = 0; i < mesh.faceCount; ++i) {
        const Face& face = mesh.faces[i];
        // A face with an index out of range is left out, and the rest of the mesh is still drawn.
        if (!FaceInMesh(face, mesh.vertexCount)) {
            continue;
        }
        const u32 corners[3] = {face.indexA, face.indexB, face.indexC};
        switch (variant) {
        case Variant::Smooth:
            // The material is chosen before glBegin because ApplyMaterial may bind a texture,
            // which GL does not allow between glBegin and glEnd. That is why each triangle has its
            // own begin and end.
            filter.Choose(face, *defaultMaterial, apply);
            glBegin(GL_TRIANGLES);
            for (u32 v : corners) {
                SendNormal(normals[v]);
                SendVertex(vertices[v]);
            }
            glEnd();
            break;
        case Variant::Flat:
            filter.Choose(face, *defaultMaterial, apply);
            glBegin(GL_TRIANGLES);
            // A normal stays current until the next one, so this single call covers all three
            // corners. Face normals are indexed by face, not by vertex.
            SendNormal(mesh.faceNormals[i]);
            for (u32 v : corners) {
                SendVertex(vertices[v]);
            }
            glEnd();
            break;
        case Variant::Textured: {
            filter.Choose(face, *defaultMaterial, apply);
            const Material& material = face.material != nullptr ? *face.material : *defaultMaterial;
            // A vertex beyond the mesh's mapping pairs gets no texture coordinate.
            const u32 mapped =
                material.textured && mesh.mappingCoords != nullptr ? mesh.mappingCount : 0;
            // With 4 mapping pairs, corner indices 0 to 3 get a coordinate. An untextured material
            // or a missing array makes mapped zero, so the array is never touched.
            glBegin(GL_TRIANGLES);
            for (u32 v : corners) {
                SendNormal(normals[v]);
                if (v < mapped) {
                    glTexCoord2f(mesh.mappingCoords[v].u, mesh.mappingCoords[v].v);
                }
                SendVertex(vertices[v]);
            }
            glEnd();
            break;
        }
        case Variant::Edges:
            // These lines take the face's material, unlike the white variant below, which sets
            // none.
            filter.Choose(face, *defaultMaterial, apply);
            SendEdges(mesh, face);
            break;
        case Variant::WhiteEdges:
            SendEdges(mesh, face);
            break;
        }
    }
}

// Reads the camera that Setup picked, so it has to be called again after a Setup that changes the
// camera.
void SceneRenderer::SetProjection(int width, int height) {
    glViewport(0, 0, width, height);
    // A height of zero is taken as 1 to avoid dividing by zero, and the division is done in
    // double: 800 by 600 gives 1.333, not 1.
    const double aspect = double(width) / double(height > 0 ? height : 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (camera != nullptr) {
        gluPerspective(camera->fov, aspect, camera->nearPlane, camera->farPlane);
    } else {
        gluPerspective(45.0, aspect, 50.0, 1000.0);
    }
    // The modelview matrix must be left selected, because the translate, rotate and scale calls in
    // DrawMesh act on whichever matrix is current.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
