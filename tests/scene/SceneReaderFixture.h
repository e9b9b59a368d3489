#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "platform/MessageBox.h"
#include "scene/SceneReader.h"
#include "support/FuzzSeeds.h"

// Loads scene files from memory through SceneReader, keeping the message boxes it
// would have shown, and keeps every named file it loads as a seed for the svx fuzzer.
class SceneReaderTest : public ::testing::Test {
protected:
    void SetUp() override { SetMessageBoxSink(&SceneReaderTest::Capture, this); }
    void TearDown() override {
        SetMessageBoxSink(nullptr, nullptr);
        delete scene;
    }

    bool LoadBytes(const std::vector<u8>& bytes, const std::string& seedName = "") {
        if (!seedName.empty()) {
            KeepSeed("svx", seedName + ".svx", bytes);
        }
        messages.clear();
        delete scene;
        scene = new Scene();
        std::FILE* stream = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::rewind(stream);
        SceneReader reader;
        bool ok = reader.Load(stream, &scene);
        EXPECT_EQ(reader.file, nullptr);
        limitProblem = reader.LimitProblem() != nullptr ? reader.LimitProblem() : "";
        return ok;
    }

    static void Capture(const char* text, const char* caption, void* context) {
        auto* self = static_cast<SceneReaderTest*>(context);
        EXPECT_STREQ(caption, "Error loading Selvane Scene");
        self->messages.push_back(text);
    }

    std::vector<std::string> messages;
    std::string limitProblem; // what the last load's reader said of its memory bound
    Scene* scene = nullptr;
};

template <typename Item> int ListLength(const Item* head) {
    int n = 0;
    for (; head != nullptr; head = head->next) {
        ++n;
    }
    return n;
}
