/*
 * Appends JSON text to one string as the calls come in. Begin, Key and Value first call Separate,
 * which decides on a comma from the stack of open containers and the flag that Key leaves behind.
 * The order of calls is not checked, so the caller must nest them properly, with one End for each
 * Begin.
 */
#include "engine/core/json_writer.hpp"

#include <cmath>
#include <cstdio>

namespace engine {

// In an object with members a and b, a comes first and gets no comma, its value only clears
// afterKey_, and b then finds the first mark cleared and adds the comma.
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) {
            out_ += ',';
        }
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    // Needs an open container, because pop_back on an empty vector is undefined.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    Escaped(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
    Separate();
    Escaped(text);
    return *this;
}

JsonWriter& JsonWriter::Value(double number) {
    Separate();
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(number)) {
        out_ += "null";
        return *this;
    }
    char buffer[32];
    // Nine significant digits are enough to bring a float back exactly; a double may be rounded.
    std::snprintf(buffer, sizeof buffer, "%.9g", number);
    out_ += buffer;
    return *this;
}

JsonWriter& JsonWriter::Value(long long number) {
    Separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::Value(bool flag) {
    Separate();
    out_ += flag ? "true" : "false";
    return *this;
}

void JsonWriter::Escaped(std::string_view text) {
    out_ += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                out_ += buffer;
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

} // namespace engine
