# quellor with the C++ runtime linked in (BRIVEL_STATIC_CXX_RUNTIME): -static-libstdc++ and
# -static-libgcc. A C++ program's start is mostly the dynamic loader binding the shared
# libstdc++ (some 1,800 relocations, most of them symbol lookups), which every C++ program
# pays before main; linked in, only the parts quellor uses are there, already bound. The C
# library stays shared.
#
# The SDL module (libbrivel_sdl.so) keeps the shared runtime: it is loaded on the first tone
# or graphics call and meets the program only through a plain C table, so nothing of one
# runtime (an allocation, an exception, a stream) reaches the other.
#
# Used in GCC's optimized builds (BRIVEL_OPTIMIZED_GCC_BUILD: never with the sanitizers or
# the fuzzers, whose runtimes expect the shared one) unless the option is OFF. A rebuilt
# libstdc++ reaches quellor when quellor is built again.
option(BRIVEL_STATIC_CXX_RUNTIME "Link quellor with the C++ runtime linked in, in GCC's optimized builds" ON)
set(BRIVEL_STATIC_CXX_RUNTIME_IN_USE ${BRIVEL_OPTIMIZED_GCC_BUILD})
if(NOT BRIVEL_STATIC_CXX_RUNTIME)
  set(BRIVEL_STATIC_CXX_RUNTIME_IN_USE OFF)
endif()

# brivel_static_cxx_runtime(target): the executable links the C++ runtime in.
function(brivel_static_cxx_runtime target)
  if(BRIVEL_STATIC_CXX_RUNTIME_IN_USE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
