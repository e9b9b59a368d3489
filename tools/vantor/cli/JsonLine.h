#pragma once

#include <string>

// One line of JSON, written front to back. Values and keys place their own
// commas, so the writers that use it read like the document they produce.
class JsonLine {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(const char* name);
    void Null();
    void Bool(bool value);
    // %.9g, which a 32-bit float survives; NaN and infinities, which JSON cannot
    // hold, are null.
    void Number(double value);
    // A measured figure, with as many decimals as it is worth; null when not finite.
    void Fixed(double value, int decimals);
    void Unsigned(unsigned long value);
    void String(const char* text);
    const std::string& Text() const { return out_; }

private:
    void Separate();
    void Open(char bracket);
    void Close(char bracket);
    void Quoted(const char* text);

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};
