// Output forms: JSON with points as [x, y, z] and texts as UTF-8, printed so that no text can
// abort it; points as text.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ge/gepnt3d.h"
#include "rx/adesk.h"

nlohmann::ordered_json pointJson(const AcGePoint3d& pt);
nlohmann::ordered_json vectorJson(const AcGeVector3d& v);
std::string wideUtf8(const std::u16string& text);
// The one JSON style of the program: two-space indentation, arrays of numbers (points,
// vectors) on one line as [x, y, z]; invalid UTF-8 is replaced rather than thrown on.
std::string jsonText(const nlohmann::ordered_json& value);
void printJson(const nlohmann::ordered_json& value);

// Writes JSON in the program's style straight into text, with the bytes jsonText gives the same
// document, for output too large to build as a tree first. `baseIndent` spaces precede every line
// after the first. Keys are plain ASCII; the caller pairs every begin with its end.
class JsonWriter {
public:
    JsonWriter(std::string& out, int baseIndent) : m_out(out), m_base(baseIndent) {}
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(const char* name);
    void value(double v);
    void value(long long v);
    void value(const std::string& utf8);
    // [x, y, z] on one line, as jsonText writes an array of numbers.
    void numbers(const double* v, std::size_t count);
    void numbers(const unsigned char* v, std::size_t count);
    void numbers(const int* v, std::size_t count);

private:
    struct Level {
        char closing;
        std::size_t items;
    };
    void item(); // before a value: a line of its own in an array, nothing after a key
    void open(char bracket);
    void close(char bracket);
    void newline(std::size_t depth);
    template <typename Integer>
    void integers(const Integer* v, std::size_t count);

    std::string& m_out;
    int m_base;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

// Prints {"<key>": [ ... ]} one element at a time, byte for byte as printJson prints the whole
// document, so that a large drawing's output is never held in memory at once. finish() closes
// the document; a command that fails half-way leaves it unclosed, so that no reader takes the
// part printed for the whole.
class JsonArrayPrinter {
public:
    explicit JsonArrayPrinter(const char* key);
    JsonArrayPrinter(const JsonArrayPrinter&) = delete;
    JsonArrayPrinter& operator=(const JsonArrayPrinter&) = delete;
    void add(const nlohmann::ordered_json& element);
    // The element written straight into its text (`write` makes one JSON value).
    void add(const std::function<void(JsonWriter&)>& write);
    void finish();

private:
    bool m_empty = true;
    std::string m_text; // reused from element to element
};
// "x,y,z" with up to 12 significant digits.
std::string pointText(const AcGePoint3d& pt);
