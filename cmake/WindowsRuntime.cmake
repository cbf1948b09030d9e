# LUMISCAN_WINDOWS_RUNTIME_DLLS: the MinGW-w64 runtime every program of the Windows build loads
# (the C++ library, GCC's support library, winpthreads), found where the cross compiler keeps them.
set(LUMISCAN_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND LUMISCAN_WINDOWS_RUNTIME_DLLS ${path})
endforeach()
