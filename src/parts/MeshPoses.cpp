/*
 * Writes the pose of each mesh in a scene's linked list to a tape and reads them back in list
 * order. Poses carry no mesh name, so the list must have the same order both times.
 */
#include "parts/MeshPoses.h"

#include "runtime/MotionTape.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

struct MeshPose {
    Vector3 position;
    Vector3 rotation;
    float scale = 100.0f;
    bool visible = true;
};

} // namespace

void SaveMeshPoses(const Scene* scene, MotionTape& tape) {
    for (const Mesh* mesh = scene != nullptr ? scene->meshes : nullptr; mesh != nullptr;
         mesh = mesh->next) {
        tape.Put(MeshPose{*mesh->position, *mesh->rotation, mesh->scale, mesh->visible});
    }
}

void RestoreMeshPoses(Scene* scene, MotionTape& tape) {
    for (Mesh* mesh = scene != nullptr ? scene->meshes : nullptr; mesh != nullptr;
         mesh = mesh->next) {
        MeshPose pose;
        // When the tape yields no pose, this mesh and those after it stay as they are.
        if (!tape.Take(pose)) {
            return;
        }
        *mesh->position = pose.position;
        *mesh->rotation = pose.rotation;
        mesh->scale = pose.scale;
        mesh->visible = pose.visible;
    }
}
