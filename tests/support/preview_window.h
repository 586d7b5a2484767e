// What tests of the preview run need: a parent window in this process standing
// in for the system's, and the child's pixels read back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

class PreviewParent {
public:
    PreviewParent(int width, int height);
    ~PreviewParent();
    PreviewParent(const PreviewParent&) = delete;
    PreviewParent& operator=(const PreviewParent&) = delete;

    HWND window() const { return window_; }
    // The number the system would pass after /p.
    DWORD number() const { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window_)); }

private:
    HWND window_ = nullptr;
};

// The window's pixels as 32-bit BGRX, read from its window surface.
std::vector<DWORD> readPixels(HWND window, int width, int height);

// Keeps the pixels as a .bmp in $QM_SHOTS, for people to look at.
void keepPicture(const std::vector<DWORD>& pixels, int width, int height, const char* name);

// Whether `child` is a child of `parent` that fills its client area and shows
// the preview picture there; what it shows is kept as `keepAs` (see keepPicture).
testing::AssertionResult fillsParentWithPreviewPicture(HWND parent, HWND child, const char* keepAs);

// Whether the pixels show the preview picture: the lit planet and dark space
// around it, and almost nothing of a white parent showing through.
testing::AssertionResult showsPreviewPicture(const std::vector<DWORD>& pixels);
