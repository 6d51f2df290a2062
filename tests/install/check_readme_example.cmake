# The program shown under "Writing your own program" in README.md is the outside program
# the install test builds and runs, so the README's example is known to compile and work.
# -DREADME=<README.md>  -DPROGRAM=<tests/install/outside_program/greeting.cpp>
include(${CMAKE_CURRENT_LIST_DIR}/fenced_block.cmake)
file(READ "${README}" readme)
fenced_block("${readme}" "## Writing your own program" "```cpp" example)
file(READ "${PROGRAM}" program)
if(NOT example STREQUAL program)
  message(FATAL_ERROR "README.md's example differs from ${PROGRAM}:\n${example}")
endif()
