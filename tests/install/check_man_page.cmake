# Formats the man page with every groff warning on; any warning fails.
# -DGROFF=<groff>  -DPAGE=<the page>
execute_process(COMMAND "${GROFF}" -man -ww -z -Tutf8 "${PAGE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (${rc}):\n${err}")
endif()
