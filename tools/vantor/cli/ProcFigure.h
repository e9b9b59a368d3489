#pragma once

#include <string>

// A figure in kB from a /proc file of "Key:   N kB" lines (/proc/meminfo,
// /proc/PID/status), in bytes; 0 when the file or the key is not there.
double ProcFigureBytes(const std::string& path, const char* key);
