; The Windows installer, lumiscan-<version>-win64-setup.exe. scripts/windows-build runs
;   makensis -DVERSION=... -DDEPLOY=<deploy folder> -DEXAMPLE=<config.ini> -DSTARTER=<lumiscan-start.exe>
;            -DFILES=<file list> -DOUTFILE=<installer> lumiscan.nsi
; DEPLOY holds the programs, the Qt libraries, plugins and texts, the runtime and the licences (its
; config.ini, for the portable zip, stays out: each user gets their own, from EXAMPLE); STARTER,
; built from lumiscan-start.nsi, is what the Start-menu entry runs; FILES, made from the deploy
; folder, names each file and folder for the uninstaller, so that it removes what was installed
; and nothing else. Silent: setup.exe /S, uninstall.exe /S.
;
; Installed for every user of the machine: the programs, the Start-menu entry, the firewall rules
; and the "Apps & features" entry. Nothing goes into the profile of the account that installs (an
; administrator's, or SYSTEM's under a software-distribution tool): each user's config.ini is laid
; by lumiscan-start.exe the first time they start the program (why not Active Setup: see there).

Unicode true
; A 32-bit installer does nothing under a 64-bit-only Windows (or Wine) and still ends with 0.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!ifndef VERSION | DEPLOY | FILES | OUTFILE | EXAMPLE | STARTER
    !error "makensis needs -DVERSION, -DDEPLOY, -DFILES, -DEXAMPLE, -DSTARTER and -DOUTFILE (scripts/windows-build gives them)"
!endif

!define PRODUCT "Lumiscan"
!define PUBLISHER "The Lumiscan developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumiscan"
; The devices answer on this UDP port; Windows Firewall drops their answers unless a rule lets them in.
!define TOOL_PORT 65530
!define RULE_GUI "Lumiscan (UDP ${TOOL_PORT})"
!define RULE_CLI "Lumiscan CLI (UDP ${TOOL_PORT})"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ${PRODUCT}"
VIAddVersionKey /LANG=1040 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DEPLOY}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} richiede Windows a 64 bit." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

; Adds (add) or removes (delete) the inbound rules of both programs. Every profile: a plant's
; network without a gateway is usually classed Public, and there the answers would be dropped too.
!macro FirewallRules un action
Function ${un}FirewallRules_${action}
    !if "${action}" == "add"
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${RULE_GUI}"'
        Pop $0
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${RULE_CLI}"'
        Pop $0
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${RULE_GUI}" dir=in action=allow program="$INSTDIR\lumiscan.exe" protocol=UDP localport=${TOOL_PORT} profile=any'
        Pop $0
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${RULE_CLI}" dir=in action=allow program="$INSTDIR\lumiscan-cli.exe" protocol=UDP localport=${TOOL_PORT} profile=any'
        Pop $0
    !else
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${RULE_GUI}"'
        Pop $0
        nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${RULE_CLI}"'
        Pop $0
    !endif
FunctionEnd
!macroend
!insertmacro FirewallRules "" add
!insertmacro FirewallRules "un." delete

; $0: 1 when the files $1 and $2 hold the same bytes, else 0.
Function un.SameFile
    StrCpy $0 0
    ClearErrors
    FileOpen $3 $1 r
    IfErrors done
    FileOpen $4 $2 r
    IfErrors closeFirst
    loop:
        ClearErrors
        FileReadByte $3 $5
        ${If} ${Errors}
            ClearErrors
            FileReadByte $4 $6
            ${If} ${Errors}
                StrCpy $0 1
            ${EndIf}
            Goto closeBoth
        ${EndIf}
        FileReadByte $4 $6
        IfErrors closeBoth
        StrCmp $5 $6 loop closeBoth
    closeBoth:
        FileClose $4
    closeFirst:
        FileClose $3
    done:
FunctionEnd

Section "Lumiscan" SecMain
    SectionIn RO
    SetShellVarContext all

    SetOutPath "$INSTDIR"
    File /r /x config.ini "${DEPLOY}\*.*"
    File "/oname=lumiscan-start.exe" "${STARTER}"
    ; The example as shipped: for the users to copy by hand, and for the uninstaller to tell an
    ; edited config.ini from an untouched one.
    File "/oname=config.ini.example" "${EXAMPLE}"

    ; Earlier versions put the entry in the installing user's own Start menu: one entry is enough.
    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    SetShellVarContext all

    ; The programs read config.ini from their working directory, which lumiscan-start.exe sets to the
    ; user's own %LOCALAPPDATA%\Lumiscan. The entry's own "Start in" is the program folder, which
    ; every user has: the user's folder does not exist before their first start.
    SetOutPath "$INSTDIR"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\lumiscan-start.exe" "" "$INSTDIR\lumiscan.exe" 0 \
        SW_SHOWNORMAL "" "Trova i dispositivi in rete e ne cambia le impostazioni"

    Call FirewallRules_add

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lumiscan.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SecMain} $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Call un.FirewallRules_delete

    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    ; The config.ini of the user who uninstalls goes only if it is still the example; an edited one
    ; is kept. Other users' profiles are theirs: their files stay, edited or not.
    SetShellVarContext current
    StrCpy $1 "$LOCALAPPDATA\${PRODUCT}\config.ini"
    StrCpy $2 "$INSTDIR\config.ini.example"
    Call un.SameFile
    ${If} $0 == 1
        Delete "$LOCALAPPDATA\${PRODUCT}\config.ini"
    ${EndIf}
    RMDir "$LOCALAPPDATA\${PRODUCT}"
    SetShellVarContext all

    !include "${FILES}"
    Delete "$INSTDIR\lumiscan-start.exe"
    Delete "$INSTDIR\config.ini.example"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
