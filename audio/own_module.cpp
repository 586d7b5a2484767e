#include "audio/own_module.h"

#include <windows.h>

void* referenceOwnModule()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&referenceOwnModule)), &module))
        return nullptr;
    return module;
}

void releaseOwnModule(void* module)
{
    if (module)
        FreeLibrary(static_cast<HMODULE>(module));
}
