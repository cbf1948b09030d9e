# LUMISCAN_WINDOWS_QT_QM_FILES: Qt's own texts (the file dialog, an input field's context menu, the
# message boxes' buttons), qtbase_<language>.qm for every language the programs speak, to lay in the
# translations folder beside the Windows programs, where src/config/Translations.cpp looks for them.
# Qt's translations are a source package of their own, not built with the Windows Qt: these are the
# host's (Debian's qt6-translations-l10n, made for the same Qt version), and a .qm file is the same
# on every platform.
set(qt_qm_dir "${QT_HOST_PATH}/${QT6_HOST_INFO_TRANSLATIONSDIR}")
if(NOT QT_HOST_PATH OR NOT QT6_HOST_INFO_TRANSLATIONSDIR)
    message(FATAL_ERROR "No host Qt to take Qt's translations from: configure with the preset windows")
endif()
set(LUMISCAN_WINDOWS_QT_QM_FILES)
# One language per file of translations/: lumiscan_it.ts, lumiscan_en.ts.
foreach(ts IN LISTS LUMISCAN_TS_FILES)
    string(REGEX REPLACE "^.*_([a-z]+)\\.ts$" "\\1" language "${ts}")
    set(qm "${qt_qm_dir}/qtbase_${language}.qm")
    if(NOT EXISTS "${qm}")
        message(FATAL_ERROR "${qm} is missing: scripts/install-deps installs qt6-translations-l10n")
    endif()
    list(APPEND LUMISCAN_WINDOWS_QT_QM_FILES "${qm}")
endforeach()
if(NOT LUMISCAN_WINDOWS_QT_QM_FILES)
    message(FATAL_ERROR "No language to take Qt's translations for: LUMISCAN_TS_FILES is empty")
endif()
