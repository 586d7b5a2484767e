// The configuration dialog in this process, where the Direct3D object that it
// asks about antialiasing can be a stand-in: the displays we test on always
// offer antialiasing, so only a stand-in shows the box disabled.
#include "host/device/direct3d_loader.h"
#include "settings/dialog/config_dialog_ids.h"
#include "settings/store/registry.h"
#include "shell/saver/saver.h"
#include "tests/dialog/program_under_test.h"

#include <d3d9.h>

#include <string>
#include <vector>

namespace {

// Answers only the multisample question, and only for the question the dialog
// must ask: default adapter, hardware device, D16, full screen.
class FakeDirect3D final : public IDirect3D9 {
public:
    bool offersTwoSamples = false;
    bool offersFourSamples = false;
    std::vector<D3DMULTISAMPLE_TYPE> asked;
    bool otherQuestion = false;
    int releases = 0;

    STDMETHOD(CheckDeviceMultiSampleType)(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, WINBOOL windowed,
                                          D3DMULTISAMPLE_TYPE samples, DWORD*) override
    {
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || format != D3DFMT_D16 || windowed) {
            otherQuestion = true;
            return D3DERR_NOTAVAILABLE;
        }
        asked.push_back(samples);
        const bool offered = (samples == D3DMULTISAMPLE_2_SAMPLES && offersTwoSamples) ||
                             (samples == D3DMULTISAMPLE_4_SAMPLES && offersFourSamples);
        return offered ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    STDMETHOD_(ULONG, Release)() override { return ++releases, 0; }

    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD(RegisterSoftwareDevice)(void*) override { return E_NOTIMPL; }
    STDMETHOD_(UINT, GetAdapterCount)() override { return 1; }
    STDMETHOD(GetAdapterIdentifier)(UINT, DWORD, D3DADAPTER_IDENTIFIER9*) override { return E_NOTIMPL; }
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT, D3DFORMAT) override { return 0; }
    STDMETHOD(EnumAdapterModes)(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) override { return E_NOTIMPL; }
    STDMETHOD(GetAdapterDisplayMode)(UINT, D3DDISPLAYMODE*) override { return E_NOTIMPL; }
    STDMETHOD(CheckDeviceType)(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, WINBOOL) override { return E_NOTIMPL; }
    STDMETHOD(CheckDeviceFormat)(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT) override
    {
        return E_NOTIMPL;
    }
    STDMETHOD(CheckDepthStencilMatch)(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override { return E_NOTIMPL; }
    STDMETHOD(CheckDeviceFormatConversion)(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override { return E_NOTIMPL; }
    STDMETHOD(GetDeviceCaps)(UINT, D3DDEVTYPE, D3DCAPS9*) override { return E_NOTIMPL; }
    STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT) override { return nullptr; }
    STDMETHOD(CreateDevice)(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9**) override
    {
        return E_NOTIMPL;
    }
};

FakeDirect3D* objectToCreate = nullptr;
UINT sdkVersionAsked = 0;

IDirect3D9* WINAPI createFake(UINT sdkVersion)
{
    sdkVersionAsked = sdkVersion;
    return objectToCreate;
}

// The dialog as WM_INITDIALOG left it. A hook on this thread sees the dialog
// right after its initialisation and has it closed with `closingCommand`; the
// dialog is modal, so nothing else could change it in between.
struct AfterInit {
    bool seen = false;
    bool antialiasingEnabled = false;
    bool antialiasingChecked = false;
    RECT window = {}, client = {};
    RECT templateSize = {}; // the template's 369 x 250 dialog units, in pixels
};
AfterInit afterInit;
int closingCommand = IDC_OK;

LRESULT CALLBACK afterEachMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG) {
        HWND dialog = call->hwnd;
        afterInit.seen = true;
        afterInit.antialiasingEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_ANTIALIASING)) != FALSE;
        afterInit.antialiasingChecked = IsDlgButtonChecked(dialog, IDC_ANTIALIASING) == BST_CHECKED;
        GetWindowRect(dialog, &afterInit.window);
        GetClientRect(dialog, &afterInit.client);
        afterInit.templateSize = {0, 0, 369, 250};
        MapDialogRect(dialog, &afterInit.templateSize);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(closingCommand, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, closingCommand)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Shows the dialog of a fresh saver object with the hook in place.
INT_PTR showDialog(bool russian, int closeWith)
{
    VSaver saver;
    saver.instance = GetModuleHandleA(nullptr);
    saver.russianUi = russian;
    afterInit = {};
    closingCommand = closeWith;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, afterEachMessage, nullptr, GetCurrentThreadId());
    if (!hook)
        return -2;
    const INT_PTR result = saver.showConfigDialog();
    UnhookWindowsHookEx(hook);
    return result;
}

const char* const writtenByOk[] = {"Resolution", "ChangeResolution", "PlayMusic", "ExitOnMouse",
                                   "UseFSAA",    "Volume",           "Details"};
const char settingsKey[] = "Software\\Vantorin Interactive\\Quillmere Screensaver\\Settings";

struct ProbeCase {
    const char* name;
    bool entryPoint;    // d3d9.dll offered Direct3DCreate9
    bool makesObject;   // and it made an object
    bool twoSamples, fourSamples;
    bool boxEnabled;
    std::vector<D3DMULTISAMPLE_TYPE> asked;
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

const ProbeCase probeCases[] = {
    {"TwoSamples", true, true, true, false, true, {D3DMULTISAMPLE_2_SAMPLES}},
    {"FourSamplesOnly", true, true, false, true, true, {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}},
    {"Neither", true, true, false, false, false, {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}},
    // Without an answer the box stays usable.
    {"NoObject", true, false, false, false, true, {}},
    {"NoEntryPoint", false, false, false, false, true, {}},
};

class AntialiasingBoxTest : public testing::TestWithParam<ProbeCase> {
protected:
    FakeDirect3D fake;
    Direct3DCreate9Function realEntryPoint = createDirect3D;

    void SetUp() override
    {
        fake.offersTwoSamples = GetParam().twoSamples;
        fake.offersFourSamples = GetParam().fourSamples;
        objectToCreate = GetParam().makesObject ? &fake : nullptr;
        sdkVersionAsked = 0;
        createDirect3D = GetParam().entryPoint ? createFake : nullptr;
    }
    void TearDown() override
    {
        createDirect3D = realEntryPoint;
        for (const char* name : writtenByOk)
            RegDeleteKeyValueA(HKEY_CURRENT_USER, settingsKey, name);
    }
};

// Disabling the box never changes its mark, and OK stores the mark as it is.
TEST_P(AntialiasingBoxTest, EnabledUnlessTheDisplayRefusesAndTheStoredChoiceSurvives)
{
    writeSettingInt("Settings", "UseFSAA", 1);
    EXPECT_EQ(showDialog(false, IDC_OK), IDC_OK);

    ASSERT_TRUE(afterInit.seen) << "the dialog did not open";
    EXPECT_EQ(afterInit.antialiasingEnabled, GetParam().boxEnabled);
    EXPECT_TRUE(afterInit.antialiasingChecked);
    EXPECT_EQ(readSettingInt("Settings", "UseFSAA", -5), 1);

    EXPECT_EQ(fake.asked, GetParam().asked);
    EXPECT_FALSE(fake.otherQuestion) << "asked about another adapter, device, format or a window";
    EXPECT_EQ(sdkVersionAsked, GetParam().entryPoint ? UINT(D3D_SDK_VERSION) : 0u);
    EXPECT_EQ(fake.releases, GetParam().makesObject ? 1 : 0) << "the object must be released once";
}

QM_INSTANTIATE(AntialiasingBoxTest, testing::ValuesIn(probeCases),
               [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

class DialogPlacement : public testing::TestWithParam<bool> {};

// The window is centred for its full height, then cut 130 pixels shorter at the
// bottom, so it sits 65 pixels above the centre. Cancel ends it with its own
// identifier.
TEST_P(DialogPlacement, CentredOnTheFullHeightThenCut130PixelsShorter)
{
    EXPECT_EQ(showDialog(GetParam(), IDC_CANCEL), IDC_CANCEL);
    ASSERT_TRUE(afterInit.seen) << "the dialog did not open";
    const RECT& window = afterInit.window;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    EXPECT_EQ(afterInit.client.right, afterInit.templateSize.right);
    EXPECT_EQ(afterInit.client.bottom, afterInit.templateSize.bottom - 130);
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (height + 130)) / 2);
}

QM_INSTANTIATE(DialogPlacement, testing::Values(false, true),
               [](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Russian" : "English"); });

} // namespace
