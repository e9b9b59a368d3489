/*
 * Keeps a scene's objects in singly linked lists threaded through each item's own next pointer, so
 * an item can be in only one list at a time and is deleted with the scene.
 */
#include "scene/Scene.h"

namespace {

template <typename Item> void PushFront(Item*& head, Item* item) {
    item->next = head;
    head = item;
}

template <typename Item> void DeleteList(Item*& head) {
    while (head != nullptr) {
        Item* item = head;
        // Step on before the delete, since next lives inside the item.
        head = head->next;
        delete item;
    }
}

} // namespace

Scene::Scene() = default;

Scene::~Scene() {
    delete ambient;
    delete background;
    DeleteList(meshes);
    DeleteList(lights);
    DeleteList(materials);
    DeleteList(cameras);
}

void Scene::AddMesh(Mesh* mesh) {
    PushFront(meshes, mesh);
}

void Scene::AddCamera(Camera* camera) {
    PushFront(cameras, camera);
}

void Scene::AddLight(Light* light) {
    if (light->enabled) {
        ++lightCount;
    }
    PushFront(lights, light);
}

void Scene::AddMaterial(Material* material) {
    if (material->textured) {
        ++textureCount;
    }
    PushFront(materials, material);
}
