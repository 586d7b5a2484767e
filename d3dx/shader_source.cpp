#include "d3dx/shader_source.h"

#include <sstream>

namespace d3dx {
namespace {

// The name a marker line introduces, or an empty string for any other line.
std::string markedEntryPoint(const std::string& line)
{
    std::istringstream words(line);
    std::string comment, entry, name, extra;
    if (!(words >> comment >> entry >> name) || (words >> extra))
        return std::string();
    return comment == "//" && entry == "entry:" ? name : std::string();
}

} // namespace

bool findEntryPoint(const std::string& text, const std::string& entryPoint,
                    std::string& program, int& firstLine)
{
    std::istringstream lines(text);
    std::string line;
    bool inside = false;
    program.clear();
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string marked = markedEntryPoint(line);
        if (!marked.empty()) {
            if (inside)
                return true;
            inside = marked == entryPoint;
            firstLine = number + 1;
            continue;
        }
        if (inside)
            program += line + "\n";
    }
    return inside;
}

} // namespace d3dx
