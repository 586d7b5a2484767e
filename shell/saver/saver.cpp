#include "shell/saver/saver.h"

VSaver* currentSaver = nullptr;
bool exitOnMouse = false;

// Everything a run holds is released by shutdown, before the object goes.
VSaver::~VSaver() = default;

void VSaver::reserved(DWORD, DWORD) {}

void VSaver::chooseLanguage()
{
    const LANGID russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA); // 1049
    russianUi = GetSystemDefaultUILanguage() == russian;
}

bool russianUiGlobal() { return currentSaver && currentSaver->russianUi; }

int VSaver::run()
{
    switch (mode) {
    case Configure:
        if (!initFailed)
            showConfigDialog();
        break;
    case Preview:
    case Screensaver:
        runLoop();
        break;
    case Test:
    case ChangePassword:
        break;
    }
    return 0;
}
