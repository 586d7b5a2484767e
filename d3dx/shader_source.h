// A text of several shader programs, each introduced by its entry point.
//
// The marker is a line of its own:
//
//     // entry: VS_Main_Ultra
//
// (spaces around "entry:" are free). A program runs from the line after its
// marker to the next marker or the end of the text; text before the first
// marker belongs to no program and may hold notes on the whole file. Being a
// comment, the marker leaves each program plain shader assembly.
#pragma once

#include <string>

namespace d3dx {

// The program of `entryPoint`, and the line number (from 1, in the whole text)
// of its first line. False when no marker names it.
bool findEntryPoint(const std::string& text, const std::string& entryPoint,
                    std::string& program, int& firstLine);

} // namespace d3dx
