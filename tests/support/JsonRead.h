#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A JSON document read back into a tree, for tests of what the tools print:
// whether it is JSON at all, and the shape and values it holds.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool Is(Kind k) const { return kind == k; }
    bool Has(const std::string& key) const { return members.count(key) != 0; }
    // The member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
};

// The one value that `text` holds (white space around it allowed); false, with
// the byte offset of the fault in *problem, when it is not JSON.
bool ReadJson(const std::string& text, JsonValue* value, std::string* problem);
