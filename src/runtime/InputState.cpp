/*
 * Keeps two flags for each key: one follows the key up and down, the other holds a press until
 * TakeKeyPress collects it.
 */
#include "runtime/InputState.h"

InputState::InputState() : keys(new bool[kKeyCount]), pressed(new bool[kKeyCount]) {
    Reset();
}

InputState::~InputState() {
    delete[] keys;
    delete[] pressed;
}

void InputState::Reset() {
    mouseX = 0;
    mouseY = 0;
    leftButton = false;
    rightButton = false;
    for (int i = 0; i < kKeyCount; ++i) {
        keys[i] = false;
        pressed[i] = false;
    }
}

void InputState::SetKey(unsigned long long code, bool down) {
    if (code < kKeyCount) {
        // A release clears only keys, so a quick tap stays in pressed.
        keys[code] = down;
        if (down) {
            pressed[code] = true;
        }
    }
}

bool InputState::IsKeyDown(unsigned long long code) const {
    return code < kKeyCount && keys[code];
}

bool InputState::TakeKeyPress(unsigned long long code) {
    if (code >= kKeyCount) {
        return false;
    }
    // A held key answers true on each call; a finished tap only on the first.
    const bool press = keys[code] || pressed[code];
    pressed[code] = false;
    return press;
}
