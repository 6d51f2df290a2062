# text_from(text marker result): text from the first marker on, into result; a marker that
# is not there fails the script that includes this.
function(text_from text marker result)
  string(FIND "${text}" "${marker}" at)
  if(at LESS 0)
    message(FATAL_ERROR "README.md has no \"${marker}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# fenced_block(text marker fence result [rest]): the text of the first fenced block at or
# after marker in text whose opening fence line is fence (``` alone, or ```cpp, ```sh, ...),
# into result; rest, when named, gets the text after the block's closing fence. A marker or
# block that is not there fails the script that includes this.
function(fenced_block text marker fence result)
  text_from("${text}" "${marker}" text)
  string(FIND "${text}" "${fence}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "README.md shows no ${fence} block after \"${marker}\"")
  endif()
  string(LENGTH "${fence}\n" fence_length)
  math(EXPR start "${start} + ${fence_length}")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "```" end)
  string(SUBSTRING "${text}" 0 ${end} block)
  set(${result} "${block}" PARENT_SCOPE)
  if(ARGC GREATER 4)
    math(EXPR end "${end} + 3")
    string(SUBSTRING "${text}" ${end} -1 text)
    set(${ARGV4} "${text}" PARENT_SCOPE)
  endif()
endfunction()
