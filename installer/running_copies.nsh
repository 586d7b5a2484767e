; While Quillmere runs, the system holds both programs: it neither replaces nor
; deletes a program file that a process is running. So before replacing or
; removing them, the installer and the uninstaller end a full-screen run and
; wait until its two processes have let go of the files.
;
; The run is ended the way a user ends it, with a key: a screensaver ignores a
; close request, so that only the user ends it. A preview or the settings
; dialog is the user's own window and stays open; what it holds is replaced
; or removed when Windows restarts.

!include LogicLib.nsh
!include WinMessages.nsh

!define VK_ESCAPE 0x1B
; How long a run has to end once asked, in tenths of a second: a run still
; loading its scene takes the key only once the scene is there, and its
; shutdown gives back the display mode and the sound's volume first.
!define RUN_END_TENTHS 300

; FindHeldProgram: $0 is the first of the installed programs that cannot be
; written to now (it is running), or empty when none is held.
!macro FindHeldProgram
  StrCpy $0 ""
  !insertmacro _FindHeldProgramIn "$SYSDIR\Quillmere.exe"
  !insertmacro _FindHeldProgramIn "$SYSDIR\Quillmere.scr"
!macroend

!macro _FindHeldProgramIn FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    ; Opened for writing but not written: an open that the system refuses is
    ; exactly what would refuse the replacement or the removal.
    FileOpen $1 "${FILE}" a
    ${If} ${Errors}
      StrCpy $0 "${FILE}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

; EndRunningCopies: ends a full-screen run, if one is under way, and waits
; until its programs are free; then $0 is as FindHeldProgram leaves it.
!macro EndRunningCopies
  FindWindow $0 "VSaverClass" "Quillmere Screensaver"
  ${If} $0 <> 0
    DetailPrint "$(EndingRun)"
    ; Posted, as the keyboard's keys are: a run still loading its scene
    ; takes it once the scene is there, and meanwhile the wait below goes on.
    System::Call 'user32::PostMessageW(p r0, i ${WM_KEYDOWN}, p ${VK_ESCAPE}, p 1)'
    StrCpy $2 0
    ${Do}
      !insertmacro FindHeldProgram
      ${If} $0 == ""
      ${OrIf} $2 >= ${RUN_END_TENTHS}
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $2 $2 + 1
    ${Loop}
  ${Else}
    !insertmacro FindHeldProgram
  ${EndIf}
!macroend
