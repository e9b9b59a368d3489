#include "scene/BitmapFont.h"

#include "gl/Gl.h"

#include <cstdio>
#include <cstring>

#include "image/Tga.h"
#include "texture/Texture.h"

namespace {

constexpr int kGridCells = 16;
constexpr float kCellSpan = 0.0625f; // 1/16 of the texture per cell
constexpr int kGlyphSize = 16;
constexpr double kAdvance = 10.0;

// The texture's pixel store bounds the picture: it is copied there whole.
bool FitsTextureStore(const ImageBuffer& picture) {
    const long pixels = long(picture.width) * long(picture.height);
    return picture.pixels != nullptr && pixels > 0 && pixels <= TextureLayer::kStorePixels;
}

} // namespace

BitmapFont::~BitmapFont() {
    delete texture;
    if (image != nullptr) {
        TgaFree(image);
        delete image;
    }
}

bool BitmapFont::Build(const char* path) {
    image = new TgaImage;
    TgaInit(image);
    const bool loaded = TgaLoad(path, image);
    if (!loaded || !FitsTextureStore(image->image)) {
        if (loaded) {
            std::fprintf(stderr, "Font: %s is %u x %u pixels, %s\n", path,
                         unsigned(image->image.width), unsigned(image->image.height),
                         TextureLayer::StoreProblem(image->image.width, image->image.height));
        }
        TgaFree(image);
        delete image;
        image = nullptr;
        return false;
    }

    texture = new Texture;
    const ImageBuffer& picture = image->image;
    // The store goes in as it lies, top row first, which OpenGL puts at t = 0; the
    // glyph lists find cell row 0 near t = 1. Font pictures are therefore painted
    // upside down (cell 0 at the bottom left, each glyph turned over), which is how
    // font files for the show are made.
    std::memcpy(texture->output[0], picture.pixels,
                std::size_t(picture.width) * picture.height * sizeof(u32));
    // The size goes in before the swap so that every pixel of a picture that is not
    // 256 x 256 reaches OpenGL in its byte order, not just the first 65536.
    texture->width = picture.width;
    texture->height = picture.height;
    texture->SwapRedBlue();
    texture->Upload();

    listBase = gl::GenLists(kGlyphCount);
    if (listBase == 0) {
        return false;
    }
    texture->Bind();
    CompileGlyphs();
    return true;
}

void BitmapFont::CompileGlyphs() {
    for (int g = 0; g < kGlyphCount; ++g) {
        const float s0 = float(g % kGridCells) / float(kGridCells);
        const float r = float(g / kGridCells) / float(kGridCells);
        const float t0 = 1.0f - r - kCellSpan;
        const float t1 = 1.0f - r;
        const float s1 = s0 + kCellSpan;
        gl::NewList(listBase + u32(g), GL_COMPILE);
        gl::Begin(GL_QUADS);
        gl::TexCoord2f(s0, t0);
        gl::Vertex2i(0, 0);
        gl::TexCoord2f(s1, t0);
        gl::Vertex2i(kGlyphSize, 0);
        gl::TexCoord2f(s1, t1);
        gl::Vertex2i(kGlyphSize, kGlyphSize);
        gl::TexCoord2f(s0, t1);
        gl::Vertex2i(0, kGlyphSize);
        gl::End();
        gl::Translated(kAdvance, 0.0, 0.0);
        gl::EndList();
    }
}

void BitmapFont::Print(double x, double y, float scale, const char* text, int set) {
    if (set > 1) {
        set = 1;
    }
    if (!Ready() || text == nullptr) {
        // Callers rely on depth testing being on after any print.
        gl::Enable(GL_DEPTH_TEST);
        return;
    }
    texture->Bind();
    gl::Disable(GL_DEPTH_TEST);

    gl::MatrixMode(GL_PROJECTION);
    gl::PushMatrix();
    gl::LoadIdentity();
    gl::Ortho(0.0, 640.0, 0.0, 480.0, -100.0, 100.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::PushMatrix();
    gl::LoadIdentity();
    gl::Translated(x, y, 0.0);
    gl::Scalef(scale, scale, scale);

    // Bytes are signed list offsets: codes 32..127 land on the cells of the chosen set.
    gl::ListBase(GLuint(i64(listBase) - 32 + 128 * i64(set)));
    gl::CallLists(GLsizei(std::strlen(text)), GL_BYTE, text);

    gl::MatrixMode(GL_PROJECTION);
    gl::PopMatrix();
    gl::MatrixMode(GL_MODELVIEW);
    gl::PopMatrix();
    gl::Enable(GL_DEPTH_TEST);
}

void BitmapFont::Kill() {
    if (listBase != 0) {
        gl::DeleteLists(listBase, kGlyphCount);
        listBase = 0;
    }
}
