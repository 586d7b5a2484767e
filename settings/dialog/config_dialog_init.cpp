// What the configuration dialog shows when it opens.
#include "host/device/direct3d_loader.h"
#include "settings/dialog/antialiasing_probe.h"
#include "settings/dialog/config_dialog.h"
#include "settings/dialog/config_dialog_ids.h"
#include "settings/store/display_sizes.h"
#include "settings/store/saver_settings.h"

#include <commctrl.h>

#include <cstdio>

namespace {

// The template leaves an empty strip below the lower group boxes; the window
// is shortened by this much when it opens.
constexpr int heightCut = 130;

void check(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The sizes of the "Resolution" table, in its order, so the list index is the stored value.
void fillResolutionList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_RESOLUTION);
    for (const DisplaySize& size : displaySizes) {
        char text[32];
        std::snprintf(text, sizeof text, "%dx%d", size.width, size.height);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const int resolution = readSetting(resolutionSetting);
    const bool listed = resolution >= 0 && resolution < displaySizeCount;
    SendMessageA(list, CB_SETCURSEL, listed ? static_cast<WPARAM>(resolution) : static_cast<WPARAM>(-1), 0);
}

// The slider spans the setting's range.
void setSlider(HWND dialog, int id, const IntSetting& setting, int position)
{
    HWND slider = GetDlgItem(dialog, id);
    SendMessageA(slider, TBM_SETRANGEMIN, TRUE, setting.lowest);
    SendMessageA(slider, TBM_SETRANGEMAX, TRUE, setting.highest);
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
}

// Centred on the full height, then shortened: the window sits half the cut above the centre.
void placeDialog(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(dialog, x, y, width, height - heightCut, TRUE);
}

// The picture control takes the bitmap's size as its outer size, edge and
// all, and draws the bitmap stretched over its client area: two pixels short
// each way, which drops two rows and two columns and blends their neighbours
// into dashed lines. Its client area is made the bitmap's size, so the
// bitmap shows as it is.
void fitPictureToBitmap(HWND dialog, HBITMAP bitmap)
{
    BITMAP size;
    HWND control = GetDlgItem(dialog, IDC_PICTURE);
    RECT outer, client;
    if (!bitmap || !GetObjectA(bitmap, sizeof size, &size) || !GetWindowRect(control, &outer) ||
        !GetClientRect(control, &client))
        return;
    const int edgeWidth = (outer.right - outer.left) - client.right;
    const int edgeHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(control, nullptr, 0, 0, size.bmWidth + edgeWidth, size.bmHeight + edgeHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void initConfigDialog(HWND dialog, HINSTANCE instance)
{
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOWDEFAULT);
    SetFocus(dialog);

    fillResolutionList(dialog);
    check(dialog, IDC_EXIT_ON_MOUSE, readSetting(exitOnMouseSetting) == 1);
    check(dialog, IDC_ANTIALIASING, readSetting(antialiasingSetting) == 1);

    // Only a definite "no" disables the box; its mark stays as stored either way.
    if (probeAntialiasing(createDirect3D) == AntialiasingSupport::Unavailable)
        EnableWindow(GetDlgItem(dialog, IDC_ANTIALIASING), FALSE);

    check(dialog, IDC_USE_DESKTOP, readSetting(changeResolutionSetting) == 0);

    dialogDetail = readSetting(detailSetting);
    dialogMusicOff = readSetting(musicOffSetting);
    dialogVolume = readSetting(volumeSetting);
    check(dialog, IDC_PLAY_MUSIC, dialogMusicOff == 0);

    // The sliders place an out-of-range position at the nearer end.
    setSlider(dialog, IDC_VOLUME, volumeSetting, dialogVolume);
    setSlider(dialog, IDC_DETAIL, detailSetting, dialogDetail);

    EnableWindow(GetDlgItem(dialog, IDC_RESOLUTION), !IsDlgButtonChecked(dialog, IDC_USE_DESKTOP));
    placeDialog(dialog);

    HANDLE picture = LoadImageA(instance, MAKEINTRESOURCEA(CONFIG_DIALOG_PICTURE_BITMAP), IMAGE_BITMAP, 0, 0,
                                LR_DEFAULTCOLOR);
    // The control hands back the picture the template gave it, which nothing uses any more.
    const LRESULT replaced =
        SendDlgItemMessageA(dialog, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    if (replaced && reinterpret_cast<HANDLE>(replaced) != picture)
        DeleteObject(reinterpret_cast<HGDIOBJ>(replaced));
    fitPictureToBitmap(dialog, static_cast<HBITMAP>(picture));
}
