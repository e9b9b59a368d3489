/*
 * Scans a text file line by line for one key and stops at its first match.
 */
#include "ProcFigure.h"

#include <cstdio>

double ProcFigureBytes(const std::string& path, const char* key) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return 0;
    }
    // The space matches any run of blanks: "MemTotal:   16 kB" reads as 16, which is returned as
    // 16384.
    const std::string format = std::string(key) + ": %llu kB";
    double bytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        unsigned long long kib = 0;
        if (std::sscanf(line, format.c_str(), &kib) == 1) {
            bytes = double(kib) * 1024.0;
            break;
        }
    }
    std::fclose(file);
    return bytes;
}
