; The Tessaly installer for one user: no administrator rights, installs below the user's own
; program folder, starts with Windows through the user's Run key and registers itself in Apps.
; Built by tools/package.sh, which passes VERSION, STAGE (the program folder as it ships), ICON,
; UNINSTALL_LIST (the generated removal commands) and OUTFILE.

; Tessaly runs on 64-bit Windows only, and so does its installer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tessaly"
!define PUBLISHER "Tessaly"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tessaly.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "Your groups and settings are kept unless you tick the box below. Files that ${PRODUCT} took off your desktop go back to the desktop either way."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Asks the running Tessaly of the installed work folder (this version or an older one) to exit with
; everything saved; a portable copy keeps its own folder and runs on. The exe of this package does the
; asking, so an older installed program need not know how.
!macro CloseRunningTessaly EXE
  DetailPrint "Closing a running ${PRODUCT}..."
  ExecWait '"${EXE}" /exit' $0
  ${If} $0 == 2
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} is running but does not answer. Please end it from its tray icon, then click OK." /SD IDOK
    ExecWait '"${EXE}" /exit' $0
  ${EndIf}
!macroend

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetShellVarContext current
  InitPluginsDir
  File "/oname=$PLUGINSDIR\Tessaly.exe" "${STAGE}\Tessaly.exe"
  !insertmacro CloseRunningTessaly "$PLUGINSDIR\Tessaly.exe"

  ; A folder that is already there may let other users put files in it, which would then run at every
  ; logon with this user's rights: only an earlier install of Tessaly (its uninstaller inside) or a new
  ; folder is taken, and a new one is made for this user alone.
  ${If} ${FileExists} "$INSTDIR\*.*"
    ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
      MessageBox MB_OK|MB_ICONSTOP "$INSTDIR already exists and is not an installation of ${PRODUCT}. Please choose a new folder." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Else}
    CreateDirectory "$INSTDIR"
    ; Protected from the parent's rights; full control for this user only, inherited inside.
    nsExec::Exec '"$SYSDIR\icacls.exe" "$INSTDIR" /inheritance:r /grant:r "$%USERNAME%:(OI)(CI)F"'
    Pop $0
  ${EndIf}
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Tessaly.exe" "" "$INSTDIR\Tessaly.exe" 0 \
    SW_SHOWNORMAL "" "Desktop organiser: groups of shortcuts on the desktop"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tessaly.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; On by default, and so on in a silent install. Tessaly itself ends such a start when the user has
; switched "Run Tessaly At Startup" off.
Section "Start ${PRODUCT} with Windows" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Tessaly.exe" auto'
SectionEnd

Function .onInstSuccess
  ; An upgrade where the box was cleared must not leave the old entry behind.
  ${IfNot} ${SectionIsSelected} ${SecAutostart}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------------

; Sets $R0 to 1 when the installed program's files folder holds anything, else 0.
Function un.FilesAreKept
  StrCpy $R0 0
  ClearErrors
  FindFirst $R1 $R2 "$LOCALAPPDATA\${PRODUCT}\groups\files\*.*"
  ${DoUntil} ${Errors}
    ${If} $R2 != "."
    ${AndIf} $R2 != ".."
    ${AndIf} $R2 != ""
      StrCpy $R0 1
      ${Break}
    ${EndIf}
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
FunctionEnd

Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  ${If} ${FileExists} "$INSTDIR\Tessaly.exe"
    !insertmacro CloseRunningTessaly "$INSTDIR\Tessaly.exe"
    DetailPrint "Returning the files ${PRODUCT} keeps to the desktop..."
    ClearErrors
    ExecWait '"$INSTDIR\Tessaly.exe" /return-files' $0
    ${If} ${Errors}
      StrCpy $0 "not started"
    ${EndIf}
    ${If} $0 != 0
      MessageBox MB_OK|MB_ICONEXCLAMATION "Some files could not be moved back to the desktop. They stay in $LOCALAPPDATA\${PRODUCT}\groups\files and are not removed." /SD IDOK
    ${EndIf}
  ${Else}
    ; Without the program nothing can move the files back and repoint their items: say where they are.
    Call un.FilesAreKept
    ${If} $R0 == 1
      DetailPrint "$INSTDIR\Tessaly.exe is missing: the files ${PRODUCT} keeps were not returned."
      MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT}.exe is missing from $INSTDIR, so the files ${PRODUCT} took off your desktop could not be moved back. They stay in $LOCALAPPDATA\${PRODUCT}\groups\files and are not removed." /SD IDOK
    ${EndIf}
  ${EndIf}

  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Off by default, so never in a silent uninstall.
Section /o "un.Remove my groups and settings" UnSecUserData
  ; Files the return could not move are the user's own: then nothing of the work folder is removed.
  RMDir "$LOCALAPPDATA\${PRODUCT}\groups\files"
  ${If} ${FileExists} "$LOCALAPPDATA\${PRODUCT}\groups\files\*.*"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Your groups and settings were kept, because files are still in $LOCALAPPDATA\${PRODUCT}\groups\files." /SD IDOK
  ${Else}
    RMDir /r "$LOCALAPPDATA\${PRODUCT}"
  ${EndIf}
SectionEnd
