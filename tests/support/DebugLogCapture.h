// What juce::Logger::outputDebugString writes while one of these exists: on this platform it goes to the
// standard error stream. Test thread only.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace vantortest
{

class DebugLogCapture
{
public:
    DebugLogCapture() : previous(std::cerr.rdbuf(captured.rdbuf())) {}
    ~DebugLogCapture() { std::cerr.rdbuf(previous); }

    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

} // namespace vantortest
