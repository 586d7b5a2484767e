#include "saver.h"

#include <cstdlib>
#include <ctime>

VSaver* currentSaver = nullptr;
bool exitOnMouse = false;
bool russianUiGlobal = false;

VSaver::VSaver()
{
    currentSaver = this;
    // One generator serves the whole run; the first draws after seeding are discarded.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < 20; ++i)
        std::rand();
}

// Everything a run holds is released by shutdown, before the object goes.
VSaver::~VSaver() = default;

void VSaver::reserved(DWORD, DWORD) {}

void VSaver::chooseLanguage()
{
    const LANGID russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA); // 1049
    russianUi = GetSystemDefaultUILanguage() == russian;
    russianUiGlobal = russianUi;
}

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
