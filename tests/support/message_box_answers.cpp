#include "tests/support/message_box_answers.h"

namespace {

// The system's dialog class, which message boxes are made of, and the
// identifier of a message box's text.
constexpr char dialogClass[] = "#32770";
constexpr int messageTextId = 0xFFFF;

std::string windowText(HWND window)
{
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

MessageBoxAnswers::MessageBoxAnswers()
    : watcher_([this] { watch(); })
{
}

MessageBoxAnswers::~MessageBoxAnswers()
{
    stop_ = true;
    watcher_.join();
}

std::vector<AnsweredBox> MessageBoxAnswers::answered() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

void MessageBoxAnswers::watch()
{
    while (!stop_) {
        EnumWindows(answer, reinterpret_cast<LPARAM>(this));
        Sleep(20);
    }
}

BOOL CALLBACK MessageBoxAnswers::answer(HWND window, LPARAM self)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (process != GetCurrentProcessId() || lstrcmpA(className, dialogClass) != 0 || !IsWindowVisible(window))
        return TRUE;
    HWND text = GetDlgItem(window, messageTextId);
    if (!text)
        return TRUE;
    auto* answers = reinterpret_cast<MessageBoxAnswers*>(self);
    {
        std::lock_guard<std::mutex> lock(answers->mutex_);
        answers->answered_.push_back({windowText(window), windowText(text), GetWindow(window, GW_OWNER)});
    }
    // Pressing the default button ends the box's loop; wait until it has gone,
    // so that it is not noted twice.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    while (IsWindow(window) && !answers->stop_)
        Sleep(5);
    return TRUE;
}
