// Paper sheets and drawing scales for `render --sheet`: the sizes of the papers by name, and a
// scale read strictly from its usual spellings (1:50, or an architect's 1/4"=1'-0").
#pragma once
#include <string>

struct PaperSize {
    const char* name; // as `--sheet` takes it
    double widthMm;   // portrait
    double heightMm;
};

// A4, A3, A2, A1, A0, letter, tabloid; null for another name.
const PaperSize* findPaperSize(const std::string& name);
// The names, joined by `|`, for help and errors.
std::string paperSizeNames();

struct DrawingScale {
    // Model length over paper length: 50 for 1:50, 48 for 1/4"=1'-0".
    double ratio = 1.0;
    std::string text; // as the title block shows it: "1:50", "1/4\" = 1'-0\" (1:48)"
};

// False with the reason in `why` (one line, naming the text) when `text` is not a scale.
bool parseDrawingScale(const std::string& text, DrawingScale& scale, std::string& why);
