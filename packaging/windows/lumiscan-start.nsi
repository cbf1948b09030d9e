; lumiscan-start.exe, what the Start-menu entry runs: it gives the user who starts it a config.ini of
; their own, then starts lumiscan.exe in that user's folder. scripts/windows-build runs
;   makensis -DVERSION=... -DEXAMPLE=<config.ini> -DOUTFILE=<lumiscan-start.exe> lumiscan-start.nsi
; and the installer puts it beside lumiscan.exe.
;
; The installer runs elevated, as an administrator or as SYSTEM under a software-distribution
; tool, so it cannot lay files in the profiles of the people who will use the program. The file is
; laid here, at each start, rather than by Active Setup at logon: a distribution tool usually
; installs while the technician is logged on, and Active Setup would give them nothing until they
; log off and on again, while the Start-menu entry is there at once; and someone who deletes their
; config.ini gets the example back at the next start. An existing config.ini is never touched.
;
; No window of its own (a GUI program, silent) and no console: it writes the file itself and starts
; lumiscan.exe directly. It asks for no rights (asInvoker): a technician without administrator
; rights runs it without a prompt. No plugin either, so nothing is unpacked to %TEMP%, where
; company policies often forbid running code.

Unicode true
Target amd64-unicode
SilentInstall silent
RequestExecutionLevel user
ManifestDPIAware true

!include "LogicLib.nsh"

!ifndef VERSION | EXAMPLE | OUTFILE
    !error "makensis needs -DVERSION, -DEXAMPLE and -DOUTFILE (scripts/windows-build gives them)"
!endif

!define PRODUCT "Lumiscan"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "CompanyName" "The Lumiscan developers"
VIAddVersionKey /LANG=1040 "LegalCopyright" "The Lumiscan developers"

Section
    ; The user who starts it, never the machine's shared folders.
    SetShellVarContext current
    ; Also the working directory that Exec gives lumiscan.exe, which reads config.ini from it.
    SetOutPath "$LOCALAPPDATA\${PRODUCT}"
    SetOverwrite off
    File "/oname=config.ini" "${EXAMPLE}"

    ClearErrors
    Exec '"$EXEDIR\lumiscan.exe"'
    ${If} ${Errors}
        MessageBox MB_ICONSTOP "Impossibile avviare $EXEDIR\lumiscan.exe"
    ${EndIf}
SectionEnd
