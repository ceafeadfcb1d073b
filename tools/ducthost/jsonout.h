// Output forms: JSON with points as [x, y, z] and texts as UTF-8, printed so that no text can
// abort it; points as text.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "ge/gepnt3d.h"
#include "rx/adesk.h"

nlohmann::ordered_json pointJson(const AcGePoint3d& pt);
nlohmann::ordered_json vectorJson(const AcGeVector3d& v);
std::string wideUtf8(const std::u16string& text);
// Prints with two-space indentation; invalid UTF-8 is replaced rather than thrown on.
void printJson(const nlohmann::ordered_json& value);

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
    void finish();

private:
    bool m_empty = true;
};
// "x,y,z" with up to 12 significant digits.
std::string pointText(const AcGePoint3d& pt);
