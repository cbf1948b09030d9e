# Configures SOURCE_DIR into an emptied WORK with -DBUILD_TESTING=OFF and checks that no test is
# part of that build.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK}" -G "${GENERATOR}" -DBUILD_TESTING=OFF
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring with BUILD_TESTING=OFF failed (${result}):\n${output}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target help
    RESULT_VARIABLE result OUTPUT_VARIABLE targets ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the targets failed (${result}):\n${targets}${error}")
endif()
if(targets MATCHES "(tst_[A-Za-z0-9_]*)")
    message(FATAL_ERROR "BUILD_TESTING=OFF still builds ${CMAKE_MATCH_1}:\n${targets}")
endif()
file(GLOB_RECURSE test_files "${WORK}/CTestTestfile.cmake")
if(test_files)
    message(FATAL_ERROR "BUILD_TESTING=OFF still registers tests: ${test_files}")
endif()
file(STRINGS "${WORK}/CMakeCache.txt" qt_test LIMIT_COUNT 1 REGEX "^Qt6Test_DIR:PATH=.+")
if(qt_test AND NOT qt_test MATCHES "NOTFOUND")
    message(FATAL_ERROR "BUILD_TESTING=OFF still looks for Qt Test: ${qt_test}")
endif()
file(REMOVE_RECURSE "${WORK}")
