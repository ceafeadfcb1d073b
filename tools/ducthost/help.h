// Help texts without the parser's notation: an option shows its value's name, its choices or
// default, and "(required)"; a positional shows only its name.
#pragma once
#include <CLI/CLI.hpp>

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override;
};
