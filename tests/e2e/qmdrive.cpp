// qmdrive: what the end-to-end scripts need from inside Windows. Finds windows
// and describes them, sends them input, plays the system's preview parent, and
// reads and writes the settings.
//
//   qmdrive find CLASS TITLE [WAIT_MS]    print the window's number ("-" = any class/title)
//   qmdrive all CLASS TITLE               print every such top-level window, one a line
//   qmdrive child PARENT CLASS [WAIT_MS]   print the number of the parent's child of that class
//   qmdrive gone CLASS TITLE WAIT_MS      succeed once no such window exists
//   qmdrive info WINDOW                   rect, client size, styles, owner, parent, class, title
//   qmdrive texts WINDOW                  the texts of the window's children, one a line
//   qmdrive key WINDOW VK                 post a key press
//   qmdrive altkey WINDOW VK              post a key pressed with Alt (a system key)
//   qmdrive click WINDOW left|right|middle
//   qmdrive move WINDOW X Y               post a mouse move to client position X, Y
//   qmdrive syscommand WINDOW CODE        post WM_SYSCOMMAND (decimal or 0x code)
//   qmdrive power WINDOW EVENT            post WM_POWERBROADCAST
//   qmdrive close WINDOW                  post WM_CLOSE
//   qmdrive parent WIDTH HEIGHT           open a window with that client size, print its
//                                         number, and run until it is closed
//   qmdrive displays                      one line per display adapter on the desktop:
//                                         "LEFT TOP WIDTH HEIGHT"
//   qmdrive cursor                        print "shown" or "hidden"
//   qmdrive reg-set NAME TEXT | reg-get NAME | reg-del NAME | reg-clear
//                                         the settings values (reg-get fails when missing)
#include <windows.h>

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

BOOL CALLBACK printChildText(HWND child, LPARAM)
{
    char text[512] = "";
    GetWindowTextA(child, text, sizeof text);
    std::printf("%s\n", text);
    return TRUE;
}

int texts(HWND window)
{
    if (!IsWindow(window))
        return 1;
    EnumChildWindows(window, printChildText, 0);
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

int parent(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = parentProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "QmdrivePreviewParent";
    RegisterClassA(&windowClass);
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, style, FALSE);
    HWND window = CreateWindowA(windowClass.lpszClassName, "Preview parent", style, 100, 100,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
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
    if (command == "gone" && args(3))
        return gone(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
    if (command == "info" && args(1))
        return info(windowArg(argv[2]));
    if (command == "texts" && args(1))
        return texts(windowArg(argv[2]));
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
    if (command == "parent" && args(2))
        return parent(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "displays" && args(0))
        return displays();
    if (command == "cursor" && args(0))
        return cursor();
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
