# Link-time optimization of quellor and libbrivel.so (BRIVEL_LTO): the optimizer sees the
# whole program at once, across the library's parts (the output path from the console
# stream down to the device's buffer is several small calls in different folders).
#
# The library's objects are compiled "fat" (-ffat-lto-objects): they carry the optimizer's
# intermediate form and ordinary machine code both. quellor and the shared library are
# linked with LTO from the intermediate form; the tests, benchmarks and examples, and any
# program linking libbrivel.a without LTO, link the machine code as usual. The installed
# archives have the intermediate form removed (cmake/BrivelInstall.cmake), so that they
# do not depend on this compiler's version of it.
#
# Used in GCC's optimized builds (BRIVEL_OPTIMIZED_GCC_BUILD: Release, RelWithDebInfo,
# MinSizeRel, never with the sanitizers or the fuzzers) where the toolchain supports it,
# unless BRIVEL_LTO is OFF.

include(CheckIPOSupported)

# The option asks; whether LTO is used is decided at every configure.
option(BRIVEL_LTO "Link quellor and libbrivel.so with link-time optimization in GCC's optimized builds" ON)
set(BRIVEL_LTO_IN_USE OFF)
if(BRIVEL_LTO AND BRIVEL_OPTIMIZED_GCC_BUILD)
  check_ipo_supported(RESULT BRIVEL_LTO_IN_USE LANGUAGES CXX)
endif()

# brivel_fat_lto_objects(target scope): the target's objects (or, for an interface target,
# the objects of whatever links it) carry both forms.
function(brivel_fat_lto_objects target scope)
  if(BRIVEL_LTO_IN_USE)
    target_compile_options(${target} ${scope} -flto=auto -ffat-lto-objects)
  endif()
endfunction()

# brivel_link_time_optimized(target): the executable or shared library is linked with LTO.
function(brivel_link_time_optimized target)
  if(BRIVEL_LTO_IN_USE)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()
