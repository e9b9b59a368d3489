#include "image/Tga.h"

// Placeholder until the TGA reader lands: every load fails.
void TgaInit(TgaImage* img) {
    img->idField = nullptr;
    img->image.pixels = nullptr;
}
bool TgaLoad(const char*, TgaImage*) { return false; }
void TgaFree(TgaImage*) {}
u32* ImageAlloc(ImageBuffer*, u16, u16) { return nullptr; }
void ImageFree(ImageBuffer*) {}
bool TgaSave(const char*, TgaImage*) { return false; }
bool TgaSetDepth24(TgaImage*) { return true; }
bool TgaSetDepth32(TgaImage*) { return true; }
