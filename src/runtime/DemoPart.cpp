/*
 * The do-nothing base of the timed parts: each hook is an empty default, and only the texture set
 * needs releasing.
 */
#include "runtime/DemoPart.h"

#include "runtime/TextureSet.h"

DemoPart::DemoPart(int param1, int param2) : textures(nullptr), param1(param1), param2(param2) {}

DemoPart::~DemoPart() {
    if (textures != nullptr) {
        textures->Clear();
        delete textures;
    }
}

DemoPart* MakePlainPart(int) {
    return new DemoPart(0, 0);
}

void DemoPart::Free() {}

void DemoPart::Init(int, int) {}

bool DemoPart::Render(int, float) {
    return false;
}

void DemoPart::Start() {}

// Saving and restoring both leave the tape untouched, so they stay in step.
void DemoPart::SaveMotion(MotionTape&) const {}

void DemoPart::RestoreMotion(MotionTape&) {}
