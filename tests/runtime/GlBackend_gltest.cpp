// The GLES 2 backend behind the seam: the show's gl:: calls reach the pipeline, and
// the end of a frame draws what the pipeline still gathers, which a buffer swap
// alone would not (in a browser, nothing reads the frame back before it shows).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "base/IntTypes.h"
#include "gl/Gl.h"
#include "gl/es2/Es2Backend.h"
#include "runtime/GlBackend.h"
#include "support/HeadlessGl.h"

namespace {

// The centre pixel as the context holds it now, read past the seam.
u32 CentreNow() {
    unsigned char rgba[4] = {};
    ::glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return u32(rgba[0]) << 16 | u32(rgba[1]) << 8 | rgba[2];
}

void DrawRedSquare() {
    gl::Disable(GL_TEXTURE_2D);
    gl::Color3f(1.0f, 0.0f, 0.0f);
    gl::Begin(GL_QUADS);
    gl::Vertex2f(-0.5f, -0.5f);
    gl::Vertex2f(0.5f, -0.5f);
    gl::Vertex2f(0.5f, 0.5f);
    gl::Vertex2f(-0.5f, 0.5f);
    gl::End();
    gl::Disable(GL_BLEND); // a state change, not a draw: the square still waits
}

TEST(GlBackend, TheEndOfAFrameDrawsWhatThePipelineStillHolds) {
    HeadlessGl context(32, 32, HeadlessGl::Api::Es2);
    ASSERT_TRUE(context.ok());
    ASSERT_TRUE(gl::UseEs2());
    gl::Viewport(0, 0, 32, 32);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    DrawRedSquare();
    EXPECT_EQ(CentreNow(), 0x000000u);
    FinishGlFrame();
    EXPECT_EQ(CentreNow(), 0xFF0000u);
    gl::ForgetEs2();
    EXPECT_EQ(gl::active, &gl::Driver());
    FinishGlFrame(); // with no pipeline: nothing to do
}

TEST(GlBackend, NamesAreTheOptionsWords) {
    GlBackend backend = GlBackend::Driver;
    EXPECT_TRUE(ParseGlBackend("es2", &backend));
    EXPECT_EQ(backend, GlBackend::Es2);
    EXPECT_TRUE(ParseGlBackend(GlBackendName(GlBackend::Driver), &backend));
    EXPECT_EQ(backend, GlBackend::Driver);
    EXPECT_FALSE(ParseGlBackend("ES2", &backend));
    EXPECT_FALSE(ParseGlBackend(nullptr, &backend));
}

} // namespace
