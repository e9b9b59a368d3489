/*
 * Reads the current GL frame into 32-bit pixels, passes such pixels on to WritePng and makes paths
 * for the pictures tests write.
 */
#include "support/Png.h"

#include <GL/gl.h>

#include <filesystem>

#include "pictures_io/PictureFiles.h"

std::vector<u32> ReadFramebufferRgba(int width, int height) {
    std::vector<u32> pixels(std::size_t(width) * std::size_t(height));
    glFinish();
    // An alignment of 8 would pad rows of odd width and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool WriteRgbPng(const std::string& path, const std::vector<u32>& rgba, int width, int height,
                 bool bottomUp) {
    return WritePng(path, {rgba.data(), width, height, PixelPacking::Rgba,
                           bottomUp ? RowOrder::BottomFirst : RowOrder::TopFirst});
}

std::string TestOutputPath(const std::string& name) {
    // The folder is created on demand, so the returned path can be written at once.
    const std::filesystem::path dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
