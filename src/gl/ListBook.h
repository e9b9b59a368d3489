#pragma once

// What went into each display list, as the calls that made it: a backend that
// does not draw runs a list by running its calls. Every backend's glNewList
// opens the book's page for the list; until glEndList the calls go through the
// book (written down, then passed to the backend underneath).

#include <vector>

#include "gl/GlCall.h"
#include "gl/ListPages.h"

namespace gl {

// The calls until glEndList go through the book (installed over the table in
// use) on to underneath; glEndList takes the book out again and puts the page
// in place. Each backend a glNewList passes through begins the page on its way
// back up, so the last one (the backend on top) is where the calls go on to.
// A list that is not the one being compiled gets no page, as OpenGL makes no
// list of it (list 0, or a glNewList inside a list).
void BeginListPage(GLuint list, const Calls* underneath);
// The calls that made list, or nullptr when the book has none for it.
const std::vector<Call>* ListPage(GLuint list);
void DropListPages(GLuint first, GLsizei count);

} // namespace gl
