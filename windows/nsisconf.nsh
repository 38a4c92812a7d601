; windows/nsisconf.nsh: read by makensis before CPack's script (windows/makensis.sh): the installer
; and its uninstaller are 64-bit Unicode programs.
Target amd64-unicode
