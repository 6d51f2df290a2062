# Installation: the shared library (libbrivel.so.1, with the libbrivel.so link) and the
# static one (libbrivel.a), their public headers under include/brivel/ with the one header
# brivel.h that includes them all, quellor with its man page, the SDL module, a CMake
# package (find_package(brivel) -> brivel::brivel, shared, and brivel::brivel_static) and
# pkg-config files (brivel.pc, shared; brivel-static.pc, static).
# The test kit is installed beside it: libbrivel_testing.a, <brivel/testing.h>, the target
# brivel::testing in the same package, and brivel-testing.pc.
#
# Included from the top-level CMakeLists.txt after every folder has added its sources and
# its link libraries to `brivel`, so that the link interface read here is complete.

include(CMakePackageConfigHelpers)

set(BRIVEL_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brivel)
set(BRIVEL_INCLUDE_INSTALL_DIR ${CMAKE_INSTALL_INCLUDEDIR}/brivel)

# ---- Public headers ----
# Every header of these folders is public except those only the library's own sources or
# its tests include: *_detail.h (entry points for tests) and the ones listed here (the
# console devices behind the platform and their insides, the SDL module's binary
# interface, the graphics screen's memory, shared arithmetic).
set(BRIVEL_HEADER_FOLDERS frame text numeric input devices graphics sysinfo)
set(BRIVEL_INTERNAL_HEADERS
  frame/console_device.h
  frame/console_screen.h
  frame/cursor_model.h
  frame/graphics_window.h
  frame/key_decoder.h
  frame/mouse_driver_model.h
  frame/posix_io.h
  frame/scripted_device.h
  frame/sdl_module.h
  frame/sdl_module_api.h
  frame/sound.h
  frame/stdio_routing.h
  frame/stream_device.h
  frame/system_devices.h
  frame/terminal_device.h
  frame/terminal_restore.h
  graphics/font8x16.h
  graphics/framebuffer.h
  graphics/graphics_console.h
  graphics/graphics_screen.h
  numeric/extended_float.h
  numeric/extended_float_impl.h
  text/reading_arithmetic.h)

set(BRIVEL_PUBLIC_HEADERS)
foreach(folder ${BRIVEL_HEADER_FOLDERS})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER headers EXCLUDE REGEX "_detail\\.h$")
  if(BRIVEL_INTERNAL_HEADERS)
    list(REMOVE_ITEM headers ${BRIVEL_INTERNAL_HEADERS})
  endif()
  if(headers)
    install(FILES ${headers} DESTINATION ${BRIVEL_INCLUDE_INSTALL_DIR}/${folder})
    list(APPEND BRIVEL_PUBLIC_HEADERS ${headers})
  endif()
endforeach()
install(FILES include/brivel.h DESTINATION ${BRIVEL_INCLUDE_INSTALL_DIR})
# The test kit's header, included as <brivel/testing.h> from the include folder itself; it
# is a library of its own, so brivel.h does not include it.
set(BRIVEL_TESTING_HEADER include/brivel/testing.h)
install(FILES ${BRIVEL_TESTING_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brivel)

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
set(BRIVEL_PC_TESTING_INCLUDEDIR "${BRIVEL_PC_INCLUDEDIR}")
set(BRIVEL_PC_INCLUDEDIR "${BRIVEL_PC_INCLUDEDIR}/brivel")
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
