#include "tests/support/preview_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

PreviewParent::PreviewParent(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "PreviewParentForTests";
    RegisterClassA(&windowClass);
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowA(windowClass.lpszClassName, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                            windowClass.hInstance, nullptr);
}

PreviewParent::~PreviewParent()
{
    DestroyWindow(window_);
}

std::vector<DWORD> readPixels(HWND window, int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return pixels;
}

void keepPicture(const std::vector<DWORD>& pixels, int width, int height, const char* name)
{
    const char* folder = std::getenv("QM_SHOTS");
    if (!folder)
        return;
    CreateDirectoryA(folder, nullptr);
    std::string path = std::string(folder) + "\\" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::fwrite(pixels.data(), 4, pixels.size(), file);
    std::fclose(file);
}

testing::AssertionResult showsPreviewPicture(const std::vector<DWORD>& pixels)
{
    std::size_t bright = 0, dark = 0, white = 0;
    for (DWORD p : pixels) {
        const int level = ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3;
        bright += level > 40; // lit as the scene lights it close in
        dark += level < 20;
        white += (p & 0xFFFFFF) == 0xFFFFFF;
    }
    const std::size_t all = pixels.size();
    if (bright <= all / 20)
        return testing::AssertionFailure() << "no lit planet (" << bright << " bright pixels)";
    if (dark <= all / 100)
        return testing::AssertionFailure() << "no dark space (" << dark << " dark pixels)";
    if (white >= all / 100)
        return testing::AssertionFailure() << "the parent shows through (" << white << " white pixels)";
    return testing::AssertionSuccess();
}

testing::AssertionResult fillsParentWithPreviewPicture(HWND parent, HWND child, const char* keepAs)
{
    if (!child || GetParent(child) != parent)
        return testing::AssertionFailure() << "not a child of the parent";
    RECT parentClient, childClient;
    GetClientRect(parent, &parentClient);
    GetClientRect(child, &childClient);
    if (!EqualRect(&parentClient, &childClient))
        return testing::AssertionFailure() << "client " << childClient.right << " x " << childClient.bottom
                                           << " in a parent of " << parentClient.right << " x "
                                           << parentClient.bottom;
    UpdateWindow(child);
    const std::vector<DWORD> pixels = readPixels(child, childClient.right, childClient.bottom);
    keepPicture(pixels, childClient.right, childClient.bottom, keepAs);
    return showsPreviewPicture(pixels);
}
