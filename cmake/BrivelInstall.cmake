# Installation: the shared library (libbrivel.so.1, with the libbrivel.so link) and the
# static one (libbrivel.a), their public headers (brivel.h, the one header that includes
# them all, and brivel/<folder>/...), quellor with its man page, the SDL module, a CMake
# package (find_package(brivel) -> brivel::brivel, shared, and brivel::brivel_static) and
# pkg-config files (brivel.pc, shared; brivel-static.pc, static).
# The test kit is installed beside it: libbrivel_testing.a, <brivel/testing.h>, the target
# brivel::testing in the same package, and brivel-testing.pc.
#
# Included from the top-level CMakeLists.txt once the libraries are defined, so that the
# link libraries read here are complete.

include(CMakePackageConfigHelpers)

set(BRIVEL_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brivel)

# ---- Public headers ----
# include/ is installed as it is: brivel.h, the public headers in brivel/<folder>/ and the
# test kit's brivel/testing.h. The internal headers stay beside their sources and are not
# installed. BRIVEL_PUBLIC_HEADERS lists the library's public headers (relative to
# include/), which brivel.h includes; the test kit is a library of its own, so it does not.
file(GLOB_RECURSE BRIVEL_PUBLIC_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/include
     ${PROJECT_SOURCE_DIR}/include/brivel/*.h)
set(BRIVEL_TESTING_HEADER include/brivel/testing.h)
list(REMOVE_ITEM BRIVEL_PUBLIC_HEADERS brivel/testing.h)
# The header that puts the BGI calls in the global namespace is for old programs, which
# include it instead of <graphics.h>; brivel.h leaves it out, so that no other program gets
# those names unasked. It is installed and documented like the others.
set(BRIVEL_CLASSIC_HEADERS brivel/graphics/bgi_classic.h)
list(REMOVE_ITEM BRIVEL_PUBLIC_HEADERS ${BRIVEL_CLASSIC_HEADERS})
list(SORT BRIVEL_PUBLIC_HEADERS)
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# ---- The libraries and the CMake package ----
install(TARGETS brivel_shared brivel brivel_testing EXPORT brivelTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT brivelTargets NAMESPACE brivel:: DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})

# The archives' objects are fat when link-time optimization is on
# (cmake/BrivelLinkTimeOptimization.cmake): the installed ones keep the machine code only,
# as distributions install static libraries, so that a program built with another
# compiler version, with or without LTO, links them as ordinary objects.
if(BRIVEL_LTO_IN_USE)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "link-time optimization is on, and objcopy (CMAKE_OBJCOPY) was not found to "
                        "remove its sections from the installed archives; configure with -DBRIVEL_LTO=OFF")
  endif()
  install(CODE "
    foreach(archive $<TARGET_FILE_NAME:brivel> $<TARGET_FILE_NAME:brivel_testing>)
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/\${archive}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" -R .gnu.lto_* -R .gnu.debuglto_*
                              -N __gnu_lto_v1 -N __gnu_lto_slim \"\${path}\"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"could not remove the LTO sections from \${path}\")
      endif()
    endforeach()")
endif()

# What a program linking the static library needs besides it (brivel-static.pc's Libs):
# the system libraries brivel links, read from its link libraries (its PRIVATE ones CMake
# exports as $<LINK_ONLY:...>). brivel links no other package's target, so the CMake
# package has no dependency to find again; a target linked here would need one, and stops
# the configuration until brivelConfig.cmake.in and the .pc files learn of it.
get_target_property(brivel_links brivel LINK_LIBRARIES)
set(BRIVEL_PC_SYSTEM_LIBS)
foreach(item ${brivel_links})
  if(item MATCHES "::" OR TARGET ${item})
    message(FATAL_ERROR "brivel links the target ${item}, which its package does not find again")
  elseif(item MATCHES "^-" OR IS_ABSOLUTE "${item}")
    list(APPEND BRIVEL_PC_SYSTEM_LIBS ${item})
  else()
    list(APPEND BRIVEL_PC_SYSTEM_LIBS -l${item})
  endif()
endforeach()
list(REMOVE_DUPLICATES BRIVEL_PC_SYSTEM_LIBS)
string(REPLACE ";" " " BRIVEL_PC_SYSTEM_LIBS "${BRIVEL_PC_SYSTEM_LIBS}")
# The SDL module's folder, which a program linked with the static library has no shared
# library to find it beside: the package gives such programs a run path to it.
set(BRIVEL_SDL_MODULE_SUBDIR brivel)

configure_package_config_file(cmake/brivelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/brivelConfig.cmake
  INSTALL_DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/brivelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/brivelConfig.cmake
              ${PROJECT_BINARY_DIR}/brivelConfigVersion.cmake
        DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})

# ---- pkg-config ----
# The prefix in a .pc file is the one the installation is made to, known only when it is
# made (`cmake --install --prefix` may change it), so each file is completed then.
set(BRIVEL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(BRIVEL_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(BRIVEL_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(BRIVEL_PC_PREFIX "@BRIVEL_INSTALL_PREFIX@")
# The definitions a program compiled against the library needs, as the CMake package's
# targets give them (brivel_usage_requirements): the extended format chosen.
set(BRIVEL_PC_DEFINES "")
if(BRIVEL_SOFTWARE_EXTENDED)
  set(BRIVEL_PC_DEFINES " -DBRIVEL_SOFTWARE_EXTENDED")
endif()

# brivel_pkg_config(name): installs <name>.pc from cmake/<name>.pc.in, its prefix
# written at install time.
function(brivel_pkg_config name)
  configure_file(cmake/${name}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in @ONLY)
  install(CODE "
    set(BRIVEL_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in\"
                   \"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc\" @ONLY)
  ")
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${BRIVEL_PC_DIR})
endfunction()
brivel_pkg_config(brivel)
brivel_pkg_config(brivel-static)
brivel_pkg_config(brivel-testing)

# ---- quellor, its man page, the SDL module ----
# What is installed finds the SDL module beside itself, in the build tree as installed:
# quellor beside its own folder (app/ -> lib/brivel/), libbrivel.so beside itself, and the
# module needs only the system's libraries. So none has a build run path, which for an
# installed target ends in an empty entry (CMake's room for the install-time edit) that
# the loader reads as the current folder.
foreach(target quellor brivel_shared brivel_sdl)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
  endif()
endforeach()
if(TARGET quellor)
  install(TARGETS quellor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES docs/quellor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The SDL-backed module is loaded at run time, on the first tone or graphics call; it is
# not a library to link against, so it lives in the package's own folder of libdir.
if(TARGET brivel_sdl)
  install(TARGETS brivel_sdl LIBRARY DESTINATION ${BRIVEL_SDL_MODULE_DIR})
endif()
