; The per-user installer: no administrator rights, the user's own program folder, a Start-menu
; entry and an uninstaller registered for this user alone. The clock's settings key is the
; user's and stays when the program goes.
; makensis -INPUTCHARSET UTF8 -DVERSION=0.3 -DSTAGE=<folder with mirtel.exe> -DICON=<mirtel.ico>
;   -DFILES=<sounds.nsh> -DOUTFILE=<setup.exe> mirtel.nsi
; A 64-bit installer for the 64-bit program: it runs wherever the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRTEL"

Name "MIRTEL"
Caption "MIRTEL ${VERSION} セットアップ"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\MIRTEL"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirtel.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "MIRTEL"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "MIRTEL セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"

; A running clock holds mirtel.exe open: it could be neither replaced nor removed.
!macro CLOCK_MUST_BE_CLOSED
  FindWindow $0 "MIRTEL.TimerProject"
  StrCmp $0 0 +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "MIRTEL が動いています。時計を終了してから、もう一度お試しください。" /SD IDOK
    Abort
!macroend

!include /CHARSET=UTF8 "${FILES}"

Function .onInit
  SetShellVarContext current
  !insertmacro CLOCK_MUST_BE_CLOSED
FunctionEnd

Function un.onInit
  SetShellVarContext current
  !insertmacro CLOCK_MUST_BE_CLOSED
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}/mirtel.exe"
  File "${STAGE}/Razeror.html"
  SetOutPath "$INSTDIR\sounds"
  !insertmacro INSTALL_SOUNDS
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\MIRTEL.lnk" "$INSTDIR\mirtel.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "MIRTEL"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirtel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what this installer put there goes: sounds the user added to the folder stay, and so
; does the folder that holds them.
Section "Uninstall"
  Delete "$SMPROGRAMS\MIRTEL.lnk"
  Delete "$INSTDIR\mirtel.exe"
  Delete "$INSTDIR\Razeror.html"
  !insertmacro UNINSTALL_SOUNDS
  RMDir "$INSTDIR\sounds"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
