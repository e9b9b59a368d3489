#pragma once

#include <cstddef>
#include <cstring>

// Copies a name into a fixed buffer, cutting it to fit and always terminating it.
inline void CopySceneName(char* buffer, std::size_t size, const char* name) {
    if (name == nullptr) {
        name = "";
    }
    std::size_t length = std::strlen(name);
    if (length > size - 1) {
        length = size - 1;
    }
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
}
