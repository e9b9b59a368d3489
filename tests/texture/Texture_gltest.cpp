/*
 * Checks what a Texture hands to GL by reading the bound texture back, and at the end by drawing
 * with it. Each test opens its own headless context before making a Texture, because construction
 * already takes a GL name. Pictures reach GL through Generate, which runs the script and uploads,
 * or through pixels written into output[0] followed by Upload. The readback helpers work on
 * whichever texture is bound.
 */
#include "texture/Texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessGl.h"
#include "support/Png.h"
#include "texture/StoredScripts.h"

namespace {

// Reads one level of the bound texture, four bytes per pixel in red, green, blue, alpha order.
// width and height must be the level's real size, since GL writes the whole level whatever the
// vector can hold.
std::vector<u32> UploadedLevel(int level, int width, int height) {
    std::vector<u32> bytes(std::size_t(width) * height);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// GL reports width 0 for a level that was never defined, which is how the tests tell that there is
// no mipmap chain.
int LevelWidth(int level) {
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

TEST(Texture, StartsAt256WithMipmapsAndAName) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    EXPECT_EQ(texture.width, 256);
    EXPECT_EQ(texture.height, 256);
    EXPECT_EQ(texture.mipmaps, 1);
    EXPECT_NE(texture.glName, 0u);
    // The offset starts at 4, just past a script's length word.
    EXPECT_EQ(texture.scriptOffset, 4u);
    EXPECT_EQ(texture.script, nullptr);
}

TEST(Texture, GenerateUploadsRedGreenBlueZero) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    texture.SetScript(PaleBluePlasmaScript);
    texture.Generate();
    // The generator's own picture, packed 0x00RRGGBB.
    TextureGenerator reference;
    // A separate generator supplies the expected pixels, so the comparison does not depend on what
    // Generate leaves in the texture's own buffer.
    reference.SetScript(PaleBluePlasmaScript);
    reference.Run();

    texture.Bind();
    ASSERT_EQ(LevelWidth(0), 256);
    EXPECT_EQ(LevelWidth(1), 128); // the mipmap chain exists
    const std::vector<u32> uploaded = UploadedLevel(0, 256, 256);
    for (int i = 0; i < 256 * 256; ++i) {
        const u32 p = reference.output[0][i];
        const u8* bytes = reinterpret_cast<const u8*>(&uploaded[i]);
        // The packed pixel is taken apart by shifts and the upload is read byte by byte:
        // 0x00102030 must arrive as 10, 20, 30, 00 in hex.
        ASSERT_EQ(bytes[0], u8(p >> 16)) << i;
        ASSERT_EQ(bytes[1], u8(p >> 8)) << i;
        ASSERT_EQ(bytes[2], u8(p)) << i;
        ASSERT_EQ(bytes[3], 0) << i;
    }
    GLint wrap = 0, minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wrap, GL_REPEAT);
    // With GL_LINEAR, GL samples level 0 alone, even though the smaller levels exist.
    EXPECT_EQ(minFilter, GL_LINEAR);

    // Generating again gives the same upload.
    texture.Generate();
    EXPECT_EQ(UploadedLevel(0, 256, 256), uploaded);
    // A new script reaches GL only with the next Generate.
    texture.SetScript(SoftSpotScript);
    EXPECT_EQ(UploadedLevel(0, 256, 256), uploaded);
    texture.Generate();
    // The two scripts draw different pictures, so an unchanged readback would mean the new one
    // never reached GL.
    EXPECT_NE(UploadedLevel(0, 256, 256), uploaded);
}

TEST(Texture, WithoutMipmapsUploadsOneLevel) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    // The flag has to be cleared before Generate, which does the upload.
    texture.mipmaps = 0;
    texture.SetScript(SoftSpotScript);
    texture.Generate();
    texture.Bind();
    EXPECT_EQ(LevelWidth(0), 256);
    EXPECT_EQ(LevelWidth(1), 0);
}

TEST(Texture, SwapRedBlueTwiceRestoresAndPicturesFromFilesUpload) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    // A picture copied in, as the font and the parts do: 4 x 2 pixels.
    const u32 picture[8] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF,
                            0x00102030, 0x00405060, 0x00708090, 0x00000000};
    // The pixels lie row after row without gaps, so at width 4 the second row starts at index 4.
    std::copy(picture, picture + 8, texture.output[0]);
    texture.width = 4;
    texture.height = 2;
    texture.SwapRedBlue();
    texture.SwapRedBlue();
    EXPECT_TRUE(std::equal(picture, picture + 8, texture.output[0]));
    // A third swap leaves red and blue exchanged, the order this upload needs. 0x00FF0000 becomes
    // 0x000000FF, whose low byte comes first in little-endian memory and is read back as red.
    texture.SwapRedBlue();
    texture.Upload();
    // There is no Bind here: the readback relies on Upload leaving the texture bound.
    const std::vector<u32> uploaded = UploadedLevel(0, 4, 2);
    const u8* first = reinterpret_cast<const u8*>(&uploaded[0]);
    EXPECT_EQ(first[0], 0xFF); // red first in memory
    EXPECT_EQ(first[2], 0x00);
    // The first pixel of the second row, 0x00102030 in the picture; finding it at index 4 shows
    // that the rows were uploaded 4 wide.
    const u8* fifth = reinterpret_cast<const u8*>(&uploaded[4]);
    EXPECT_EQ(fifth[0], 0x10);
    EXPECT_EQ(fifth[1], 0x20);
    EXPECT_EQ(fifth[2], 0x30);
}

TEST(Texture, UploadRefusesASizeBeyondTheStore) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    texture.SetScript(SoftSpotScript);
    texture.Generate();
    texture.width = 1024;
    texture.height = 512; // twice the store: GL would read past output[0]
    texture.Upload();
    texture.Bind();
    EXPECT_EQ(LevelWidth(0), 256); // the earlier upload stays
    // The size has to be turned down before GL is called, so no GL error may be pending either.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Texture, DeleteNameGivesTheNameBack) {
    HeadlessGl gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture texture;
    texture.SetScript(SoftSpotScript);
    texture.Generate();
    // The name is copied because DeleteName sets the member to 0.
    const GLuint name = texture.glName;
    // A generated name counts as a texture for GL only once it has been bound, so this needs the
    // Generate above.
    EXPECT_TRUE(glIsTexture(name));
    texture.DeleteName();
    EXPECT_EQ(texture.glName, 0u);
    EXPECT_FALSE(glIsTexture(name));
}

// Draws each texture the parts use on a quad and keeps the frame to look at.
TEST(Texture, DrawsStoredTexturesOnQuads) {
    HeadlessGl gl(512, 256);
    ASSERT_TRUE(gl.ok());
    const u8* scripts[] = {PaleBluePlasmaScript, SoftSpotScript, RedWarpedPlasmaScript,
                           TextPageScript};
    std::vector<Texture*> textures;
    for (const u8* script : scripts) {
        Texture* texture = new Texture;
        texture->SetScript(script);
        texture->Generate();
        textures.push_back(texture);
    }
    glViewport(0, 0, 512, 256);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 4 x 2 units over 512 x 256 pixels make 128 pixels a unit, so each of the four quads gets a
    // column 128 pixels wide.
    glOrtho(0, 4, 0, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE puts the texel's colour in the frame unmixed with the current colour, which lets
    // the checks below expect the picture's own values.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (int i = 0; i < 4; ++i) {
        textures[i]->Bind();
        const float x = float(i);
        // Texture row 0 is the picture's top row.
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(x + 0.02f, 0.5f);
        glTexCoord2f(1, 1);
        glVertex2f(x + 0.98f, 0.5f);
        glTexCoord2f(1, 0);
        glVertex2f(x + 0.98f, 1.46f);
        glTexCoord2f(0, 0);
        glVertex2f(x + 0.02f, 1.46f);
        glEnd();
    }
    glFinish();
    const std::vector<u32> frame = ReadFramebufferRgba(512, 256);
    EXPECT_TRUE(WriteRgbPng(TestOutputPath("stored_textures.png"), frame, 512, 256, true));
    // The soft spot's middle is light grey to white, its corner black.
    const u32 spotCentre = frame[std::size_t(124) * 512 + 192];
    EXPECT_GT(spotCentre & 0xFF, 0xC0u);
    // Equal red and blue bytes are what a grey has.
    EXPECT_EQ(spotCentre & 0xFF, (spotCentre >> 16) & 0xFF);
    // A few pixels inside the quad's lower left corner, which lies near column 131 and row 64. The
    // clear colour is a dark grey, so a sample that missed the quad would not be 0.
    const u32 spotCorner = frame[std::size_t(68) * 512 + 135];
    EXPECT_EQ(spotCorner & 0x00FFFFFF, 0u);
    for (Texture* texture : textures) {
        // The textures go while the context is still open; gl closes it only at the end of the
        // test.
        delete texture;
    }
}

} // namespace
