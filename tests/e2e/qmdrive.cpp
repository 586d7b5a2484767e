// qmdrive: what the end-to-end scripts need from inside Windows. Finds windows
// and describes them, sends them input, plays the system's preview parent, and
// reads and writes the settings.
//
//   qmdrive find CLASS TITLE [WAIT_MS]    print the window's number ("-" = any class/title)
//   qmdrive all CLASS TITLE               print every such top-level window, one a line
//   qmdrive child PARENT CLASS [WAIT_MS]   print the number of the parent's child of that class
//   qmdrive gone CLASS TITLE WAIT_MS      succeed once no such window exists
//   qmdrive keyuntilgone WINDOW VK WAIT_MS post a key, then wait until the window is gone;
//                                         print how many milliseconds that took
//   qmdrive idle WINDOW                   wait until the window's thread takes messages again
//                                         (a dialog has finished WM_INITDIALOG)
//   qmdrive info WINDOW                   rect, client size, styles, owner, parent, class, title
//   qmdrive texts WINDOW                  the texts of the window's children, one a line (UTF-8)
//   qmdrive control DIALOG ID             one control: class, enabled, rect in the dialog's
//                                         client area, text, and by kind checked / selection
//                                         and items / position and range
//   qmdrive grab DIALOG ID FILE           write what the screen shows in a control's client
//                                         area to FILE as a 24-bit BMP
//   qmdrive press DIALOG ID               click a button of a dialog (BM_CLICK)
//   qmdrive select DIALOG ID INDEX        select an entry of a combo box (-1: none)
//   qmdrive slide DIALOG ID POSITION      move a trackbar
//   qmdrive foreground                    print the foreground window's number
//   qmdrive process WINDOW                print the program file of the window's process
//   qmdrive memory WINDOW                 print the working set and its peak of the window's
//                                         process, in kilobytes: "WORKING PEAK"
//   qmdrive modules WINDOW                print the file of every module loaded in the window's
//                                         process, one a line
//   qmdrive running NAME                  print how many processes run the program file NAME
//   qmdrive record FILE ARGS...           append the arguments to FILE as one line
//                                         (stands in for a program another one starts)
//   qmdrive hold FILE                     keep FILE open for reading (others may read it too)
//                                         until ended; print "held" once it is open
//   qmdrive endsession WINDOW             end the session as the system does for the window's
//                                         process: ask, tell it the session ends, then end it
//   qmdrive kill WINDOW                   end the window's process at once, its windows
//                                         left as they are (a crash)
//   qmdrive key WINDOW VK                 post a key press
//   qmdrive type VK                       press and release a key as the keyboard does:
//                                         it reaches whichever window has the focus
//   qmdrive altkey WINDOW VK              post a key pressed with Alt (a system key)
//   qmdrive click WINDOW left|right|middle
//   qmdrive move WINDOW X Y               post a mouse move to client position X, Y
//   qmdrive syscommand WINDOW CODE        post WM_SYSCOMMAND (decimal or 0x code)
//   qmdrive power WINDOW EVENT            post WM_POWERBROADCAST
//   qmdrive close WINDOW                  post WM_CLOSE
//   qmdrive parent WIDTH HEIGHT [TITLE]   open a window with that client size, print its
//                                         number, and run until it is closed
//   qmdrive backdrop R G B                open a borderless window of that colour over the whole
//                                         desktop (a stand-in for what a screensaver must hide),
//                                         print its number, and run until it is closed
//   qmdrive displays                      one line per display adapter on the desktop:
//                                         "LEFT TOP WIDTH HEIGHT"
//   qmdrive monitors                      one line per monitor of the desktop, as the system
//                                         lists them: "LEFT TOP WIDTH HEIGHT"
//   qmdrive cursor                        print "shown" or "hidden"
//   qmdrive short PATH                    print the short (8.3) form of an existing file's path
//   qmdrive reg-set NAME TEXT | reg-get NAME | reg-del NAME | reg-clear
//                                         the settings values (reg-get fails when missing)
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char settingsKey[] = "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings";

HWND windowArg(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text, nullptr, 0)));
}

const char* orNull(const char* text)
{
    return std::strcmp(text, "-") == 0 ? nullptr : text;
}

int find(HWND parent, const char* className, const char* title, DWORD waitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = FindWindowExA(parent, nullptr, orNull(className), orNull(title))) {
            std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
            return 0;
        }
        if (GetTickCount() - start >= waitMs)
            return 1;
        Sleep(50);
    }
}

int all(const char* className, const char* title)
{
    for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, orNull(className), orNull(title)));)
        std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return 0;
}

int gone(const char* className, const char* title, DWORD waitMs)
{
    const DWORD start = GetTickCount();
    while (FindWindowA(orNull(className), orNull(title))) {
        if (GetTickCount() - start >= waitMs)
            return 1;
        Sleep(50);
    }
    return 0;
}

int keyUntilGone(HWND window, WPARAM key, DWORD waitMs)
{
    const DWORD start = GetTickCount();
    if (!PostMessageA(window, WM_KEYDOWN, key, 1))
        return 1;
    while (IsWindow(window)) {
        if (GetTickCount() - start >= waitMs)
            return 1;
        Sleep(10);
    }
    std::printf("%lu\n", GetTickCount() - start);
    return 0;
}

unsigned long long number(HWND window)
{
    return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
}

int info(HWND window)
{
    if (!IsWindow(window))
        return 1;
    RECT rect, client;
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    char className[256] = "", title[256] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    std::printf("rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    std::printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
    std::printf("exstyle 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)));
    std::printf("owner %llu\n", number(GetWindow(window, GW_OWNER)));
    std::printf("parent %llu\n", number(GetAncestor(window, GA_PARENT) == GetDesktopWindow()
                                            ? nullptr
                                            : GetAncestor(window, GA_PARENT)));
    std::printf("visible %d\n", IsWindowVisible(window) ? 1 : 0);
    std::printf("class %s\n", className);
    std::printf("title %s\n", title);
    return 0;
}

// Texts are printed as UTF-8, whatever the code page of the locale Wine runs in.
std::string utf8(const wchar_t* wide)
{
    char text[2048] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

std::string utf8Text(HWND window)
{
    wchar_t wide[512] = L"";
    GetWindowTextW(window, wide, 512);
    return utf8(wide);
}

BOOL CALLBACK printChildText(HWND child, LPARAM)
{
    std::printf("%s\n", utf8Text(child).c_str());
    return TRUE;
}

int texts(HWND window)
{
    if (!IsWindow(window))
        return 1;
    EnumChildWindows(window, printChildText, 0);
    return 0;
}

int control(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 1;
    char className[64] = "";
    GetClassNameA(item, className, sizeof className);
    RECT rect;
    GetWindowRect(item, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("class %s\n", className);
    std::printf("enabled %d\n", IsWindowEnabled(item) ? 1 : 0);
    std::printf("rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    std::printf("text %s\n", utf8Text(item).c_str());
    if (lstrcmpiA(className, "Button") == 0) {
        std::printf("checked %d\n", static_cast<int>(SendMessageA(item, BM_GETCHECK, 0, 0)));
    } else if (lstrcmpiA(className, "ComboBox") == 0) {
        std::printf("selection %d\n", static_cast<int>(SendMessageA(item, CB_GETCURSEL, 0, 0)));
        std::string items;
        const int count = static_cast<int>(SendMessageA(item, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t entry[256] = L"";
            if (SendMessageW(item, CB_GETLBTEXTLEN, i, 0) < 256)
                SendMessageW(item, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
            items += (i ? " " : "") + utf8(entry);
        }
        std::printf("items %s\n", items.c_str());
    } else if (lstrcmpiA(className, TRACKBAR_CLASSA) == 0) {
        std::printf("position %d\n", static_cast<int>(SendMessageA(item, TBM_GETPOS, 0, 0)));
        std::printf("range %d %d\n", static_cast<int>(SendMessageA(item, TBM_GETRANGEMIN, 0, 0)),
                    static_cast<int>(SendMessageA(item, TBM_GETRANGEMAX, 0, 0)));
    }
    return 0;
}

int grab(HWND dialog, int id, const char* fileName)
{
    HWND item = GetDlgItem(dialog, id);
    RECT client;
    if (!item || !GetClientRect(item, &client))
        return 1;
    POINT origin{0, 0};
    ClientToScreen(item, &origin);
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::string pixels(stride * static_cast<DWORD>(height), '\0');
    const int lines = GetDIBits(screen, bitmap, 0, height, &pixels[0], reinterpret_cast<BITMAPINFO*>(&header),
                                DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (lines != height)
        return 1;
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof header};
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(fileName, "wb");
    if (!out)
        return 1;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    return std::fclose(out) == 0 && written ? 0 : 1;
}

// Sent, not posted: the caller goes on once the dialog has acted. A button that
// ends the dialog still answers, the dialog being destroyed only afterwards.
int sendToControl(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    DWORD_PTR result;
    return item && SendMessageTimeoutA(item, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result) ? 0 : 1;
}

// The process of the window, opened for `access`; null when there is none.
HANDLE openProcessOf(HWND window, DWORD access)
{
    DWORD id = 0;
    return GetWindowThreadProcessId(window, &id) ? OpenProcess(access, FALSE, id) : nullptr;
}

int process(HWND window)
{
    HANDLE handle = openProcessOf(window, PROCESS_QUERY_LIMITED_INFORMATION);
    if (!handle)
        return 1;
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    const BOOL found = QueryFullProcessImageNameA(handle, 0, path, &size);
    CloseHandle(handle);
    if (!found)
        return 1;
    std::printf("%s\n", path);
    return 0;
}

int memory(HWND window)
{
    HANDLE handle = openProcessOf(window, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    if (!handle)
        return 1;
    PROCESS_MEMORY_COUNTERS counters = {};
    const BOOL read = GetProcessMemoryInfo(handle, &counters, sizeof counters);
    CloseHandle(handle);
    if (!read)
        return 1;
    std::printf("%llu %llu\n", static_cast<unsigned long long>(counters.WorkingSetSize / 1024),
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024));
    return 0;
}

int modules(HWND window)
{
    HANDLE handle = openProcessOf(window, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    if (!handle)
        return 1;
    HMODULE loaded[1024];
    DWORD bytes = 0;
    const BOOL listed = EnumProcessModules(handle, loaded, sizeof loaded, &bytes);
    for (DWORD i = 0; listed && i < bytes / sizeof(HMODULE) && i < 1024; ++i) {
        char path[MAX_PATH] = "";
        if (GetModuleFileNameExA(handle, loaded[i], path, sizeof path))
            std::printf("%s\n", path);
    }
    CloseHandle(handle);
    return listed ? 0 : 1;
}

int running(const char* programFile)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 1;
    int count = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        count += lstrcmpiA(entry.szExeFile, programFile) == 0;
    CloseHandle(snapshot);
    std::printf("%d\n", count);
    return 0;
}

int kill(HWND window)
{
    HANDLE handle = openProcessOf(window, PROCESS_TERMINATE);
    if (!handle)
        return 1;
    const BOOL ended = TerminateProcess(handle, 1);
    CloseHandle(handle);
    return ended ? 0 : 1;
}

int hold(const char* fileName)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

int endSession(HWND window)
{
    DWORD_PTR agreed = FALSE;
    SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &agreed);
    SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, nullptr);
    return kill(window);
}

int type(WORD key)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2 ? 0 : 1;
}

int record(const char* fileName, int count, char** args)
{
    FILE* file = std::fopen(fileName, "a");
    if (!file)
        return 1;
    for (int i = 0; i < count; ++i)
        std::fprintf(file, "%s%s", i ? " " : "", args[i]);
    std::fputc('\n', file);
    std::fclose(file);
    return 0;
}

int post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(window, message, wParam, lParam) ? 0 : 1;
}

int click(HWND window, const char* button)
{
    struct Button {
        const char* name;
        UINT down, up;
    } buttons[] = {{"left", WM_LBUTTONDOWN, WM_LBUTTONUP},
                   {"right", WM_RBUTTONDOWN, WM_RBUTTONUP},
                   {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP}};
    for (const Button& b : buttons)
        if (std::strcmp(button, b.name) == 0)
            return post(window, b.down, 0, MAKELPARAM(10, 10)) | post(window, b.up, 0, MAKELPARAM(10, 10));
    return 2;
}

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Prints the window's number and runs its messages until it is closed.
int runWindow(HWND window)
{
    if (!window)
        return 1;
    std::printf("%llu\n", number(window));
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

const char* registeredClass(const char* name, HBRUSH background)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = parentProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    return name;
}

int parent(int width, int height, const char* title)
{
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, style, FALSE);
    return runWindow(CreateWindowA(registeredClass("QmdrivePreviewParent",
                                                   static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))),
                                   title, style, 100, 100, rect.right - rect.left, rect.bottom - rect.top,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
}

int backdrop(int red, int green, int blue)
{
    return runWindow(CreateWindowA(registeredClass("QmdriveBackdrop", CreateSolidBrush(RGB(red, green, blue))),
                                   "Backdrop", WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_XVIRTUALSCREEN),
                                   GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                   GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr));
}

int displays()
{
    for (DWORD index = 0;; ++index) {
        DISPLAY_DEVICEA adapter = {};
        adapter.cb = sizeof adapter;
        if (!EnumDisplayDevicesA(nullptr, index, &adapter, 0))
            return 0;
        if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) ||
            (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            continue;
        DEVMODEA mode = {};
        mode.dmSize = sizeof mode;
        if (EnumDisplaySettingsA(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
            std::printf("%ld %ld %lu %lu\n", mode.dmPosition.x, mode.dmPosition.y, mode.dmPelsWidth,
                        mode.dmPelsHeight);
    }
}

BOOL CALLBACK printMonitor(HMONITOR, HDC, LPRECT rect, LPARAM)
{
    std::printf("%ld %ld %ld %ld\n", rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}

int monitors()
{
    return EnumDisplayMonitors(nullptr, nullptr, printMonitor, 0) ? 0 : 1;
}

int cursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info))
        return 1;
    std::puts(info.flags & CURSOR_SHOWING ? "shown" : "hidden");
    return 0;
}

int regSet(const char* name, const char* text)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return 1;
    LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 0 : 1;
}

int regGet(const char* name)
{
    char data[512] = {};
    DWORD size = sizeof data - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return 1;
    std::printf("%s\n", data);
    return 0;
}

int regDel(const char* name)
{
    RegDeleteKeyValueA(HKEY_CURRENT_USER, settingsKey, name);
    return 0;
}

int regClear()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
    return 0;
}

int shortPath(const char* path)
{
    char shortForm[MAX_PATH];
    const DWORD length = GetShortPathNameA(path, shortForm, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    return std::printf("%s\n", shortForm) > 0 ? 0 : 1;
}

int usage()
{
    std::fputs("qmdrive: unknown command or wrong arguments (see the source's header)\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    auto args = [&](int n) { return argc == n + 2; };

    if (command == "find" && (args(2) || args(3)))
        return find(nullptr, argv[2], argv[3], args(3) ? std::strtoul(argv[4], nullptr, 10) : 0);
    if (command == "child" && (args(2) || args(3)))
        return find(windowArg(argv[2]), argv[3], "-", args(3) ? std::strtoul(argv[4], nullptr, 10) : 0);
    if (command == "all" && args(2))
        return all(argv[2], argv[3]);
    if (command == "keyuntilgone" && args(3))
        return keyUntilGone(windowArg(argv[2]), std::strtoul(argv[3], nullptr, 0), std::strtoul(argv[4], nullptr, 10));
    if (command == "gone" && args(3))
        return gone(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
    if (command == "idle" && args(1)) {
        DWORD_PTR result;
        return SendMessageTimeoutA(windowArg(argv[2]), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result) ? 0 : 1;
    }
    if (command == "info" && args(1))
        return info(windowArg(argv[2]));
    if (command == "texts" && args(1))
        return texts(windowArg(argv[2]));
    if (command == "hold" && args(1))
        return hold(argv[2]);
    if (command == "endsession" && args(1))
        return endSession(windowArg(argv[2]));
    if (command == "kill" && args(1))
        return kill(windowArg(argv[2]));
    if (command == "type" && args(1))
        return type(static_cast<WORD>(std::strtoul(argv[2], nullptr, 0)));
    if (command == "key" && args(2))
        return post(windowArg(argv[2]), WM_KEYDOWN, std::strtoul(argv[3], nullptr, 0), 1);
    if (command == "altkey" && args(2))
        return post(windowArg(argv[2]), WM_SYSKEYDOWN, std::strtoul(argv[3], nullptr, 0),
                    1 | (1 << 29));
    if (command == "click" && args(2))
        return click(windowArg(argv[2]), argv[3]);
    if (command == "move" && args(3))
        return post(windowArg(argv[2]), WM_MOUSEMOVE, 0,
                    MAKELPARAM(std::atoi(argv[3]), std::atoi(argv[4])));
    if (command == "syscommand" && args(2))
        return post(windowArg(argv[2]), WM_SYSCOMMAND, std::strtoul(argv[3], nullptr, 0), 0);
    if (command == "power" && args(2))
        return post(windowArg(argv[2]), WM_POWERBROADCAST, std::strtoul(argv[3], nullptr, 0), 0);
    if (command == "close" && args(1))
        return post(windowArg(argv[2]), WM_CLOSE, 0, 0);
    if (command == "parent" && (args(2) || args(3)))
        return parent(std::atoi(argv[2]), std::atoi(argv[3]), args(3) ? argv[4] : "Preview parent");
    if (command == "backdrop" && args(3))
        return backdrop(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "control" && args(2))
        return control(windowArg(argv[2]), std::atoi(argv[3]));
    if (command == "grab" && args(3))
        return grab(windowArg(argv[2]), std::atoi(argv[3]), argv[4]);
    if (command == "press" && args(2))
        return sendToControl(windowArg(argv[2]), std::atoi(argv[3]), BM_CLICK, 0, 0);
    if (command == "select" && args(3))
        return sendToControl(windowArg(argv[2]), std::atoi(argv[3]), CB_SETCURSEL,
                             static_cast<WPARAM>(std::atoi(argv[4])), 0);
    if (command == "slide" && args(3))
        return sendToControl(windowArg(argv[2]), std::atoi(argv[3]), TBM_SETPOS, TRUE, std::atoi(argv[4]));
    if (command == "foreground" && args(0))
        return std::printf("%llu\n", number(GetForegroundWindow())) > 0 ? 0 : 1;
    if (command == "process" && args(1))
        return process(windowArg(argv[2]));
    if (command == "memory" && args(1))
        return memory(windowArg(argv[2]));
    if (command == "modules" && args(1))
        return modules(windowArg(argv[2]));
    if (command == "running" && args(1))
        return running(argv[2]);
    if (command == "record" && argc >= 3)
        return record(argv[2], argc - 3, argv + 3);
    if (command == "displays" && args(0))
        return displays();
    if (command == "monitors" && args(0))
        return monitors();
    if (command == "cursor" && args(0))
        return cursor();
    if (command == "short" && args(1))
        return shortPath(argv[2]);
    if (command == "reg-set" && args(2))
        return regSet(argv[2], argv[3]);
    if (command == "reg-get" && args(1))
        return regGet(argv[2]);
    if (command == "reg-del" && args(1))
        return regDel(argv[2]);
    if (command == "reg-clear" && args(0))
        return regClear();
    return usage();
}
