// Strict reading of numbers typed on the command line.
#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brisel::render
{
std::optional<double> parseNumber(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    if (utf8.empty() || std::isspace(static_cast<unsigned char>(utf8.front())))
        return std::nullopt;

    char* end = nullptr;
    const auto value = std::strtod(utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace brisel::render
