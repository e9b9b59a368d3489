#pragma once

#include <cstdio>
#include <string>

#include "pictures_io/PictureFiles.h"

// Writes the picture as a PNG to path, or to out when path is "-" (through a scratch
// file in TMPDIR, since the one PNG writer takes a file name). False when the file (or
// the scratch file) could not be written; errno then says why where the system said.
// A failure of out itself is left in its error flag.
bool WritePngOutput(const std::string& path, const PictureView& picture, std::FILE* out);
