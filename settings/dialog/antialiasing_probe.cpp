#include "settings/dialog/antialiasing_probe.h"

#include <d3d9.h>

AntialiasingSupport probeAntialiasing(Direct3DFactory create)
{
    if (!create)
        return AntialiasingSupport::Unknown;
    IDirect3D9* direct3D = create(D3D_SDK_VERSION);
    if (!direct3D)
        return AntialiasingSupport::Unknown;

    auto offers = [direct3D](D3DMULTISAMPLE_TYPE samples) {
        return SUCCEEDED(direct3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_D16,
                                                              FALSE, samples, nullptr));
    };
    const bool available = offers(D3DMULTISAMPLE_2_SAMPLES) || offers(D3DMULTISAMPLE_4_SAMPLES);
    direct3D->Release();
    return available ? AntialiasingSupport::Available : AntialiasingSupport::Unavailable;
}
