/*
 * Frees the owned colours and pixels; the next material is left alone.
 */
#include "scene/Material.h"

Material::Material() = default;

Material::~Material() {
    delete diffuse;
    delete specular;
    delete[] pixels;
}
