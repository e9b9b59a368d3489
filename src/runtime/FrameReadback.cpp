/*
 * Copies the back buffer, or the show's box within it, into a FramePixels, turning GL's bottom-up
 * rows into top-down ones.
 */
#include "runtime/FrameReadback.h"

#include <cstring>

#include "gl/Gl.h"

#include "platform/Window.h"

void ReadBackFrame(platform::WindowHandle window, ReadArea area, FramePixels* frame) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    platform::GetClientSize(window, &width, &height);
    if (area == ReadArea::FrameBox) {
        const platform::FrameBox box = platform::GetFrameBox(window);
        x = box.x;
        y = box.y;
        width = box.width;
        height = box.height;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<u32> rows(count);
    frame->pixels.resize(count);
    frame->width = width;
    frame->height = height;
    gl::ReadBuffer(GL_BACK);
    // Pixels are four bytes, so rows aligned to 4 carry no padding and width * height words hold
    // the whole read.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    gl::ReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // At height 480, output row 0 comes from rows[479 * width], the last row GL wrote.
    for (int row = 0; row < height; ++row) {
        std::memcpy(&frame->pixels[static_cast<std::size_t>(row) * width],
                    &rows[static_cast<std::size_t>(height - 1 - row) * width],
                    static_cast<std::size_t>(width) * sizeof(u32));
    }
}
