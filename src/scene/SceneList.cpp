/*
 * Keeps a singly linked list of scenes with a tail pointer, so adding needs no walk, and on
 * destruction deletes the ambient vector and then each linked scene.
 */
#include "scene/SceneList.h"

SceneList::SceneList() = default;

SceneList::~SceneList() {
    delete ambient;
    while (first != nullptr) {
        Scene* scene = first;
        first = first->next;
        delete scene;
    }
    last = nullptr;
}

void SceneList::AddScene(Scene* scene) {
    lightCount = static_cast<u8>(lightCount + scene->lightCount);
    textureCount = static_cast<u8>(textureCount + scene->textureCount);
    scene->next = nullptr;
    if (first == nullptr) {
        first = scene;
    } else {
        last->next = scene;
    }
    last = scene;
}
