#include "direct3d_required.h"

#include "direct3d_loader.h"
#include "open_url.h"
#include "process_end.h"
#include "web_addresses.h"
#include "window_names.h"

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
