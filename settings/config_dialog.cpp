// The configuration dialog, in English or in Russian.
#include "saver.h"

namespace {

INT_PTR CALLBACK configDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return currentSaver->configDialogProc(dialog, message, wParam, lParam);
}

} // namespace

INT_PTR VSaver::showConfigDialog()
{
    const int templateId = russianUi ? 323 : 101;
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), nullptr, configDialogThunk, 0);
}

INT_PTR VSaver::configDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
