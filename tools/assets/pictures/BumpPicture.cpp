#include <cmath>

#include "Pictures.h"

// The tunnel's cross-section: the logo part reads the red of column 1 of rows 1 to 32
// as radius x 100, one row per step around the ring. Each profile row is painted in
// full, so the picture shows the profile as bands.
Canvas PaintBump(const std::string& sourcePath) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"radii", "picture"});
    // The radii may be spread over several lines, read in order.
    std::vector<const AssetStatement*> lines = StatementsNamed(source, "radii");
    if (lines.empty())
        throw AssetError{sourcePath + ": no radii line"};
    const AssetStatement& radii = *lines.front();
    std::vector<float> values;
    for (const AssetStatement* line : lines)
        for (float r : line->Numbers())
            values.push_back(r);
    if (values.size() != 32)
        throw AssetError{radii.where + ": the ring has 32 radii, not " +
                         std::to_string(values.size())};
    for (float r : values)
        if (!(r >= 0.0f && r <= 2.55f))
            throw AssetError{radii.where + ": radii are stored as red / 100, so 0 to 2.55"};
    const AssetStatement& picture = SingleStatement(source, "picture");
    int width = picture.Integer("width"), height = picture.Integer("height");
    if (width < 256 || width > 1024 || height < 33 || height > 1024)
        throw AssetError{picture.where + ": the part reads rows of 256 pixels, 33 of them"};
    CheckEveryValueRead(source);

    Canvas canvas(width, height);
    for (int m = 0; m < 32; ++m) {
        // The byte is computed exactly so that it reads back as the radius to 0.01.
        float red = std::floor(values[m] * 100.0f + 0.5f) / 255.0f;
        for (int x = 0; x < width; ++x)
            canvas.At(x, m + 1) = {red, 0, 0};
    }
    return canvas;
}
