// Makes one of the show's pictures from its source in assets/:
//     brevanti_pictures KIND SOURCE OUTPUT [FONT_DIR]
// KIND is font, logo, cube_map or bump, each written as a 24-bit uncompressed TGA,
// or icon: the logo as a PNG, for the desktop entry.
#include <cstdio>
#include <string>
#include <vector>

#include "Pictures.h"
#include "pictures_io/PictureFiles.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s font|logo|cube_map|bump|icon SOURCE OUTPUT [FONT_DIR]\n",
                     argv[0]);
        return 2;
    }
    std::string kind = argv[1], source = argv[2], output = argv[3];
    std::string fontDir = argc == 5 ? argv[4] : "/usr/share/fonts/truetype/dejavu";
    try {
        Canvas canvas(1, 1);
        bool swapRedBlue = false;
        bool upsideDown = false;
        if (kind == "font") {
            canvas = PaintFont(source, fontDir);
            upsideDown = true; // the glyph lists read the picture turned over
        } else if (kind == "logo" || kind == "icon") {
            canvas = PaintLogo(source, fontDir);
        } else if (kind == "cube_map") {
            canvas = PaintCubeMap(source);
            swapRedBlue = true; // uploaded in the reader's byte order: blue shows as red
        } else if (kind == "bump") {
            canvas = PaintBump(source);
        } else {
            std::fprintf(stderr, "%s: unknown kind of picture '%s'\n", argv[0], kind.c_str());
            return 2;
        }
        if (upsideDown) {
            canvas.FlipVertically();
        }
        const std::vector<unsigned> packed = canvas.Packed(swapRedBlue);
        const bool written =
            kind == "icon"
                ? WritePng(output, PictureView{packed.data(), canvas.Width(), canvas.Height()})
                : WriteTga24(output, packed.data(), canvas.Width(), canvas.Height());
        if (!written) {
            std::fprintf(stderr, "%s: the picture could not be written\n", output.c_str());
            return 1;
        }
    } catch (const AssetError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 1;
    }
    return 0;
}
