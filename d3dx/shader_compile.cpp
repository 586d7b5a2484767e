// D3DXCompileShaderFromResourceA over our assembler: the resource (RCDATA) holds
// shader assembly with entry-point markers (shader_source.h); the named program
// is assembled and must be of the requested profile. Macros and include
// handlers have nothing to act on in this text and are ignored; no constant
// table is produced. Any message comes back in the message buffer, each with its
// line in the resource text.
#include "d3dx/buffer.h"
#include "d3dx/resource_bytes.h"
#include "d3dx/shader_assembler.h"
#include "d3dx/shader_source.h"

#include <d3dx9.h>

#include <cstring>
#include <string>

namespace {

HRESULT fail(const std::string& message, ID3DXBuffer** errors)
{
    if (errors)
        *errors = d3dx::createTextBuffer(message);
    return E_FAIL;
}

bool readResourceText(HMODULE module, const char* resource, std::string& text)
{
    const ResourceBytes bytes = findResourceBytes(module, resource, rcdataType());
    if (!bytes.data)
        return false;
    // The text may or may not end with a terminating zero.
    const char* data = static_cast<const char*>(bytes.data);
    text.assign(data, strnlen(data, bytes.size));
    return true;
}

} // namespace

HRESULT WINAPI D3DXCompileShaderFromResourceA(HMODULE module, const char* resource,
                                              const D3DXMACRO* /*defines*/,
                                              ID3DXInclude* /*include*/, const char* entryPoint,
                                              const char* profileName, DWORD /*flags*/,
                                              ID3DXBuffer** shader, ID3DXBuffer** errors,
                                              ID3DXConstantTable** constantTable)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (constantTable)
        *constantTable = nullptr;
    if (!entryPoint || !profileName)
        return D3DERR_INVALIDCALL;

    d3dx::ShaderProfile profile;
    if (!d3dx::parseProfile(profileName, profile))
        return fail(std::string("unsupported profile \"") + profileName + "\"\n", errors);
    std::string text;
    if (!readResourceText(module, resource, text))
        return D3DXERR_INVALIDDATA;
    std::string program;
    int firstLine = 1;
    if (!d3dx::findEntryPoint(text, entryPoint, program, firstLine))
        return fail(std::string("entry point \"") + entryPoint + "\" not found\n", errors);

    d3dx::AssembledShader assembled;
    std::string messages;
    if (!d3dx::assembleShader(program, firstLine, assembled, messages))
        return fail(messages, errors);
    if (assembled.profile != profile)
        return fail("line " + std::to_string(assembled.versionLine) + ": entry point \"" +
                        entryPoint + "\" is " + d3dx::profileName(assembled.profile) +
                        ", not the requested " + d3dx::profileName(profile) + "\n",
                    errors);
    if (shader) {
        *shader = d3dx::createBuffer(assembled.code.data(),
                                     static_cast<DWORD>(assembled.code.size() * 4));
        if (!*shader)
            return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
