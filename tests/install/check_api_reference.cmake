# Runs Doxygen over the public headers with the project's configuration and fails on any
# warning: an undocumented public operation, type or constant, or a broken doc comment.
# -DDOXYGEN=<doxygen>  -DDOXYFILE=<the build's Doxyfile>  -DWORK_DIR=<scratch folder>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${DOXYFILE}" config)
string(APPEND config "\nOUTPUT_DIRECTORY = \"${WORK_DIR}\"\nWARN_LOGFILE = \"${WORK_DIR}/warnings.log\"\n")
file(WRITE "${WORK_DIR}/Doxyfile" "${config}")
execute_process(COMMAND "${DOXYGEN}" "${WORK_DIR}/Doxyfile"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${rc}):\n${out}\n${err}")
endif()
file(READ "${WORK_DIR}/warnings.log" warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "The API reference has gaps:\n${warnings}")
endif()
