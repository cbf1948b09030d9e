# Writes OUTPUT as INPUT compressed the way Debian wants documentation: gzip -9 without the name
# and time stamp, so the same source gives the same bytes. With SCDOC set, INPUT is a manual page
# source that scdoc turns into roff first.
if(SCDOC)
    if(DEFINED SOURCE_DATE_EPOCH AND NOT SOURCE_DATE_EPOCH STREQUAL "")
        # The date printed in the page's footer.
        set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
    endif()
    string(REGEX REPLACE "\\.gz$" "" roff "${OUTPUT}")
    execute_process(COMMAND "${SCDOC}" INPUT_FILE "${INPUT}" OUTPUT_FILE "${roff}"
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "scdoc failed on ${INPUT}:\n${error}")
    endif()
    set(INPUT "${roff}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -c INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "gzip failed on ${INPUT}:\n${error}")
endif()
