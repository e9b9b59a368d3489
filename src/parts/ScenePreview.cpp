/*
 * Draws one loaded scene on its own, under the projection, environment and lighting its show part
 * would use. The constructor places the mesh and makes the environment texture once; FirstView
 * turns the look, or failing that the scene's camera, into a SceneView; Draw applies a view and
 * renders the list.
 */
#include "parts/ScenePreview.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/Camera.h"
#include "scene/Scene.h"
#include "texture/Texture.h"

namespace {

// gluPerspective has no valid matrix for 0 or 180 degrees, a near plane at 0 or equal planes.
bool UsableProjection(const Camera& camera) {
    return camera.fov > 0 && camera.fov < 180 && camera.nearPlane > 0 &&
           camera.farPlane > camera.nearPlane;
}

} // namespace

ScenePreview::ScenePreview(Scene* loaded, const SceneLook* sceneLook)
    : scene(loaded), look(sceneLook) {
    list.AddScene(scene);
    renderer.Setup(&list);
    // The move is added to the mesh's position, so a scene must be placed only once: a second pass
    // would put the DNA at -340 in x instead of -170.
    if (look != nullptr) {
        PlaceSceneMesh(scene, *look);
        environment = new Texture;
        environment->SetScript(look->environment);
        environment->Generate();
    }
}

ScenePreview::~ScenePreview() {
    if (environment != nullptr) {
        environment->DeleteName();
        delete environment;
    }
}

SceneView ScenePreview::FirstView() const {
    SceneView view;
    if (look != nullptr) {
        view.farPlane = look->farPlane;
        view.environment = environment;
        view.lit = look->lit;
        return view;
    }
    // The camera's values are taken together or not at all: with a near plane of 0 the view keeps
    // 45 degrees, 0.1 and 3000.
    if (renderer.camera != nullptr && UsableProjection(*renderer.camera)) {
        view.fov = renderer.camera->fov;
        view.nearPlane = renderer.camera->nearPlane;
        view.farPlane = renderer.camera->farPlane;
    }
    if (scene->background != nullptr) {
        view.clearColour = *scene->background;
    }
    return view;
}

void ScenePreview::Draw(const SceneView& view) {
    // The window's initial state, as the show's window sets it before the parts draw.
    glShadeModel(GL_SMOOTH);
    glClearColor(view.clearColour.x, view.clearColour.y, view.clearColour.z, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view.fov, 4.0 / 3.0, view.nearPlane, view.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view.environment != nullptr) {
        glEnable(GL_TEXTURE_2D);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        view.environment->Bind();
    } else {
        // GL keeps these from an earlier Draw with an environment, so they are switched off
        // explicitly.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glColor4f(1, 1, 1, 1);
    if (view.lit) {
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
    renderer.Render(&list);
}
