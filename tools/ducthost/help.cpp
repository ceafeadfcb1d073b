// Help texts without the parser's notation.
#include "help.h"

namespace {

// "OUT:OUT" -> "OUT", "TEXT:{svg,png}" -> "{svg,png}", "INT:INT in [16 - 16384]" -> "INT".
std::string valueName(const std::string& typeName)
{
    // The last colon finds a list of choices; otherwise the text is cut at the first colon, which
    // drops the constraints however many follow.
    const auto colon = typeName.rfind(':');
    if (colon == std::string::npos)
        return typeName;
    if (colon + 1 < typeName.size() && typeName[colon + 1] == '{')
        return typeName.substr(colon + 1);
    return typeName.substr(0, typeName.find(':'));
}

} // namespace

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const
{
    if (opt->get_positional())
        return {};
    if (!opt->get_option_text().empty())
        return " " + opt->get_option_text();
    std::string text;
    // A type size of 0 marks a flag, which takes no value. For others the parts join up: name INT
    // with default 512 gives " INT=512".
    if (opt->get_type_size() != 0) {
        const std::string name = valueName(opt->get_type_name());
        if (!name.empty())
            text += " " + name;
        if (!opt->get_default_str().empty())
            text += "=" + opt->get_default_str();
        if (opt->get_expected_max() == CLI::detail::expected_max_vector_size)
            text += " ...";
    }
    // Outside the block above, so it applies to flags as well.
    if (opt->get_required())
        text += " (required)";
    return text;
}
