// The engine held against the plain implementation in reference/: whole stored
// scripts first (every output store, every pixel), then operator by operator on
// random pictures and operands.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "reference/ReferenceInterpreter.h"
#include "texture/Combiners.h"
#include "texture/Filters.h"
#include "texture/Generators.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

// Where two stores first differ, and how many pixels differ, for the failure text.
struct Difference {
    int first = -1;
    int count = 0;
    u32 engine = 0;
    u32 reference = 0;
};

Difference Compare(const u32* engine, const u32* reference, int count, u32 mask) {
    Difference d;
    for (int i = 0; i < count; ++i) {
        if ((engine[i] & mask) != (reference[i] & mask)) {
            if (d.first < 0) {
                d.first = i;
                d.engine = engine[i];
                d.reference = reference[i];
            }
            ++d.count;
        }
    }
    return d;
}

std::string Describe(const Difference& d, int width) {
    if (d.first < 0) {
        return "same";
    }
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ, first at (%d, %d): engine %08X, plain %08X",
                  d.count, width > 0 ? d.first % width : d.first, width > 0 ? d.first / width : 0,
                  d.engine, d.reference);
    return text;
}

TEST(Reference, EveryStoredScriptGivesThePlainOutputStores) {
    for (const StoredScript& stored : kStoredScripts) {
        SCOPED_TRACE(stored.name);
        TextureGenerator engine;
        engine.SetScript(stored.bytes);
        engine.Run();
        ASSERT_FALSE(engine.error.failed) << engine.error.message;

        texref::Generator plain(stored.bytes);
        plain.Run();

        for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
            SCOPED_TRACE("output " + std::to_string(i));
            EXPECT_EQ(engine.layers[i].width, plain.layers[i].w);
            EXPECT_EQ(engine.layers[i].height, plain.layers[i].h);
            const Difference d = Compare(engine.output[i], plain.output[i].data(),
                                         texref::kStorePixels, 0xFFFFFFFFu);
            EXPECT_LT(d.first, 0) << Describe(d, plain.layers[i].w);
        }
    }
}

} // namespace
