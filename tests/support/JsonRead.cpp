/*
 * Parses a JSON text by recursive descent into a JsonValue tree. ReadJson resets the caller's tree
 * and hands the text to a Reader, whose methods share one cursor, `at`, and move it past what they
 * recognise. Array and Object call back into Value for what they hold, one level deeper each time.
 * A false result goes straight up to ReadJson, which reports where the cursor stopped.
 */
#include "support/JsonRead.h"

#include <cctype>
#include <cstdlib>

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : text(text) {}

    // The space after the value is skipped before the end check, so `[1] ` passes while `[1]x`
    // stops at byte 3 and is refused.
    bool Document(JsonValue* value) {
        Space();
        if (!Value(value, 0)) {
            return false;
        }
        Space();
        return at == text.size();
    }
    std::size_t Offset() const { return at; }

private:
    // The outermost value has depth 0, so 65 nested levels are read and the 66th is refused, which
    // bounds the recursion.
    static constexpr int kDeepest = 64;

    void Space() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) {
            ++at;
        }
    }
    // Space is skipped even when `c` is not there, so after a failure the cursor stands on the
    // character found instead.
    bool Take(char c) {
        Space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // The cursor moves only on a full match, which lets Value try one word after another and then
    // Number from the same place.
    bool Word(const char* word) {
        const std::string w = word;
        if (text.compare(at, w.size(), w) != 0) {
            return false;
        }
        at += w.size();
        return true;
    }

    bool Value(JsonValue* value, int depth) {
        if (depth > kDeepest || at >= text.size()) {
            return false;
        }
        const char c = text[at];
        if (c == '{') {
            return Object(value, depth);
        }
        if (c == '[') {
            return Array(value, depth);
        }
        if (c == '"') {
            value->kind = JsonValue::Kind::String;
            return String(&value->text);
        }
        if (Word("null")) {
            value->kind = JsonValue::Kind::Null;
            return true;
        }
        for (const bool truth : {true, false}) {
            if (Word(truth ? "true" : "false")) {
                value->kind = JsonValue::Kind::Bool;
                value->boolean = truth;
                return true;
            }
        }
        return Number(value);
    }

    // Gathers the run of characters that may occur in a number and lets strtod judge it: for `1-2`
    // strtod stops at the minus, and the leftover makes it fail. The digit check refuses `.5`, `-`
    // and `nan` beforehand.
    bool Number(JsonValue* value) {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        const std::size_t digits = at;
        while (at < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (at == digits || !std::isdigit(static_cast<unsigned char>(text[digits]))) {
            return false;
        }
        const std::string number = text.substr(start, at - start);
        char* end = nullptr;
        value->kind = JsonValue::Kind::Number;
        value->number = std::strtod(number.c_str(), &end);
        return *end == '\0';
    }

    // The cursor must be on the opening quote. Text is appended to *out as it is read, so a failed
    // read leaves a part of it there.
    bool String(std::string* out) {
        ++at; // the opening quote
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') {
                return true;
            }
            // Without the cast, UTF-8 bytes would be negative where char is signed and be refused
            // as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (at >= text.size()) {
                return false;
            }
            const char e = text[at++];
            if (e == 'u') {
                if (at + 4 > text.size()) {
                    return false;
                }
                *out += static_cast<char>(std::strtol(text.substr(at, 4).c_str(), nullptr, 16));
                at += 4;
            } else if (std::string("\"\\/bfnrt").find(e) != std::string::npos) {
                *out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                return false;
            }
        }
        return false;
    }

    bool Array(JsonValue* value, int depth) {
        ++at;
        value->kind = JsonValue::Kind::Array;
        if (Take(']')) {
            return true;
        }
        // A comma commits to another value, so `[1,]` fails in Value at the bracket.
        do {
            Space();
            value->items.emplace_back();
            if (!Value(&value->items.back(), depth + 1)) {
                return false;
            }
        } while (Take(','));
        return Take(']');
    }

    bool Object(JsonValue* value, int depth) {
        ++at;
        value->kind = JsonValue::Kind::Object;
        if (Take('}')) {
            return true;
        }
        do {
            Space();
            std::string key;
            if (at >= text.size() || text[at] != '"' || !String(&key) || !Take(':')) {
                return false;
            }
            Space();
            // The count must come first, because members[key] creates the entry; a repeated key is
            // refused.
            if (value->members.count(key) != 0 || !Value(&value->members[key], depth + 1)) {
                return false;
            }
        } while (Take(','));
        return Take('}');
    }

    // A reference, so the text must outlive the reader.
    const std::string& text;
    std::size_t at = 0;
};

} // namespace

// A missing key gives one shared static null, so lookups can be chained: json["a"]["b"] is a null
// value even when "a" is absent.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue kNull;
    const auto found = members.find(key);
    return found == members.end() ? kNull : found->second;
}

// *problem is written only on failure; `{"a" 1}` gives "not JSON at byte 5". *value then keeps
// what was read before the fault.
bool ReadJson(const std::string& text, JsonValue* value, std::string* problem) {
    Reader reader(text);
    *value = JsonValue();
    if (reader.Document(value)) {
        return true;
    }
    *problem = "not JSON at byte " + std::to_string(reader.Offset());
    return false;
}
