# Installation: the shared library (libbrivel.so.1, with the libbrivel.so link) and the
# static one (libbrivel.a), their public headers (brivel.h, the one header that includes
# them all, and brivel/<folder>/...), quellor with its man page, the SDL module, a CMake
# package (find_package(brivel) -> brivel::brivel, shared, and brivel::brivel_static) and
# pkg-config files (brivel.pc, shared; brivel-static.pc, static).
# The test kit is installed beside it: libbrivel_testing.a, <brivel/testing.h>, the target
# brivel::testing in the same package, and brivel-testing.pc.
#
# Included from the top-level CMakeLists.txt after every folder has added its sources and
# its link libraries to `brivel`, so that the link interface read here is complete.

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
list(SORT BRIVEL_PUBLIC_HEADERS)
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# ---- The libraries and the CMake package ----
install(TARGETS brivel_shared brivel brivel_testing EXPORT brivelTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT brivelTargets NAMESPACE brivel:: DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})

# brivel_link_needs(target DEPENDENCIES SYSTEM_LIBS): what a program linking the static
# library `target` needs besides it, read from the target's link libraries (its PRIVATE
# ones CMake exports as $<LINK_ONLY:...>). A package's imported target (Pkg::name) is a
# package the config file must find again; plain names and flags go to pkg-config's Libs.
function(brivel_link_needs target dependencies_var system_libs_var)
  set(dependencies)
  set(system_libs)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links)
  endif()
  foreach(item ${links})
    if(item MATCHES "^(.+)::(.+)$")
      list(APPEND dependencies ${CMAKE_MATCH_1})
    elseif(item MATCHES "^-" OR IS_ABSOLUTE "${item}")
      list(APPEND system_libs ${item})
    elseif(TARGET ${item})
      message(WARNING "${target} links the project target ${item}: it is not installed")
    else()
      list(APPEND system_libs -l${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dependencies)
  list(REMOVE_DUPLICATES system_libs)
  string(REPLACE ";" " " system_libs "${system_libs}")
  set(${dependencies_var} "${dependencies}" PARENT_SCOPE)
  set(${system_libs_var} "${system_libs}" PARENT_SCOPE)
endfunction()

brivel_link_needs(brivel BRIVEL_PACKAGE_DEPENDENCIES BRIVEL_PC_SYSTEM_LIBS)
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
if(TARGET quellor)
  install(TARGETS quellor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES docs/quellor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The SDL-backed module is loaded at run time, on the first tone or graphics call; it is
# not a library to link against, so it lives in the package's own folder of libdir.
if(TARGET brivel_sdl)
  install(TARGETS brivel_sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/brivel)
endif()
