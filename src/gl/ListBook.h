#pragma once

// What went into each display list, as the calls that made it: a backend that
// does not draw runs a list by running its calls. Every backend's glNewList
// opens the book's page for the list; until glEndList the calls go through the
// book (written down, then passed to the backend underneath).

#include <vector>

#include "gl/GlCall.h"

namespace gl {

// The calls until glEndList go on to underneath; after it the seam goes to
// `after` (underneath when none is given).
void BeginListPage(GLuint list, const Calls* underneath, const Calls* after = nullptr);
// The calls that made list, or nullptr when the book has none for it.
const std::vector<Call>* ListPage(GLuint list);
void DropListPages(GLuint first, GLsizei count);

} // namespace gl
