#include "runtime/DemoPart.h"

#include <gtest/gtest.h>

#include <vector>

#include <GL/gl.h>

#include "runtime/TextureSet.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"
#include "texture/Texture.h"

namespace {

// A part with nothing over the base: whatever the time, it draws nothing and
// says so.
TEST(DemoPart, PlainPartDrawsNothingAndReportsFalse) {
    HeadlessGl gl(64, 48);
    ASSERT_TRUE(gl.ok());
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<u32> before = ReadFramebufferRgba(64, 48);

    DemoPart part(0, 0);
    part.Init(0, 0);
    part.Start();
    for (float t : {0.0f, 65.35f, 70.0f, 99.0f, 161.5f}) {
        EXPECT_FALSE(part.Render(0, t)) << "t = " << t;
    }
    part.Free();
    glFinish();
    EXPECT_EQ(ReadFramebufferRgba(64, 48), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A part that keeps its textures in the base's set.
class PartWithTextures : public DemoPart {
public:
    PartWithTextures() : DemoPart(0, 0) {}
    void Init(int, int) override {
        textures = new TextureSet(2);
        for (int i = 0; i < textures->Count(); ++i) {
            textures->Get(i)->Bind();
        }
    }
    GLuint Name(int i) { return textures->Get(i)->glName; }
};

TEST(DemoPart, DeletingAPartReleasesTheTexturesOfItsSet) {
    HeadlessGl gl(16, 16);
    ASSERT_TRUE(gl.ok());
    auto* part = new PartWithTextures;
    part->Init(0, 0);
    const GLuint names[] = {part->Name(0), part->Name(1)};
    for (GLuint name : names) {
        ASSERT_TRUE(glIsTexture(name)) << name;
    }
    DemoPart* base = part;
    delete base; // through the base, as the driver deletes its parts
    for (GLuint name : names) {
        EXPECT_FALSE(glIsTexture(name)) << name;
    }
}

} // namespace
