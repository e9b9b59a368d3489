/*
 * Builds JSON text by appending to out_, placing commas by means of two flags, first_ and
 * afterKey_. Values and keys go through Separate before they write, while Open and Close set
 * first_ for the level entered or left. Callers must pair the brackets and follow each key with a
 * value.
 */
#include "JsonLine.h"

#include <cmath>
#include <cstdio>

void JsonLine::Key(const char* name) {
    Separate();
    Quoted(name);
    out_ += ':';
    afterKey_ = true;
}

void JsonLine::Null() {
    Separate();
    out_ += "null";
}

void JsonLine::Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
}

void JsonLine::Number(double value) {
    // JSON has no NaN or infinity. Null calls Separate itself, so this test comes first; otherwise
    // a second comma could be written.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    out_ += buffer;
}

void JsonLine::Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    out_ += buffer;
}

void JsonLine::Unsigned(unsigned long value) {
    Separate();
    out_ += std::to_string(value);
}

void JsonLine::String(const char* text) {
    Separate();
    Quoted(text);
}

void JsonLine::Separate() {
    // After Open('{'), a key, a value and another key give {"a":1,"b": because the value uses up
    // afterKey_ and the second key finds first_ false.
    if (afterKey_) {
        afterKey_ = false;
    } else if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

void JsonLine::Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
}

void JsonLine::Close(char bracket) {
    out_ += bracket;
    // The closed object or array is itself a value of the level around it, so what follows needs a
    // comma, even if it was empty.
    first_ = false;
}

// Bytes are taken as Latin-1: quotes, backslashes, control characters and
// everything from 0x7F up are escaped, so the line is always valid JSON.
void JsonLine::Quoted(const char* text) {
    out_ += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", *p);
            out_ += buffer;
        } else {
            out_ += static_cast<char>(*p);
        }
    }
    out_ += '"';
}
