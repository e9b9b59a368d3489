/*
 * Manages the pipeline's 2D textures: GL holds the images, while a record per name in textures_
 * tracks size, minifying filter and the levels that have arrived. BindTexture sets
 * state_.boundTexture and GL's binding together, and the parameter and image calls act on that
 * binding, so a texture has to be bound first. Build2DMipmaps makes a chain on the CPU and sends
 * it through TexImage2D, which updates the record. TextureComplete answers from the record alone,
 * without asking GL.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"

namespace es2 {

using namespace enums;

namespace {

// The two filters named here read level 0 alone; GL's other minifying filters need the whole
// chain.
bool NeedsMipmaps(int minFilter) {
    return minFilter != GL_NEAREST && minFilter != GL_LINEAR;
}

// Counts the base and each halving down to 1 x 1, a side that reaches 1 staying there: 8 x 2, 4 x
// 1, 2 x 1, 1 x 1 makes 4.
int LevelCount(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        ++levels;
    }
    return levels;
}

// The next level of a mipmap chain, as GLU makes it: each pixel the rounded mean
// of the 2 x 2 (or, once one side is 1, the 2) pixels above it.
std::vector<unsigned char> Halve(const std::vector<unsigned char>& image, int width, int height,
                                 int* newWidth, int* newHeight) {
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    std::vector<unsigned char> half(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The clamps matter when a side is 1: x * 2 + 1 would then index past the picture.
            const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int px, int py) {
                    return unsigned(image[(std::size_t(py) * width + px) * 4 + c]);
                };
                unsigned value;
                if (width > 1 && height > 1) {
                    // Adding 2 rounds to nearest, while the two-pixel cases below drop the half:
                    // 10, 10, 11, 11 gives 44 / 4 = 11, but 10, 11 gives 21 / 2 = 10.
                    value = (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4;
                } else if (width > 1) {
                    value = (at(x0, y0) + at(x1, y0)) / 2;
                } else {
                    value = (at(x0, y0) + at(x0, y1)) / 2;
                }
                half[(std::size_t(y) * w + x) * 4 + c] = static_cast<unsigned char>(value);
            }
        }
    }
    *newWidth = w;
    *newHeight = h;
    return half;
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// GLU's choice of size for a picture whose sides are not powers of two: the
// nearest power, 3 x 2^k going up.
int NearestPower(int value) {
    // The bit below the leading one decides. 5 shifts to 2 and then 1, doubling power twice, and
    // gives 4; 6 shifts to 3 with power at 2 and gives 8. Zero gives 1.
    int power = 1;
    for (unsigned v = unsigned(value); v > 1; v >>= 1) {
        if (v == 3) {
            return power * 4;
        }
        power *= 2;
    }
    return power;
}

} // namespace

void Pipeline::GenTextures(int count, unsigned* names) {
    if (count <= 0) {
        return;
    }
    glGenTextures(count, names);
    for (int i = 0; i < count; ++i) {
        textures_[names[i]] = TextureInfo{};
    }
}

void Pipeline::DeleteTextures(int count, const unsigned* names) {
    if (count <= 0) {
        return;
    }
    // Geometry batched so far may still use these textures, so it goes out before GL loses them.
    Flush();
    for (int i = 0; i < count; ++i) {
        if (names[i] == 0) {
            continue;
        }
        glDeleteTextures(1, &names[i]);
        textures_.erase(names[i]);
        if (state_.boundTexture == names[i]) {
            state_.boundTexture = 0;
        }
    }
}

void Pipeline::BindTexture(Enum target, unsigned name) {
    if (Recording()) {
        Record({ListCommand::kBindTexture, {}, name});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (target != kTexture2d) {
        return;
    }
    state_.boundTexture = name;
    // A name that did not come from GenTextures gets its record at the first bind; a known one
    // keeps its levels and filter.
    if (name != 0 && textures_.count(name) == 0) {
        textures_[name] = TextureInfo{};
    }
    glBindTexture(GL_TEXTURE_2D, name);
}

void Pipeline::TexParameteri(Enum target, Enum name, int value) {
    if (target != kTexture2d || state_.boundTexture == 0) {
        return;
    }
    Flush();
    glTexParameteri(GL_TEXTURE_2D, name, value);
    // TextureComplete needs this filter to tell whether level 0 is enough.
    if (name == GL_TEXTURE_MIN_FILTER) {
        textures_[state_.boundTexture].minFilter = value;
    }
}

void Pipeline::TexImage2D(Enum target, int level, int, int width, int height, int border,
                          Enum format, Enum type, const void* pixels) {
    if (target != kTexture2d || state_.boundTexture == 0 || level < 0 || border != 0 ||
        width <= 0 || height <= 0 || type != GL_UNSIGNED_BYTE ||
        (format != GL_RGBA && format != GL_RGB)) {
        return;
    }
    Flush();
    // GLES 2 takes the internal format from the format.
    glTexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, format, type, pixels);
    TextureInfo& info = textures_[state_.boundTexture];
    // A new base restarts the count, since the old smaller levels no longer belong to it. Beyond
    // that only the next level in order counts: after level 0, level 2 leaves the count at 1, and
    // sending level 0 or 1 again never counts a level twice.
    if (level == 0) {
        info.width = width;
        info.height = height;
        info.levels = 1;
    } else if (level == info.levels) {
        ++info.levels;
    }
}

int Pipeline::Build2DMipmaps(Enum target, int, int width, int height, Enum format, Enum type,
                             const void* pixels) {
    if (target != kTexture2d || width <= 0 || height <= 0 || format != GL_RGBA ||
        type != GL_UNSIGNED_BYTE || pixels == nullptr) {
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    std::vector<unsigned char> image(bytes, bytes + std::size_t(width) * height * 4);
    if (!PowerOfTwo(width) || !PowerOfTwo(height)) {
        // Resampled to the nearest powers of two, each pixel from the one under its centre.
        const int w = NearestPower(width);
        const int h = NearestPower(height);
        std::vector<unsigned char> scaled(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            // Adding 0.5 samples at the pixel's centre: going from 5 rows to 4, rows 0 to 3 read
            // source rows 0, 1, 3 and 4.
            const int sy = std::min(int((y + 0.5) * height / h), height - 1);
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(int((x + 0.5) * width / w), width - 1);
                std::copy_n(&image[(std::size_t(sy) * width + sx) * 4], 4,
                            &scaled[(std::size_t(y) * w + x) * 4]);
            }
        }
        image.swap(scaled);
        width = w;
        height = h;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The levels are packed without gaps. Under an alignment of 8, GL would expect padding after
    // each 4-byte row of a level one pixel wide, so the caller's setting is replaced here and put
    // back after the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int levels = LevelCount(width, height);
    for (int level = 0; level < levels; ++level) {
        TexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.data());
        if (level + 1 < levels) {
            image = Halve(image, width, height, &width, &height);
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 0;
}

bool Pipeline::TextureComplete(unsigned name) const {
    const auto found = textures_.find(name);
    // Zero levels means a name that was generated or bound but has no base image yet.
    if (name == 0 || found == textures_.end() || found->second.levels == 0) {
        return false;
    }
    const TextureInfo& info = found->second;
    return !NeedsMipmaps(info.minFilter) || info.levels >= LevelCount(info.width, info.height);
}

// Texture coordinates generated as a sphere map.
void Pipeline::TexGeni(Enum coord, Enum name, int value) {
    if (name != kTextureGenMode) {
        return;
    }
    // Any mode other than the sphere map switches generation off for that coordinate.
    const std::uint32_t sphere = Enum(value) == kSphereMap ? 1 : 0;
    if (coord == kS) {
        state_.sphereS = sphere;
    } else if (coord == kT) {
        state_.sphereT = sphere;
    }
}

} // namespace es2
