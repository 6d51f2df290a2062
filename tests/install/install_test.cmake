# Installs the build into a fresh prefix, then builds the outside programs against what was
# installed, through find_package(brivel) and through pkg-config, each with the shared and
# with the static library: string_alone, which includes <brivel/text/string.h> and not
# brivel.h, prints its String; greeting runs with a script on a pipe (the stream device); tone
# plays into SDL's disk audio driver, which must record the tone, through the SDL module of
# the installation (not the build tree's), or through the one BRIVEL_SDL_MODULE names when
# that is set. Also runs the installed quellor on a pipe, once with its marker's tones into the
# disk audio driver.
#
# -DBUILD_DIR=<build tree to install>  -DWORK_DIR=<scratch folder, emptied first>
# -DPROGRAM_DIR=<outside program's sources>  -DCXX=<C++ compiler>  -DGENERATOR=<generator>
# -DLIBDIR=<CMAKE_INSTALL_LIBDIR>  -DINCLUDEDIR=... -DBINDIR=... -DMANDIR=...
# -DEXTRA_FLAGS=<compile and link flags the build used, e.g. sanitizers>  -DPKG_CONFIG=<tool>
# -DWITH_QUELLOR=ON|OFF  -DREADME=<README.md, whose "Testing a program" example is built>
# -DREADELF=<readelf, optional>  -DSTATIC_CXX_RUNTIME=ON|OFF (quellor links its C++ runtime in)

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
separate_arguments(extra_flags UNIX_COMMAND "${EXTRA_FLAGS}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

# Runs program with the bytes of `script` on a pipe as its standard input and checks that
# it ends with status 0 and that each regex of the list appears in its output, in order.
function(run_on_pipe program script)
  file(WRITE "${WORK_DIR}/script.txt" "${script}")
  execute_process(COMMAND cat "${WORK_DIR}/script.txt" COMMAND "${program}"
                  RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err)
  list(GET codes 1 code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${program} ended with ${code}:\n${out}\n${err}")
  endif()
  set(rest "${out}")
  foreach(expected ${ARGN})
    string(REGEX MATCH "${expected}.*" found "${rest}")
    if(found STREQUAL "")
      message(FATAL_ERROR "${program}: \"${expected}\" missing from what is left of\n"
                          "${out}\n(after the earlier expected parts)\n${err}")
    endif()
    string(REGEX REPLACE "^${expected}" "" rest "${found}")
  endforeach()
endfunction()

# ---- Install ----
run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
set(expected_files
  "${INCLUDEDIR}/brivel.h"
  "${INCLUDEDIR}/brivel/text/string.h"
  "${LIBDIR}/libbrivel.a"
  "${LIBDIR}/libbrivel.so"
  "${LIBDIR}/libbrivel.so.1"
  "${LIBDIR}/brivel/libbrivel_sdl.so"
  "${LIBDIR}/cmake/brivel/brivelConfig.cmake"
  "${LIBDIR}/cmake/brivel/brivelConfigVersion.cmake"
  "${LIBDIR}/cmake/brivel/brivelTargets.cmake"
  "${LIBDIR}/pkgconfig/brivel.pc"
  "${LIBDIR}/pkgconfig/brivel-static.pc"
  "${LIBDIR}/libbrivel_testing.a"
  "${INCLUDEDIR}/brivel/testing.h"
  "${LIBDIR}/pkgconfig/brivel-testing.pc"
  "${MANDIR}/man1/quellor.1")
if(WITH_QUELLOR)
  list(APPEND expected_files "${BINDIR}/quellor")
endif()
foreach(file ${expected_files})
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(READELF)
  execute_process(COMMAND "${READELF}" -d "${prefix}/${LIBDIR}/libbrivel.so" OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "Library soname: \\[libbrivel\\.so\\.1\\]")
    message(FATAL_ERROR "libbrivel.so does not name itself libbrivel.so.1:\n${dynamic}")
  endif()
  # Archives built with link-time optimization are installed with machine code only.
  foreach(archive libbrivel.a libbrivel_testing.a)
    execute_process(COMMAND "${READELF}" -S -W "${prefix}/${LIBDIR}/${archive}" OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.gnu\\.(debug)?lto_")
      message(FATAL_ERROR "${archive} was installed with link-time optimization sections")
    endif()
  endforeach()
endif()
file(GLOB_RECURSE detail_headers "${prefix}/${INCLUDEDIR}/*_detail.h")
if(detail_headers)
  message(FATAL_ERROR "headers for tests only were installed: ${detail_headers}")
endif()

set(greeting_script "Ada\nx7\n7\n\n")
set(greeting_output
  "Your name\\?  Ada\n"
  "A number\\?  x7\n"
  "\\[Invalid character\\]"
  "A number\\?  7\n"
  "Hello, Ada!\n"
  "1 x 7 = 7\n2 x 7 = 14\n3 x 7 = 21\n"
  "Press any key\\.\\.\\.")

# Runs program with input on its standard input, SDL's disk audio driver recording into a
# file of its own and no module named by the environment; sets rc, out, err and, from the
# tone program's measure, measured.
function(record_sound program input)
  get_filename_component(name "${program}" NAME)
  set(recording "${WORK_DIR}/${name}.raw")
  file(REMOVE "${recording}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=BRIVEL_SDL_MODULE SDL_AUDIODRIVER=disk
            "SDL_DISKAUDIOFILE=${recording}" "${program}"
    INPUT_FILE "${input}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  execute_process(COMMAND "${WORK_DIR}/with-cmake/tone" measure "${recording}" OUTPUT_VARIABLE measured)
  foreach(result rc out err measured)
    set(${result} "${${result}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The tone program: the module that played must be the installed one, and the recording
# must hold the 440 Hz tone.
function(check_tone program)
  record_sound("${program}" /dev/null)
  string(FIND "${err}" "module ${prefix}/${LIBDIR}/brivel/libbrivel_sdl.so\n" said)
  if(NOT rc EQUAL 0 OR said EQUAL -1)
    message(FATAL_ERROR "${program} (${rc}) did not play through the installed SDL module "
                        "${prefix}/${LIBDIR}/brivel/libbrivel_sdl.so:\n${out}\n${err}")
  endif()
  if(NOT measured MATCHES "^tone 4(3[5-9]|4[0-5]) Hz")
    message(FATAL_ERROR "the recording of ${program} does not hold the 440 Hz tone: ${measured}")
  endif()
endfunction()

# ---- An outside CMake project: find_package(brivel) ----
set(flags_string "${EXTRA_FLAGS}")
run("configuring the outside program" "${CMAKE_COMMAND}" -S "${PROGRAM_DIR}"
    -B "${WORK_DIR}/with-cmake" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_FLAGS=${flags_string}"
    "-DCMAKE_EXE_LINKER_FLAGS=${flags_string}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
run("building the outside program" "${CMAKE_COMMAND}" --build "${WORK_DIR}/with-cmake")
run_on_pipe("${WORK_DIR}/with-cmake/string_alone" "" "one header, its folder\n")
foreach(linked "" _static)
  run_on_pipe("${WORK_DIR}/with-cmake/greeting${linked}" "${greeting_script}" ${greeting_output})
  check_tone("${WORK_DIR}/with-cmake/tone${linked}")
endforeach()

# ---- The same programs built by hand with pkg-config: brivel (shared), brivel-static ----
foreach(package brivel brivel-static)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig"
            "${PKG_CONFIG}" --cflags --libs ${package}
    RESULT_VARIABLE rc OUTPUT_VARIABLE pc_flags ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config ${package} failed: ${err}")
  endif()
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  list(FIND pc_flags "-I${prefix}/${INCLUDEDIR}" include_flag)
  if(include_flag EQUAL -1)
    message(FATAL_ERROR "pkg-config's include folder is not the installed one: ${pc_flags}")
  endif()
  # The prefix is not one the dynamic loader searches: the program names it.
  set(run_path "-Wl,-rpath,${prefix}/${LIBDIR}")
  foreach(program greeting tone string_alone)
    set(binary "${WORK_DIR}/${program}-${package}")
    run("compiling ${program} with the flags of ${package}.pc" "${CXX}" -std=c++17 ${extra_flags}
        "${PROGRAM_DIR}/${program}.cpp" ${pc_flags} ${run_path} -o "${binary}")
  endforeach()
  run_on_pipe("${WORK_DIR}/greeting-${package}" "${greeting_script}" ${greeting_output})
  run_on_pipe("${WORK_DIR}/string_alone-${package}" "" "one header, its folder\n")
  check_tone("${WORK_DIR}/tone-${package}")
endforeach()
# BRIVEL_SDL_MODULE overrides every place the module is looked for.
file(COPY "${prefix}/${LIBDIR}/brivel/libbrivel_sdl.so" DESTINATION "${WORK_DIR}/override")
foreach(binary with-cmake/tone with-cmake/tone_static)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "BRIVEL_SDL_MODULE=${WORK_DIR}/override/libbrivel_sdl.so"
            SDL_AUDIODRIVER=dummy "${WORK_DIR}/${binary}"
    INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "module ${WORK_DIR}/override/libbrivel_sdl.so\n" said)
  if(NOT rc EQUAL 0 OR said EQUAL -1)
    message(FATAL_ERROR "${binary} (${rc}) did not load the module BRIVEL_SDL_MODULE names:\n"
                        "${out}\n${err}")
  endif()
endforeach()

# The static links hold the library; the shared ones load it.
if(READELF)
  foreach(binary with-cmake/tone_static tone-brivel-static with-cmake/tone tone-brivel)
    execute_process(COMMAND "${READELF}" -d "${WORK_DIR}/${binary}" OUTPUT_VARIABLE dynamic)
    string(FIND "${dynamic}" "[libbrivel.so.1]" needed)
    if((binary MATCHES "static" AND needed GREATER -1) OR
       (NOT binary MATCHES "static" AND needed EQUAL -1))
      message(FATAL_ERROR "${binary} is not linked as its name says:\n${dynamic}")
    endif()
  endforeach()
endif()

# ---- The test kit: README's "Testing a program", exactly as printed there ----
# Runs the kit's example test and checks that it ran its one test and passed.
function(run_greeting_test program)
  execute_process(COMMAND "${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test")
    message(FATAL_ERROR "${program} failed (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${program}:\n${out}")
endfunction()

set(kit_dir "${WORK_DIR}/testing-example")
include(${CMAKE_CURRENT_LIST_DIR}/fenced_block.cmake)
file(READ "${README}" readme_text)
fenced_block("${readme_text}" "## Testing a program\n" "```cpp" greeting_test)
fenced_block("${readme_text}" "## Testing a program\n" "```cmake" kit_lists)
file(WRITE "${kit_dir}/greeting_test.cpp" "${greeting_test}")
file(WRITE "${kit_dir}/CMakeLists.txt" "${kit_lists}")
configure_file("${PROGRAM_DIR}/greeting.cpp" "${kit_dir}/greeting.cpp" COPYONLY)
run("configuring README's test example" "${CMAKE_COMMAND}" -S "${kit_dir}"
    -B "${kit_dir}/build" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_FLAGS=${flags_string}"
    "-DCMAKE_EXE_LINKER_FLAGS=${flags_string}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
run("building README's test example" "${CMAKE_COMMAND}" --build "${kit_dir}/build")
run("running README's test example with CTest" "${CMAKE_CTEST_COMMAND}" --test-dir "${kit_dir}/build"
    --output-on-failure)
run_greeting_test("${kit_dir}/build/greeting_test")

# The same test built by hand with pkg-config's flags, as the README shows.
foreach(package brivel brivel-testing)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig"
            "${PKG_CONFIG}" --cflags --libs ${package}
    RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config ${package} failed: ${err}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(pc_${package} ${flags})
endforeach()
run("compiling greeting.cpp for the test with pkg-config's flags" "${CXX}" -std=c++17
    ${extra_flags} -Dmain=greeting_main -c "${kit_dir}/greeting.cpp" ${pc_brivel}
    -o "${kit_dir}/greeting_program.o")
run("linking README's test example with pkg-config's flags" "${CXX}" -std=c++17 ${extra_flags}
    "${kit_dir}/greeting_test.cpp" "${kit_dir}/greeting_program.o" ${pc_brivel-testing}
    -lgtest_main -lgtest -pthread "-Wl,-rpath,${prefix}/${LIBDIR}"
    -o "${kit_dir}/greeting_test-pkg-config")
run_greeting_test("${kit_dir}/greeting_test-pkg-config")

# Every installed header compiles on its own, included as a program includes it
# (<brivel.h>, <brivel/text/string.h>, <brivel/testing.h>), with nothing but the installed
# include folder, so none of them reaches for a header of the library's insides.
file(GLOB_RECURSE installed_headers RELATIVE "${prefix}/${INCLUDEDIR}" "${prefix}/${INCLUDEDIR}/*.h")
foreach(header brivel.h brivel/text/string.h brivel/testing.h)
  list(FIND installed_headers "${header}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "<${header}> is not installed: ${installed_headers}")
  endif()
endforeach()
foreach(header ${installed_headers})
  if(NOT header MATCHES "^brivel(\\.h|/)")
    message(FATAL_ERROR "installed outside brivel.h and brivel/: ${header}")
  endif()
  file(WRITE "${kit_dir}/header_alone.cpp" "#include <${header}>\n")
  run("compiling the installed <${header}> alone" "${CXX}" -std=c++17 -fsyntax-only -Wall
      -Wextra -Werror "-I${prefix}/${INCLUDEDIR}" "${kit_dir}/header_alone.cpp")
endforeach()

# ---- The installed calculator ----
if(WITH_QUELLOR)
  run_on_pipe("${prefix}/${BINDIR}/quellor" "1\n1\n3\n\n"
    "Quellor for Metric\n" "Mass =  1\n8\\.987551e\\+16 Joules\n" "Press any key\\.\\.\\.")
  # The C++ runtime is linked into quellor or shared, as the build chose.
  if(READELF)
    execute_process(COMMAND "${READELF}" -d "${prefix}/${BINDIR}/quellor" OUTPUT_VARIABLE dynamic)
    string(FIND "${dynamic}" "[libstdc++.so.6]" needed)
    if((STATIC_CXX_RUNTIME AND needed GREATER -1) OR (NOT STATIC_CXX_RUNTIME AND needed EQUAL -1))
      message(FATAL_ERROR "quellor's C++ runtime is not linked as the build chose "
                          "(linked in: ${STATIC_CXX_RUNTIME}):\n${dynamic}")
    endif()
  endif()
  # The marker's tones play through the installed SDL module, which has the shared runtime
  # even in a quellor with its own linked in.
  file(WRITE "${WORK_DIR}/marker.txt" "1\n12x4\n1\n3\n\n")
  record_sound("${prefix}/${BINDIR}/quellor" "${WORK_DIR}/marker.txt")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[Invalid character\\]" OR NOT measured MATCHES "^tone [0-9]+ Hz")
    message(FATAL_ERROR "quellor (${rc}) did not sound its marker through the installed SDL "
                        "module (${measured}):\n${out}\n${err}")
  endif()
endif()
