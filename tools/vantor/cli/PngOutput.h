#pragma once

#include <cstdio>
#include <string>

#include "pictures_io/PictureFiles.h"

// Writes the picture as a PNG to path, or to out when path is "-" (through a scratch
// file in TMPDIR, since the one PNG writer takes a file name). A file is made whole or
// not at all. False when the file (or the scratch file) could not be written; problem,
// when given, says why (for the scratch file, that it cannot be made in TMPDIR). A
// failure of out itself is left in its error flag.
bool WritePngOutput(const std::string& path, const PictureView& picture, std::FILE* out,
                    std::string* problem = nullptr);
