// Identifiers of the configuration dialog: its two templates and the controls
// the code talks to. Shared by the resource scripts and the dialog's code, so
// plain definitions only.
#pragma once

#define CONFIG_DIALOG_ENGLISH 101
#define CONFIG_DIALOG_RUSSIAN 323
#define CONFIG_DIALOG_PICTURE_BITMAP 110

#define IDC_HOME_PAGE 1000
#define IDC_RESOLUTION 1004
#define IDC_USE_DESKTOP 1005
#define IDC_OK 1007
#define IDC_CANCEL 1009
#define IDC_PLAY_MUSIC 1015
#define IDC_DETAIL 1027
#define IDC_VOLUME 1035
#define IDC_EXIT_ON_MOUSE 1036
#define IDC_PICTURE 1045
#define IDC_ANTIALIASING 1051
