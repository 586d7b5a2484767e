// How the renderer prepares its run.
#include "direct3d_loader.h"
#include "open_url.h"
#include "process_end.h"
#include "registry.h"
#include "saver.h"
#include "web_addresses.h"

namespace {

[[noreturn]] void offerDirectXDownload()
{
    if (MessageBoxA(nullptr,
                    "Quillmere Screensaver requires DirectX 9.0 or later. Download latest version of DirectX?",
                    "Quillmere Screensaver Error", MB_YESNO | MB_ICONQUESTION) == IDYES)
        openUrl(directXDownloadUrl);
    endProcess();
}

} // namespace

bool VSaver::initialize(HINSTANCE programInstance)
{
    chooseLanguage();
    exitOnMouse = readSettingInt("Settings", "ExitOnMouse", 0) != 0;
    instance = programInstance;
    mode = parseCommandLine(GetCommandLineA());
    enumerateMonitors();

    switch (mode) {
    case Configure:
        if (!loadDirect3D())
            offerDirectXDownload();
        return true;
    case Screensaver:
        if (!loadDirect3D())
            offerDirectXDownload();
        break;
    case Preview:
    case Test:
        break;
    case ChangePassword:
        return true;
    }
    if (createWindows())
        return true;
    initFailed = true;
    return false;
}
