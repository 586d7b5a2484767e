#include "d3dx/shader_profile.h"

namespace d3dx {

bool parseProfile(const std::string& name, ShaderProfile& profile)
{
    if (name == "vs_1_1" || name == "vs.1.1")
        profile = ShaderProfile::vs_1_1;
    else if (name == "ps_2_0" || name == "ps.2.0")
        profile = ShaderProfile::ps_2_0;
    else
        return false;
    return true;
}

const char* profileName(ShaderProfile profile)
{
    return profile == ShaderProfile::vs_1_1 ? "vs_1_1" : "ps_2_0";
}

unsigned long versionToken(ShaderProfile profile)
{
    return profile == ShaderProfile::vs_1_1 ? 0xFFFE0101ul : 0xFFFF0200ul;
}

} // namespace d3dx
