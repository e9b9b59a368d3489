#pragma once

// The GLES 2 pipeline as a backend of the GL seam: UseEs2 makes a pipeline for
// the GLES 2 (or WebGL 1) context current now and sends every gl:: and glu::
// call of the show to it. LeaveEs2 releases it while its context is still
// current; the table stays in use, doing nothing (as GL does without a
// context) but freeing quadrics, until the show's objects are gone. ForgetEs2
// then takes the pipeline's table out of the installed ones, wherever it stands.

#include <string>

namespace es2 {
class Pipeline;
}

namespace gl {

struct Calls;

// False, with the reason, when the pipeline's program cannot be built here.
bool UseEs2(std::string* why = nullptr);
void LeaveEs2();
void ForgetEs2();
// The pipeline in use, or null.
es2::Pipeline* Es2Pipeline();
// The table that calls it.
const Calls& Es2();

} // namespace gl
