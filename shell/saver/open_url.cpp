#include "shell/saver/open_url.h"

#include <cstring>
#include <objbase.h>

namespace {

bool looksLikeMailAddress(const char* text)
{
    for (; *text; ++text) {
        if (*text == '%' || *text == '/' || *text == ':')
            return false;
        if (*text == '@')
            return true;
    }
    return false;
}

} // namespace

bool formOpenTarget(const char* text, char* buffer, std::size_t capacity)
{
    const char* prefix = looksLikeMailAddress(text) ? "mailto:" : "";
    const std::size_t prefixLength = std::strlen(prefix);
    const std::size_t textLength = std::strlen(text);
    if (capacity == 0 || prefixLength + textLength >= capacity)
        return false;
    std::memcpy(buffer, prefix, prefixLength);
    std::memcpy(buffer + prefixLength, text, textLength + 1);
    return true;
}

void openUrl(const char* text, ShellExecuteFunction shellExecute)
{
    char target[256];
    if (!formOpenTarget(text, target, sizeof target))
        return;
    // What the shell starts for an address may use COM and needs a
    // single-threaded apartment. A thread already in another apartment keeps it.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    shellExecute(nullptr, "open", target, nullptr, nullptr, SW_SHOW);
    if (SUCCEEDED(com))
        CoUninitialize();
}
