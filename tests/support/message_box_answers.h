// Answers the message boxes this process shows while the answerer lives: a
// thread watches for them, notes each one's caption, text and owner, and
// presses its default button, so code that reports to the user can run on in
// a test.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AnsweredBox {
    std::string caption, text;
    HWND owner;
};

class MessageBoxAnswers {
public:
    MessageBoxAnswers();
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    // The boxes answered so far, in the order they came.
    std::vector<AnsweredBox> answered() const;

private:
    void watch();
    static BOOL CALLBACK answer(HWND window, LPARAM self);

    mutable std::mutex mutex_;
    std::vector<AnsweredBox> answered_;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};
