// Prints what the TGA reader says of each file on standard output, as the show
// prints it when it loads that file: the words the fault matrix expects.
// Usage: tga_words FILE...
#include "image/Tga.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        TgaImage image;
        TgaInit(&image);
        TgaLoad(argv[i], &image);
        TgaFree(&image);
    }
    return 0;
}
