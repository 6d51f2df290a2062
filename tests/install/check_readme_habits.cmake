# The snippets of README.md's "Ordinary C++ habits" compile, warnings as errors: each
# ```cpp block of that subsection goes, in order, into the body of one main function.
# -DREADME=<README.md> -DCXX=<compiler> -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch>
include(${CMAKE_CURRENT_LIST_DIR}/fenced_block.cmake)
file(READ "${README}" readme)
text_from("${readme}" "### Ordinary C++ habits" readme)
string(FIND "${readme}" "\n## " next)
string(SUBSTRING "${readme}" 0 ${next} readme)
set(body "")
set(blocks 0)
string(FIND "${readme}" "```cpp\n" start)
while(start GREATER -1)
  fenced_block("${readme}" "```cpp\n" "```cpp" block readme)
  string(APPEND body "{\n${block}}\n")
  math(EXPR blocks "${blocks} + 1")
  string(FIND "${readme}" "```cpp\n" start)
endwhile()
if(blocks LESS 3)
  message(FATAL_ERROR "\"Ordinary C++ habits\" shows ${blocks} examples, not one of each habit")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/habits.cpp"
  "#include <brivel.h>\n#include <cstdio>\n#include <iostream>\n#include <map>\n#include <string>\n"
  "namespace {\nvoid showHelp() {}\n}  // namespace\n"
  "int main() {\n  brivel::startProgram();\n  int row = 1;\n${body}  (void)row;\n  brivel::finishProgram();\n}\n")
execute_process(
  COMMAND ${CXX} -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I${SOURCE_DIR}/include
          ${WORK_DIR}/habits.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "README's habits do not compile:\n${output}")
endif()
