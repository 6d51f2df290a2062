# The shell examples of README.md and the man page tell the truth: the keys given on a pipe
# under "Scripts and pipes" make quellor print exactly the output shown at the top of the
# README, and the man page's example shows the same lines.
# -DREADME=<README.md>  -DMAN_PAGE=<docs/quellor.1>  -DQUELLOR=<quellor>  -DWORK_DIR=<dir>

include(${CMAKE_CURRENT_LIST_DIR}/fenced_block.cmake)

file(READ "${README}" readme)
fenced_block("${readme}" "`quellor` is the energy calculator" "```" shown_output)
fenced_block("${readme}" "### Scripts and pipes" "```sh" command)

# printf '<keys>' | build-release/app/quellor: the keys, with printf's \n made line ends.
if(NOT command MATCHES "^printf '([^']*)' \\| build-release/app/quellor\n$")
  message(FATAL_ERROR "the pipe example is not a printf into quellor:\n${command}")
endif()
string(REPLACE "\\n" "\n" keys "${CMAKE_MATCH_1}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/keys" "${keys}")
execute_process(COMMAND "${QUELLOR}" INPUT_FILE "${WORK_DIR}/keys"
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quellor ended with status ${status} on the README's keys")
endif()
# On a pipe the output ends as the program left it, after "Press any key..."; the README's
# block ends with the line end every fenced block has.
if(NOT "${output}\n" STREQUAL shown_output)
  message(FATAL_ERROR "quellor printed\n${output}\nbut README.md shows\n${shown_output}")
endif()

# The man page shows the same run up to the last menu line.
file(READ "${MAN_PAGE}" page)
string(REGEX MATCH "\n\\$ printf [^\n]*\n(.*Quit  3\n)\\.fi" page_example "${page}")
if(NOT page_example)
  message(FATAL_ERROR "the man page has no example of a run on a pipe")
endif()
string(FIND "${output}" "${CMAKE_MATCH_1}" found)
if(NOT found EQUAL 0)
  message(FATAL_ERROR "the man page's example differs from quellor's output:\n${CMAKE_MATCH_1}")
endif()
