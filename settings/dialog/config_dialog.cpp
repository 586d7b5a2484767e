// The configuration dialog, in English or in Russian: OK stores every setting,
// the other ways out store nothing.
#include "settings/dialog/config_dialog.h"
#include "settings/dialog/config_dialog_ids.h"
#include "settings/store/saver_settings.h"
#include "settings/store/web_addresses.h"
#include "shell/saver/open_url.h"
#include "shell/saver/saver.h"

#include <commctrl.h>

int dialogDetail = detailSetting.defaultValue;
int dialogVolume = volumeSetting.defaultValue;
int dialogMusicOff = musicOffSetting.defaultValue;

namespace {

INT_PTR CALLBACK configDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return currentSaver ? currentSaver->configDialogProc(dialog, message, wParam, lParam) : 0;
}

int checkedAsSetting(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

int sliderPosition(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

// Seven writes, in this order.
void storeSettings(HWND dialog)
{
    // CB_GETCURSEL answers CB_ERR (-1) when nothing is selected, which is what is stored then.
    writeSetting(resolutionSetting, static_cast<int>(SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_GETCURSEL, 0, 0)));
    writeSetting(changeResolutionSetting, 1 - checkedAsSetting(dialog, IDC_USE_DESKTOP));
    writeSetting(musicOffSetting, dialogMusicOff);
    writeSetting(exitOnMouseSetting, checkedAsSetting(dialog, IDC_EXIT_ON_MOUSE));
    writeSetting(antialiasingSetting, checkedAsSetting(dialog, IDC_ANTIALIASING));
    dialogVolume = sliderPosition(dialog, IDC_VOLUME);
    writeSetting(volumeSetting, dialogVolume);
    dialogDetail = sliderPosition(dialog, IDC_DETAIL);
    writeSetting(detailSetting, dialogDetail);
}

void handleCommand(HWND dialog, int id)
{
    switch (id) {
    case IDC_USE_DESKTOP:
        EnableWindow(GetDlgItem(dialog, IDC_RESOLUTION), !IsDlgButtonChecked(dialog, IDC_USE_DESKTOP));
        break;
    case IDC_PLAY_MUSIC:
        // The box toggles its own mark; the value to store follows the mark, so a
        // stored value other than 0 or 1 cannot turn into a third meaning.
        dialogMusicOff = IsDlgButtonChecked(dialog, IDC_PLAY_MUSIC) == BST_CHECKED ? 0 : 1;
        break;
    case IDC_HOME_PAGE:
        openUrl(russianUiGlobal() ? homePageUrlRussian : homePageUrlEnglish);
        EndDialog(dialog, 0);
        break;
    case IDC_OK:
        storeSettings(dialog);
        EndDialog(dialog, IDC_OK);
        break;
    case IDC_CANCEL:
    case IDCANCEL: // Escape or the close box
        EndDialog(dialog, id);
        break;
    default:
        break;
    }
}

} // namespace

INT_PTR VSaver::showConfigDialog()
{
    const int templateId = russianUi ? CONFIG_DIALOG_RUSSIAN : CONFIG_DIALOG_ENGLISH;
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), nullptr, configDialogThunk, 0);
}

INT_PTR VSaver::configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        initConfigDialog(dialog, instance);
    else if (message == WM_COMMAND)
        handleCommand(dialog, LOWORD(wParam));
    return 0;
}
