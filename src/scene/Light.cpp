/*
 * Copies the name and frees the owned vectors; deleting a null direction does nothing.
 */
#include "scene/Light.h"

#include "scene/SceneName.h"

Light::Light(const char* name) {
    CopySceneName(this->name, sizeof this->name, name);
}

Light::~Light() {
    delete color;
    delete position;
    delete direction;
}
