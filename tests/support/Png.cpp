#include "support/Png.h"

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

std::vector<u32> ReadFramebufferRgba(int width, int height) {
    std::vector<u32> pixels(std::size_t(width) * std::size_t(height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool WriteRgbPng(const std::string& path, const std::vector<u32>& rgba, int width, int height,
                 bool bottomUp) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER); // the frame's alpha is not part of the picture
    for (int row = 0; row < height; ++row) {
        const int source = bottomUp ? height - 1 - row : row;
        png_write_row(png, reinterpret_cast<png_const_bytep>(&rgba[std::size_t(source) * width]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

std::string TestOutputPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
