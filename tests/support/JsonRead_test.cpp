// The tests' JSON reader must refuse what is not JSON, or the tests of what the
// tools print would pass on broken output.
#include "support/JsonRead.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonRead, ReadsEveryKindOfValue) {
    JsonValue json;
    std::string problem;
    ASSERT_TRUE(ReadJson(R"( {"a":[1,-2.5e3,true,false,null],"b":{"c":"x\"\\\u0041"},"d":[]} )",
                         &json, &problem))
        << problem;
    ASSERT_EQ(json["a"].items.size(), 5u);
    EXPECT_EQ(json["a"].items[0].number, 1.0);
    EXPECT_EQ(json["a"].items[1].number, -2500.0);
    EXPECT_TRUE(json["a"].items[2].boolean);
    EXPECT_TRUE(json["a"].items[3].Is(JsonValue::Kind::Bool));
    EXPECT_FALSE(json["a"].items[3].boolean);
    EXPECT_TRUE(json["a"].items[4].Is(JsonValue::Kind::Null));
    EXPECT_EQ(json["b"]["c"].text, "x\"\\A");
    EXPECT_TRUE(json["d"].Is(JsonValue::Kind::Array));
    EXPECT_TRUE(json["missing"].Is(JsonValue::Kind::Null));
}

TEST(JsonRead, RefusesWhatIsNotJson) {
    for (const char* text :
         {"", "{", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{a:1}", "[1]x", "\"open", "[.5]", "[nan]",
          "{\"a\":1,\"a\":2}", "[tru]", "{\"a\":\"line\nbreak\"}", "[1]\n[2]"}) {
        JsonValue json;
        std::string problem;
        EXPECT_FALSE(ReadJson(text, &json, &problem)) << text;
    }
}

} // namespace
