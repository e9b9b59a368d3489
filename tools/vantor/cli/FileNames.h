#pragma once

#include <cctype>
#include <cstring>
#include <string>

// Whether path ends in extension (".svx"), in any case, after at least one character.
inline bool HasExtension(const std::string& path, const char* extension) {
    const std::size_t n = std::strlen(extension);
    if (path.size() <= n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(path[path.size() - n + i]);
        if (std::tolower(c) != std::tolower(static_cast<unsigned char>(extension[i]))) {
            return false;
        }
    }
    return true;
}
