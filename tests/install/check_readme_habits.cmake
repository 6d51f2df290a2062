# The snippets of README.md's "Ordinary C++ habits" compile, warnings as errors: each
# ```cpp block of that subsection goes, in order, into the body of one main function.
# -DREADME=<README.md> -DCXX=<compiler> -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch>
file(READ "${README}" readme)
string(FIND "${readme}" "### Ordinary C++ habits" section)
if(section LESS 0)
  message(FATAL_ERROR "README.md has no subsection \"Ordinary C++ habits\"")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "\n## " next)
string(SUBSTRING "${readme}" 0 ${next} readme)
set(body "")
set(blocks 0)
string(FIND "${readme}" "```cpp\n" start)
while(start GREATER -1)
  math(EXPR start "${start} + 7")
  string(SUBSTRING "${readme}" ${start} -1 readme)
  string(FIND "${readme}" "```" end)
  string(SUBSTRING "${readme}" 0 ${end} block)
  string(APPEND body "{\n${block}}\n")
  math(EXPR end "${end} + 3")
  string(SUBSTRING "${readme}" ${end} -1 readme)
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
