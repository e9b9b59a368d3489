#pragma once

#include "parts/SceneLook.h"
#include "scene/SceneList.h"
#include "scene/SceneRenderer.h"
#include "scene/Vector3.h"

class Scene;
class Texture;

// What a part sets before it draws its scene, once the window's initial state is in
// place: the projection (vertical field of view in degrees, 4:3 as every part's),
// the sphere-mapped environment (none: untextured), lighting, the clear colour.
struct SceneView {
    double fov = 45.0;
    double nearPlane = 0.1;
    double farPlane = 3000.0;
    Texture* environment = nullptr;
    bool lit = true;
    Vector3 clearColour{0.0f, 0.0f, 0.0f};
};

// A scene file drawn the way the show draws it, outside the show: the scene in a list
// of its own with a renderer set up for it, its first mesh placed as its part places it
// and its environment made, before any of the part's motion (the DNA spin, the cube's
// choreography). A scene no part shows is drawn lit and untextured. Needs a current GL
// context for its whole life.
class ScenePreview {
public:
    // Takes the loaded scene; look is how the show shows it, or null.
    ScenePreview(Scene* scene, const SceneLook* look);
    ~ScenePreview();
    ScenePreview(const ScenePreview&) = delete;
    ScenePreview& operator=(const ScenePreview&) = delete;

    // The view of the part's first frame; for a scene no part shows, the active
    // camera's projection (the window's 45 degrees, 0.1 to 3000, when the camera's
    // own cannot be used) and the scene's background.
    SceneView FirstView() const;
    // Clears the current viewport and draws the list through the renderer's active
    // camera (renderer.camera, which a caller may point elsewhere).
    void Draw(const SceneView& view);

    Scene* scene;          // held by the list
    const SceneLook* look; // or null
    SceneList list;
    SceneRenderer renderer;
    Texture* environment = nullptr; // owned; made from the look's script
};
