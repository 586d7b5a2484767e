#include "shell/saver/direct3d_required.h"

#include "host/device/direct3d_loader.h"
#include "settings/store/web_addresses.h"
#include "shell/saver/open_url.h"
#include "shell/saver/process_end.h"
#include "shell/saver/window_names.h"

#include <windows.h>

void requireDirect3D()
{
    if (loadDirect3D())
        return;
    if (MessageBoxA(nullptr,
                    "Quillmere Screensaver requires DirectX 9.0 or later. Download latest version of DirectX?",
                    errorBoxTitle, MB_YESNO | MB_ICONQUESTION) == IDYES)
        openUrl(directXDownloadUrl);
    endProcess();
}
