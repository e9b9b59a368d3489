/*
 * Shows one loaded scene by itself through a renderer of its own. The constructor does the lasting
 * work, filling the list and generating the environment texture once. FirstView only works out
 * settings and changes no GL state, so a caller can alter them before handing them to Draw, which
 * sets the pipeline up again for every frame.
 */
#include "parts/ScenePreview.h"

#include "gl/Gl.h"

#include "scene/Camera.h"
#include "scene/Scene.h"
#include "texture/Texture.h"

namespace {

// gluPerspective cannot build a matrix at 0 or 180 degrees or with equal planes. A NaN fails these
// comparisons and is turned down too.
bool UsableProjection(const Camera& camera) {
    return camera.fov > 0 && camera.fov < 180 && camera.nearPlane > 0 &&
           camera.farPlane > camera.nearPlane;
}

} // namespace

ScenePreview::ScenePreview(Scene* loaded, const SceneLook* sceneLook)
    : scene(loaded), look(sceneLook) {
    list.AddScene(scene);
    renderer.Setup(&list);
    if (look != nullptr) {
        PlaceSceneMesh(scene, *look);
        environment = new Texture;
        environment->SetScript(look->environment);
        environment->Generate();
    }
}

ScenePreview::~ScenePreview() {
    // Null when no look was given, since the texture is made only from a look.
    if (environment != nullptr) {
        environment->DeleteName();
        delete environment;
    }
}

SceneView ScenePreview::FirstView() const {
    SceneView view;
    // A look replaces three fields only: the field of view, near plane and clear colour stay at 45
    // degrees, 0.1 and black.
    if (look != nullptr) {
        view.farPlane = look->farPlane;
        view.environment = environment;
        view.lit = look->lit;
        return view;
    }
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
    gl::ShadeModel(GL_SMOOTH);
    gl::ClearColor(view.clearColour.x, view.clearColour.y, view.clearColour.z, 1);
    gl::ClearDepth(1.0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(view.fov, 4.0 / 3.0, view.nearPlane, view.farPlane);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    // Both branches set every switch, so a view inherits no texturing from a different one drawn
    // before it.
    if (view.environment != nullptr) {
        gl::Enable(GL_TEXTURE_2D);
        gl::TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        gl::TexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        gl::Enable(GL_TEXTURE_GEN_S);
        gl::Enable(GL_TEXTURE_GEN_T);
        view.environment->Bind();
    } else {
        gl::Disable(GL_TEXTURE_2D);
        gl::Disable(GL_TEXTURE_GEN_S);
        gl::Disable(GL_TEXTURE_GEN_T);
    }
    gl::Color4f(1, 1, 1, 1);
    if (view.lit) {
        gl::Enable(GL_LIGHTING);
    } else {
        gl::Disable(GL_LIGHTING);
    }
    renderer.Render(&list);
}
