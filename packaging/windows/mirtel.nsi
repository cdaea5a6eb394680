; The per-user installer: no administrator rights, the user's own program folder, a Start-menu
; entry and an uninstaller registered for this user alone.
; makensis -INPUTCHARSET UTF8 -DVERSION=0.3 -DSTAGE=<folder with mirtel.exe, LICENSE.txt and
;   COPYRIGHT.txt> -DICON=<mirtel.ico> -DWIZARD=<wizard.bmp> -DFILES=<sounds.nsh>
;   -DOUTFILE=<setup.exe> mirtel.nsi
; Switches besides /S and /D=: /AUTOSTART starts the clock at log-on; the uninstaller's
; /REMOVESETTINGS removes the clock's settings key as well (without it the key stays).
; A 64-bit installer for the 64-bit program: it runs wherever the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRTEL"
!define SETTINGS_KEY "Software\Kelo\MIRTEL"
!define PUBLISHER "The MIRTEL developers"
!define COPYRIGHT_LINE "Copyright (c) 2026-2027 The MIRTEL developers. MIT License."
; Start's search finds the entry by either word of its name, and by its description.
!define SHORTCUT "MIRTEL 時計.lnk"
!define DESCRIPTION "時計：時報・アラーム・カウントダウン・ストップウォッチ"

Name "MIRTEL"
Caption "MIRTEL ${VERSION} セットアップ"
UninstallCaption "MIRTEL ${VERSION} アンインストール"
BrandingText "MIRTEL ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\MIRTEL"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Var StartAtLogon
Var StartCheck
Var RemoveSettings
Var RemoveCheck

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirtel.exe"
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.WidenUninstallButton

!insertmacro MUI_PAGE_WELCOME
; The licence asks for no consent: the page shows it, and Next goes on.
!define MUI_PAGE_HEADER_TEXT "ライセンス"
!define MUI_PAGE_HEADER_SUBTEXT "MIRTEL は MIT ライセンスで配布されています。"
!define MUI_LICENSEPAGE_TEXT_TOP "MIRTEL のライセンスです。"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "この条件で、だれでも自由に使い、コピーし、配ることができます。同梱のランタイムのライセンスは、インストール先の COPYRIGHT.txt にあります。"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
Page custom StartupPage StartupPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
UninstPage custom un.SettingsPage un.SettingsPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; NSIS's Japanese texts write this one button in half-width katakana, and the confirmation page's
; sentence in a passive that does not fit its subject.
LangString ^UninstallBtn ${LANG_JAPANESE} "アンインストール(&U)"
LangString ^UninstallingText ${LANG_JAPANESE} "MIRTEL を以下のフォルダからアンインストールします。「アンインストール」をクリックすると始まります。"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "MIRTEL"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "MIRTEL セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${COPYRIGHT_LINE}"

; A running clock holds mirtel.exe open: it could be neither replaced nor removed.
!macro CLOCK_MUST_BE_CLOSED
  FindWindow $0 "MIRTEL.TimerProject"
  StrCmp $0 0 +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "MIRTEL が動いています。時計を終了してから、もう一度お試しください。" /SD IDOK
    Abort
!macroend

!include /CHARSET=UTF8 "${FILES}"

; Starting at log-on is off on a first install; installing again keeps the choice made before,
; and /AUTOSTART turns it on.
Function .onInit
  SetShellVarContext current
  !insertmacro CLOCK_MUST_BE_CLOSED
  StrCpy $StartAtLogon 0
  ${If} ${FileExists} "$SMSTARTUP\${SHORTCUT}"
    StrCpy $StartAtLogon 1
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ${IfNot} ${Errors}
    StrCpy $StartAtLogon 1
  ${EndIf}
FunctionEnd

Function StartupPage
  !insertmacro MUI_HEADER_TEXT "サインイン時の起動" "Windows にサインインしたときに時計を起動するかを選んでください。"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 48u "時計は一日中開いておくものです。オンにすると、Windows にサインイン（ログオン）するたびに MIRTEL が起動します。$\r$\n$\r$\nあとで止めるには、タスク マネージャーの「スタートアップ」で無効にするか、スタートアップ フォルダー（shell:startup）の「MIRTEL 時計」を削除してください。"
  Pop $0
  ${NSD_CreateCheckbox} 0 56u 100% 12u "サインインしたときに MIRTEL を起動する(&S)"
  Pop $StartCheck
  ${If} $StartAtLogon == 1
    ${NSD_Check} $StartCheck
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function StartupPageLeave
  ${NSD_GetState} $StartCheck $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $StartAtLogon 1
  ${Else}
    StrCpy $StartAtLogon 0
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}/mirtel.exe"
  File "${STAGE}/Razeror.html"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/COPYRIGHT.txt"
  SetOutPath "$INSTDIR\sounds"
  !insertmacro INSTALL_SOUNDS
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry older installers made, under the name alone.
  Delete "$SMPROGRAMS\MIRTEL.lnk"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\mirtel.exe" "" "$INSTDIR\mirtel.exe" 0 SW_SHOWNORMAL "" "${DESCRIPTION}"
  ${If} $StartAtLogon == 1
    CreateShortcut "$SMSTARTUP\${SHORTCUT}" "$INSTDIR\mirtel.exe" "" "$INSTDIR\mirtel.exe" 0 SW_SHOWNORMAL "" "${DESCRIPTION}"
  ${Else}
    Delete "$SMSTARTUP\${SHORTCUT}"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "MIRTEL 時計"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirtel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the Apps list reads it: the folder as installed, uninstaller included.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext current
  !insertmacro CLOCK_MUST_BE_CLOSED
  StrCpy $RemoveSettings 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

; The full-width "アンインストール(&U)" is wider than NSIS's buttons: the button grows to the
; left by a third of its width, and Back moves left with it.
Function un.WidenUninstallButton
  System::Call "*(i, i, i, i) p .r9"
  GetDlgItem $0 $HWNDPARENT 1
  System::Call "user32::GetWindowRect(p r0, p r9)"
  System::Call "user32::MapWindowPoints(p 0, p $HWNDPARENT, p r9, i 2)"
  System::Call "*$9(i .r1, i .r2, i .r3, i .r4)"
  IntOp $5 $3 - $1
  IntOp $6 $5 / 3
  IntOp $7 $1 - $6
  IntOp $8 $5 + $6
  IntOp $4 $4 - $2
  ; SWP_NOZORDER | SWP_NOACTIVATE, and SWP_NOSIZE for Back.
  System::Call "user32::SetWindowPos(p r0, p 0, i r7, i r2, i r8, i r4, i 0x14)"
  GetDlgItem $0 $HWNDPARENT 3
  System::Call "user32::GetWindowRect(p r0, p r9)"
  System::Call "user32::MapWindowPoints(p 0, p $HWNDPARENT, p r9, i 2)"
  System::Call "*$9(i .r1, i .r2)"
  IntOp $1 $1 - $6
  System::Call "user32::SetWindowPos(p r0, p 0, i r1, i r2, i 0, i 0, i 0x15)"
  System::Free $9
FunctionEnd

; The settings are the user's: they stay unless the user asks for them to go.
Function un.SettingsPage
  !insertmacro MUI_HEADER_TEXT "時計の設定" "時計の設定も削除するかを選んでください。"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 48u "アラーム・カウントダウン・音・窓の位置などの設定は、レジストリのキー HKEY_CURRENT_USER\${SETTINGS_KEY} にあります。$\r$\n$\r$\n残しておけば、もう一度インストールしたときに同じ設定で動きます。"
  Pop $0
  ${NSD_CreateCheckbox} 0 56u 100% 12u "設定も削除する(&R)"
  Pop $RemoveCheck
  ${If} $RemoveSettings == 1
    ${NSD_Check} $RemoveCheck
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function un.SettingsPageLeave
  ${NSD_GetState} $RemoveCheck $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $RemoveSettings 1
  ${Else}
    StrCpy $RemoveSettings 0
  ${EndIf}
FunctionEnd

; Only what this installer put there goes: sounds the user added to the folder stay, and so
; does the folder that holds them.
Section "Uninstall"
  Delete "$SMSTARTUP\${SHORTCUT}"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$SMPROGRAMS\MIRTEL.lnk"
  Delete "$INSTDIR\mirtel.exe"
  Delete "$INSTDIR\Razeror.html"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\COPYRIGHT.txt"
  !insertmacro UNINSTALL_SOUNDS
  RMDir "$INSTDIR\sounds"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $RemoveSettings == 1
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    ; Other keys brought over under the vendor's name stay with it.
    DeleteRegKey /ifempty HKCU "Software\Kelo"
  ${EndIf}
SectionEnd
