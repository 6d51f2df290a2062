# Warnings are errors everywhere in this project.
function(brivel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
