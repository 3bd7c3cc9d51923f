/*
 * Builds JSON in a string through calls that return the writer, so that they can be chained. In an
 * object, Key comes before each value or nested container, and Member writes a key together with a
 * plain value.
 */
#pragma once
// A small streaming JSON writer for reports.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The next member's name inside an object.
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(std::string_view text);
    // Without this overload a string literal would pick Value(bool), since pointer to bool is a
    // built-in conversion and wins over string_view.
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(double number);
    JsonWriter& Value(float number) { return Value(static_cast<double>(number)); }
    JsonWriter& Value(long long number);
    JsonWriter& Value(int number) { return Value(static_cast<long long>(number)); }
    JsonWriter& Value(unsigned long number) { return Value(static_cast<long long>(number)); }
    JsonWriter& Value(unsigned long long number) { return Value(static_cast<long long>(number)); }
    JsonWriter& Value(bool flag);
    template <class T> JsonWriter& Member(std::string_view key, const T& value) {
        return Key(key).Value(value);
    }

    // Refers to the live buffer, which is complete JSON only once the open containers have been
    // ended.
    const std::string& str() const { return out_; }

private:
    void Separate();
    void Escaped(std::string_view text);

    std::string out_;
    std::vector<bool> first_; // per open container: no member written yet
    // Set by Key, so that the value after it gets no comma.
    bool afterKey_ = false;
};

} // namespace engine
