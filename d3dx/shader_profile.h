// The two shader models our assembler writes: vertex shader 1.1 and pixel
// shader 2.0, with the register files each one has.
#pragma once

#include <string>

namespace d3dx {

enum class ShaderProfile { vs_1_1, ps_2_0 };

// "vs_1_1" and "vs.1.1" alike; "ps_2_0" and "ps.2.0" alike. False for anything else.
bool parseProfile(const std::string& name, ShaderProfile& profile);
const char* profileName(ShaderProfile profile);
unsigned long versionToken(ShaderProfile profile);

} // namespace d3dx
