/*
 * Keeps the held keys in a heap array of 256 flags that starts out cleared.
 */
#include "runtime/InputState.h"

InputState::InputState() : keys(new bool[kKeyCount]) {
    Reset();
}

InputState::~InputState() {
    delete[] keys;
}

void InputState::Reset() {
    mouseX = 0;
    mouseY = 0;
    leftButton = false;
    rightButton = false;
    for (int i = 0; i < kKeyCount; ++i) {
        keys[i] = false;
    }
}

void InputState::SetKey(unsigned long long code, bool down) {
    // The code is unsigned, so this one comparison also rejects negative values converted to it.
    if (code < kKeyCount) {
        keys[code] = down;
    }
}

bool InputState::IsKeyDown(unsigned long long code) const {
    return code < kKeyCount && keys[code];
}
