# printf("%s", someString) passes the String, not its characters. A program that includes
# brivel.h hears of it even without -Wall: GCC warns (the header turns -Wformat on), clang
# rejects the call. The header's opt-out, BRIVEL_NO_FORMAT_WARNING, leaves GCC's settings
# alone, so the same call then compiles quietly.
# -DCXX=<compiler> -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch>
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/printf_string.cpp"
  "#include <brivel.h>\n#include <cstdio>\n"
  "void show(const brivel::String& s) { std::printf(\"%s\\n\", s); }\n")
function(compile out_var)
  execute_process(
    COMMAND ${CXX} -std=c++17 -fsyntax-only ${ARGN} -I${SOURCE_DIR}/include
            ${WORK_DIR}/printf_string.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_var} "${result}: ${output}" PARENT_SCOPE)
endfunction()
compile(plain)
if(NOT plain MATCHES "format|variadic")
  message(FATAL_ERROR "printf of a String compiled without a word:\n${plain}")
endif()
execute_process(COMMAND ${CXX} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "clang")
  compile(quiet -DBRIVEL_NO_FORMAT_WARNING)
  if(quiet MATCHES "format")
    message(FATAL_ERROR "BRIVEL_NO_FORMAT_WARNING still turned the warning on:\n${quiet}")
  endif()
endif()
