; The Windows installer of Vantor-2000: per user (the default) or for all users, a Start menu entry,
; "Open with" for magic data files, and an uninstaller that removes what was installed. The
; settings file the program writes stays unless its removal is chosen.
; scripts/package-windows.sh runs makensis with VERSION, STAGE (the portable folder), OUTFILE and the
; lists of the files to install and to remove, INSTALL_FILES and REMOVE_FILES, made from that folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Vantor-2000"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor-2000"
; A file type of our own: .md2 gains an "Open with" entry, and its default stays whoever's it was.
!define PROGID "Vantor2000.md2"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Vantor-2000"
  SetOutPath "$INSTDIR"
  !include "${INSTALL_FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vantor2000.exe"

  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "KX7 2000 magic data file"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vantor2000.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.md2\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\vantor2000.exe\shell\open\command" "" '"$INSTDIR\vantor2000.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\vantor2000.exe\SupportedTypes" ".md2" ""

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.Vantor-2000" UninstallProgram
  SectionIn RO
  !include "${REMOVE_FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegValue SHCTX "Software\Classes\.md2\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.md2\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.md2"
  DeleteRegKey SHCTX "Software\Classes\Applications\vantor2000.exe"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; Off unless chosen: the settings file holds the user's descriptions and the game's place.
Section /o "un.Settings file" UninstallSettings
  Delete "$APPDATA\vantor2000\vantor2000.ini"
  RMDir "$APPDATA\vantor2000"
SectionEnd

; "/RemoveSettings" asks for the settings file's removal in a silent uninstall too.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RemoveSettings" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${UninstallSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
