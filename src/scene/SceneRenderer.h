#pragma once

#include "base/IntTypes.h"

class Camera;
class Material;
class Mesh;
class Scene;
class SceneList;

// Draws the scenes of a SceneList with fixed-function OpenGL in immediate mode.
// Setup prepares global state, light slots, texture names and the camera once;
// Render then draws the list every frame through the active camera. Needs a
// current GL context from construction on.
class SceneRenderer {
public:
    // The render-mode word: the low four bits choose the drawing variant, the
    // others are flags that stay set once given.
    static constexpr u32 RenderLines = 1;
    static constexpr u32 RenderShaded = 2;
    static constexpr u32 RenderTextured = 4;
    static constexpr u32 RenderModeBits = 0xF;
    static constexpr u32 RenderSmoothLines = 0x10;
    static constexpr u32 RenderSmoothNormals = 0x100;
    static constexpr u32 RenderLighting = 0x1000;

    SceneRenderer();
    ~SceneRenderer(); // the GL texture objects stay with the context
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Setup(SceneList* list);
    // Draws nothing while no camera is active (Setup has not run).
    void Render(SceneList* list);
    // m exactly RenderLighting toggles lighting; any other word leaves the current
    // variant, enters the one in m's low bits and adds m's flags to the word.
    void SetRenderMode(u32 m);
    u32 GetRenderMode() const { return renderMode; }
    void SetProjection(int width, int height);

    i32 maxLights = 0; // light slots for scene lights: GL_MAX_LIGHTS - 1 (light 0 is ambient)
    u16 nextLight = 0;
    u16 nextTexture = 0;
    u32* textureNames = nullptr; // owned, textureNameCount names
    u32 renderMode = 0;
    Material* defaultMaterial = nullptr; // owned
    Camera* freeCamera = nullptr;        // owned
    Camera* camera = nullptr;            // the active camera, not owned
    u32 textureNameCount = 0;

private:
    void SetupScene(Scene* scene);
    void UploadTextures(Scene* scene);
    void DrawScene(Scene* scene);
    void SetLights(Scene* scene);
    void SkipLights(Scene* scene);
    void DrawMesh(const Mesh& mesh);
    void DrawFaces(const Mesh& mesh);
    void ApplyMaterial(const Material& material);
    bool BindTexture(u16 slot);
};
