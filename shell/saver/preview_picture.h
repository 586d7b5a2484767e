// The still picture of the preview run: a 152 x 112 bitmap stretched over the window.
#pragma once

#include <windows.h>

// Paints bitmap `bitmapId` of `instance` over the whole client area of `window`
// on `dc`; draws nothing when the bitmap cannot be read.
void paintPreviewPicture(HWND window, HDC dc, HINSTANCE instance, int bitmapId);
