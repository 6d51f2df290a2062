# Runs the floor check on a copy of the library's sources with one change planted in it,
# for each case of the table below, and checks that it passes or fails as the case says,
# with the fault named.
# -DSOURCE_DIR=<source root>  -DCHECK=<cmake/check_layers.cmake>  -DWORK_DIR=<scratch folder>

cmake_minimum_required(VERSION 3.18)
include("${SOURCE_DIR}/cmake/BrivelLayers.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(folder ${BRIVEL_LAYER_FOLDERS} include)
  file(COPY "${SOURCE_DIR}/${folder}" DESTINATION "${WORK_DIR}")
endforeach()

# Each case: the file planted, its content, and the fault expected ("" when it must pass).
set(cases
  "numeric/planted.cpp|#include <brivel/text/string.h>|numeric/planted.cpp -> <brivel/text/string.h> runs up from numeric to text"
  "frame/platform/sound.cpp|#include <brivel/devices/mouse.h>|frame/platform/sound.cpp -> <brivel/devices/mouse.h> runs up from platform to devices"
  "sysinfo/planted.cpp|#include <brivel/frame/program_end.h>|sysinfo/planted.cpp -> <brivel/frame/program_end.h> runs up"
  "text/planted.h|  #  include \"frame/platform/sound.h\"|text/planted.h -> frame/platform/sound.h runs up"
  "include/brivel/numeric/planted.h|#include <brivel/input/line_editor.h>|include/brivel/numeric/planted.h -> <brivel/input/line_editor.h> runs up from numeric to input"
  "frame/tools/planted.cpp|// a folder of frame/ that no floor claims|frame/tools/planted.cpp lies on no floor"
  "devices/mouse.cpp|// the program's end no longer called|exception \"devices/mouse.cpp -> <brivel/frame/program_end.h>\" is not used"
  "input/planted.cpp|#include <brivel/devices/key_wait.h>|"
  "frame/console_helpers.cpp|#include <brivel/graphics/bgi.h>|")

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 planted)
  list(GET fields 1 content)
  list(LENGTH fields field_count)
  set(expected "")
  if(field_count GREATER 2)
    list(GET fields 2 expected)
  endif()
  set(original "${WORK_DIR}/${planted}.original")
  if(EXISTS "${WORK_DIR}/${planted}")
    file(RENAME "${WORK_DIR}/${planted}" "${original}")
  endif()
  file(WRITE "${WORK_DIR}/${planted}" "${content}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${WORK_DIR}" -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE "${WORK_DIR}/${planted}")
  if(EXISTS "${original}")
    file(RENAME "${original}" "${WORK_DIR}/${planted}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if(expected STREQUAL "" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${planted} with \"${content}\" should pass the check:\n${out}${err}")
  elseif(NOT expected STREQUAL "")
    string(FIND "${said}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${planted} with \"${content}\" should fail with \"${expected}\":\n"
                          "${out}${err}")
    endif()
  endif()
endforeach()
