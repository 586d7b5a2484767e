; The Windows installer of Quillmere: both programs into the 64-bit system
; directory, where the system lists screensavers and where Quillmere.scr
; starts the renderer from; an entry in the list of installed programs; and,
; if the user wants it, Quillmere as the current screensaver.
;
; The build passes what it made (makensis -D...):
;   VERSION   the product version, e.g. 1.7.0
;   RENDERER  Quillmere.exe      MODULE  Quillmere.scr
;   ICON      the programs' icon OUTFILE the installer to write

Unicode true
; A 64-bit stub, like the programs: $SYSDIR is the real System32 and the
; registry is its 64-bit view, with no WOW64 redirection to undo. A 32-bit
; Windows refuses to start a 64-bit program at all, with its own message.
Target amd64-unicode
SetCompressor /SOLID lzma
; File times would make two builds of the same sources differ.
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include "${__FILEDIR__}\running_copies.nsh"

!define PRODUCT "Quillmere Screensaver"
!define PUBLISHER "Vantorin Interactive"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere"
!define SETTINGS_KEY "Software\${PUBLISHER}\${PRODUCT}"
!define DESKTOP_KEY "Control Panel\Desktop"
; The value names the system keeps the current screensaver under.
!define SCREENSAVER_VALUE "SCRNSAVE.EXE"
; Our own value in the uninstall key: the screensaver that was current before
; the installer made Quillmere the current one.
!define PREVIOUS_VALUE "PreviousScreensaver"
!define LANG_ENGLISH 1033
!define LANG_RUSSIAN 1049
; The exit code, as Windows' own installers give it, of a run whose changes
; are complete only once Windows has restarted.
!define EXIT_RESTART_NEEDED 3010

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; Only the uninstaller lives here; the programs go to the system directory.
InstallDir "$PROGRAMFILES64\Quillmere"
BrandingText "${PUBLISHER}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettings)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreensaverSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ProgramsSection ${LANG_ENGLISH} "Quillmere Screensaver"
LangString ProgramsSection ${LANG_RUSSIAN} "Хранитель экрана Quillmere"
LangString CurrentSection ${LANG_ENGLISH} "Make Quillmere the current screensaver"
LangString CurrentSection ${LANG_RUSSIAN} "Сделать Quillmere текущей заставкой"
LangString OpenSettings ${LANG_ENGLISH} "Open the screensaver settings"
LangString OpenSettings ${LANG_RUSSIAN} "Открыть параметры заставки"
LangString EndingRun ${LANG_ENGLISH} "Ending the running screensaver"
LangString EndingRun ${LANG_RUSSIAN} "Завершение работающей заставки"
LangString CannotWritePrograms ${LANG_ENGLISH} "Quillmere cannot be installed: the programs cannot be written into the system folder $SYSDIR. Nothing has been changed."
LangString CannotWritePrograms ${LANG_RUSSIAN} "Не удалось установить Quillmere: программы нельзя записать в системную папку $SYSDIR. Ничего не изменено."
LangString CannotWriteUninstaller ${LANG_ENGLISH} "Quillmere cannot be installed: its uninstaller cannot be written into $INSTDIR. Nothing has been changed."
LangString CannotWriteUninstaller ${LANG_RUSSIAN} "Не удалось установить Quillmere: программу удаления нельзя записать в $INSTDIR. Ничего не изменено."
LangString CannotReplacePrograms ${LANG_ENGLISH} "Quillmere cannot be installed: the programs in the system folder $SYSDIR cannot be replaced."
LangString CannotReplacePrograms ${LANG_RUSSIAN} "Не удалось установить Quillmere: программы в системной папке $SYSDIR нельзя заменить."
LangString CannotWriteEntry ${LANG_ENGLISH} "Quillmere is installed, but it could not be entered in the list of installed programs."
LangString CannotWriteEntry ${LANG_RUSSIAN} "Quillmere установлен, но его не удалось внести в список установленных программ."
LangString ReplacedAtRestart ${LANG_ENGLISH} "Quillmere is in use: the new version takes its place when Windows restarts."
LangString ReplacedAtRestart ${LANG_RUSSIAN} "Quillmere сейчас используется: новая версия займёт его место при перезапуске Windows."
LangString RemovedAtRestart ${LANG_ENGLISH} "Quillmere is in use: its programs are removed when Windows restarts."
LangString RemovedAtRestart ${LANG_RUSSIAN} "Quillmere сейчас используется: его программы будут удалены при перезапуске Windows."

; The programs speak the language of the system's user interface, so the
; installer and the uninstaller do too.
!macro ChooseLanguage
  System::Call 'kernel32::GetSystemDefaultUILanguage() i .r0'
  ${If} $0 = ${LANG_RUSSIAN}
    StrCpy $LANGUAGE ${LANG_RUSSIAN}
  ${Else}
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${EndIf}
!macroend

; CurrentIsOurs RESULT: RESULT is 1 when the current screensaver (left in $0)
; is our Quillmere.scr, else 0. Paths are compared in their long forms, as the
; value may hold the short one (QUILLM~1.SCR); so this is asked while the file
; is still there.
!macro CurrentIsOurs RESULT
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "${SCREENSAVER_VALUE}"
  !insertmacro LongPath $1 $0
  !insertmacro LongPath $2 "$SYSDIR\Quillmere.scr"
  ${If} $1 == $2
    StrCpy ${RESULT} 1
  ${Else}
    StrCpy ${RESULT} 0
  ${EndIf}
!macroend

; LongPath RESULT PATH: the long form of an existing file's path, else the path
; as it is. Uses $9 for the path, handed over as a register so that no quote
; in it can upset the call.
!macro LongPath RESULT PATH
  StrCpy $9 "${PATH}"
  System::Call 'kernel32::GetLongPathNameW(w r9, w .r8, i ${NSIS_MAX_STRLEN}) i .r7'
  ${If} $7 > 0
  ${AndIf} $7 < ${NSIS_MAX_STRLEN}
    StrCpy ${RESULT} $8
  ${Else}
    StrCpy ${RESULT} $9
  ${EndIf}
!macroend

; Fail TEXT: says why the install stopped and ends it, leaving the exit code 2.
!macro Fail TEXT
  DetailPrint "${TEXT}"
  MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
  Abort
!macroend

Function .onInit
  !insertmacro ChooseLanguage
FunctionEnd

Function un.onInit
  !insertmacro ChooseLanguage
FunctionEnd

; PutInPlace NAME: the new program NAME.new takes the place of NAME in the
; system directory, now when nothing holds the old one ($R9 empty), else when
; Windows restarts.
!macro PutInPlace NAME
  ${If} $R9 == ""
    Delete "$SYSDIR\${NAME}"
  ${EndIf}
  ClearErrors
  Rename /REBOOTOK "$SYSDIR\${NAME}.new" "$SYSDIR\${NAME}"
  ${If} ${Errors}
    !insertmacro Fail "$(CannotReplacePrograms)"
  ${EndIf}
!macroend

Section "!$(ProgramsSection)" SectionPrograms
  SectionIn RO
  ; A file that cannot be written sets the error flag instead of asking to
  ; retry: each step below checks it and stops the install.
  SetOverwrite try
  !insertmacro EndRunningCopies
  ; Both programs wait for the restart when either is held, so that the old
  ; module never starts the new renderer or the other way round.
  StrCpy $R9 $0

  ; Written beside the old programs first: a system directory that cannot be
  ; written, or a full disk, leaves the installed copy, the list of installed
  ; programs and the current screensaver as they were.
  SetOutPath "$SYSDIR"
  ClearErrors
  File "/oname=Quillmere.scr.new" "${MODULE}"
  File "/oname=Quillmere.exe.new" "${RENDERER}"
  ${If} ${Errors}
    Delete "$SYSDIR\Quillmere.scr.new"
    Delete "$SYSDIR\Quillmere.exe.new"
    !insertmacro Fail "$(CannotWritePrograms)"
  ${EndIf}

  ClearErrors
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${If} ${Errors}
    Delete "$SYSDIR\Quillmere.scr.new"
    Delete "$SYSDIR\Quillmere.exe.new"
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
    !insertmacro Fail "$(CannotWriteUninstaller)"
  ${EndIf}

  ; Over an older copy the programs are replaced; the settings are the
  ; user's and stay as they are.
  !insertmacro PutInPlace Quillmere.scr
  !insertmacro PutInPlace Quillmere.exe
  ${If} ${RebootFlag}
    DetailPrint "$(ReplacedAtRestart)"
    SetErrorLevel ${EXIT_RESTART_NEEDED}
  ${EndIf}

  ClearErrors
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\Quillmere.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SectionPrograms} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ${If} ${Errors}
    !insertmacro Fail "$(CannotWriteEntry)"
  ${EndIf}
SectionEnd

Section "$(CurrentSection)" SectionCurrent
  ; Installed again over a copy that is already current: the choice to give
  ; back on uninstall is still the one remembered the first time.
  !insertmacro CurrentIsOurs $3
  ${If} $3 = 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${PREVIOUS_VALUE}" $0
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "${SCREENSAVER_VALUE}" "$SYSDIR\Quillmere.scr"
SectionEnd

Function OpenScreensaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section "Uninstall"
  !insertmacro EndRunningCopies

  ; Give back the screensaver that was current before, unless the user has
  ; chosen another one since.
  !insertmacro CurrentIsOurs $3
  ${If} $3 = 1
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "${PREVIOUS_VALUE}"
    ${If} $1 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "${SCREENSAVER_VALUE}"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "${SCREENSAVER_VALUE}" $1
    ${EndIf}
  ${EndIf}

  Delete /REBOOTOK "$SYSDIR\Quillmere.scr"
  Delete /REBOOTOK "$SYSDIR\Quillmere.exe"
  ${If} ${RebootFlag}
    DetailPrint "$(RemovedAtRestart)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(RemovedAtRestart)" /SD IDOK
    SetErrorLevel ${EXIT_RESTART_NEEDED}
  ${EndIf}

  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${PUBLISHER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
