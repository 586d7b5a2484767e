#include "shell/saver/preview_picture.h"

#include <vector>

namespace {

constexpr int pictureWidth = 152;
constexpr int pictureHeight = 112;
constexpr int rowBytes = pictureWidth * 3; // 456: already a multiple of four

BITMAPINFO pictureFormat()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pictureWidth;
    info.bmiHeader.biHeight = pictureHeight; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

void paintPreviewPicture(HWND window, HDC dc, HINSTANCE instance, int bitmapId)
{
    RECT client;
    GetClientRect(window, &client);
    HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(bitmapId));
    if (!bitmap)
        return;

    BITMAPINFO info = pictureFormat();
    std::vector<BYTE> pixels(rowBytes * pictureHeight);
    if (GetDIBits(dc, bitmap, 0, pictureHeight, pixels.data(), &info, DIB_RGB_COLORS) == pictureHeight) {
        info = pictureFormat();
        // Halftone keeps the picture smooth when the window is larger or smaller.
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0,
                      pictureWidth, pictureHeight, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    DeleteObject(bitmap);
}
