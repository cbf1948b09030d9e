# Cuts a face down to the characters the programs can show, and renames it, at build time:
#   cmake -D PYFTSUBSET=... -D TTX=... -D INPUT=font.ttf -D OUTPUT=subset.ttf
#         -D CHARACTERS=characters.txt -D "TEXTS=a.ts;b.ts" -D WORK=dir -P SubsetFont.cmake
# Every glyph of those characters is kept as it was, with its metrics, kerning and hinting: the
# captions measure and draw exactly as with the whole face. The licence's Reserved Font Name
# ("Liberation") may not name a modified face: the subset is "Lumiscan Sans".
foreach(variable IN ITEMS PYFTSUBSET TTX INPUT OUTPUT CHARACTERS WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "SubsetFont.cmake: ${variable} is not set")
    endif()
endforeach()

get_filename_component(name "${OUTPUT}" NAME_WE)
set(subset "${WORK}/${name}.subset.ttf")
set(names "${WORK}/${name}.name.ttx")
file(MAKE_DIRECTORY "${WORK}")

set(text_files)
foreach(text IN LISTS TEXTS)
    list(APPEND text_files "--text-file=${text}")
endforeach()
# Every name record kept, the licence's (13, 14) among them; the old kerning table too, which
# some of Qt's measures read beside the layout tables' kerning.
execute_process(COMMAND "${PYFTSUBSET}" "${INPUT}" "--unicodes-file=${CHARACTERS}" ${text_files}
        "--name-IDs=*" --legacy-kern "--output-file=${subset}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pyftsubset failed (${result}):\n${output}")
endif()

execute_process(COMMAND "${TTX}" -q -t name -o "${names}" "${subset}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ttx could not read the names of ${subset} (${result}):\n${output}")
endif()
file(READ "${names}" table)
string(REPLACE "Liberation Sans" "Lumiscan Sans" table "${table}")
string(REPLACE "LiberationSans" "LumiscanSans" table "${table}")
file(WRITE "${names}" "${table}")
# The original's date stays in the face, so that the same sources give the same bytes.
execute_process(COMMAND "${TTX}" -q --no-recalc-timestamp -m "${subset}" -o "${OUTPUT}" "${names}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ttx could not rename ${subset} (${result}):\n${output}")
endif()
