# The suites of the Windows build run under Wine, through scripts/windows-test: ctest itself runs
# inside one isolated network where a wineserver of its own was started, and the preset's
# CMAKE_CROSSCOMPILING_EMULATOR (cmake/wine-test-runner) runs each program. Paths handed to the
# Windows programs are on Wine's drive Z:, the Linux file system.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)

set(dll_dirs "$<TARGET_FILE_DIR:Qt6::Core>")
foreach(dll IN LISTS LUMISCAN_WINDOWS_RUNTIME_DLLS)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND dll_dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
list(TRANSFORM dll_dirs PREPEND "Z:")
list(JOIN dll_dirs "\\;" wine_path)

# Wine hands QT_* variables to no Windows program; WINEQT_* reach it as QT_*.
set(LUMISCAN_WINDOWS_TEST_ENVIRONMENT
    "WINEQT_QPA_PLATFORM=offscreen"
    "WINEPATH=${wine_path}"
    "LUMISCAN_DEVSIM=Z:$<TARGET_FILE:devsim>"
    "LUMISCAN_NO_TEST_LAN=no test LAN under Wine: it is made of Linux network namespaces, and Wine's WSASendMsg drops IP_PKTINFO, so a send out of one adapter cannot be shown here (real Windows honours it)")

# The Windows counterpart of lumiscan_add_test's registration.
function(lumiscan_add_windows_test name)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${LUMISCAN_WINDOWS_TEST_ENVIRONMENT}"
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
endfunction()

# The main window's layout in the native Windows style too, which spaces a button's caption
# otherwise than the Qt style the suites get offscreen; it draws on the X display that
# scripts/windows-test gives Wine.
string(REPLACE "WINEQT_QPA_PLATFORM=offscreen" "WINEQT_QPA_PLATFORM=windows" native_environment
    "${LUMISCAN_WINDOWS_TEST_ENVIRONMENT}")
add_test(NAME tst_mainfrm_native COMMAND tst_mainfrm layoutAfterLoad)
set_tests_properties(tst_mainfrm_native PROPERTIES ENVIRONMENT "${native_environment}" SKIP_RETURN_CODE 77 TIMEOUT 300)
