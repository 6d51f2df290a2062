# Installation: the static library, its public headers under include/brivel/ with the one
# header brivel.h that includes them all, quellor with its man page, the SDL module, a
# CMake package (find_package(brivel) -> brivel::brivel) and a pkg-config file (brivel.pc).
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
  frame/cursor_model.h
  frame/graphics_window.h
  frame/key_decoder.h
  frame/mouse_driver_model.h
  frame/posix_io.h
  frame/scripted_device.h
  frame/sdl_module.h
  frame/sdl_module_api.h
  frame/sound.h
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

# ---- The library and the CMake package ----
install(TARGETS brivel EXPORT brivelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT brivelTargets NAMESPACE brivel:: DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})

# What a program linking the static library needs besides it: the PRIVATE link libraries
# of `brivel`, which CMake exports as $<LINK_ONLY:...>. Imported targets (Threads::Threads,
# Iconv::Iconv) need their package found again by the config file, and a flag in
# brivel.pc.
set(BRIVEL_PACKAGE_DEPENDENCIES)
set(BRIVEL_PC_SYSTEM_LIBS)
get_target_property(brivel_links brivel LINK_LIBRARIES)
if(NOT brivel_links)
  set(brivel_links)
endif()
foreach(item ${brivel_links})
  if(item MATCHES "^(.+)::(.+)$")
    list(APPEND BRIVEL_PACKAGE_DEPENDENCIES ${CMAKE_MATCH_1})
    if(item STREQUAL "Threads::Threads")
      list(APPEND BRIVEL_PC_SYSTEM_LIBS -pthread)
    elseif(item STREQUAL "Iconv::Iconv")
      if(NOT Iconv_IS_BUILT_IN)
        list(APPEND BRIVEL_PC_SYSTEM_LIBS ${Iconv_LIBRARIES})
      endif()
    else()
      message(WARNING "brivel.pc: no pkg-config flags known for ${item}")
    endif()
  elseif(item MATCHES "^-")
    list(APPEND BRIVEL_PC_SYSTEM_LIBS ${item})
  elseif(IS_ABSOLUTE "${item}")
    list(APPEND BRIVEL_PC_SYSTEM_LIBS ${item})
  elseif(TARGET ${item})
    message(WARNING "brivel links the project target ${item}: it is not installed")
  else()
    list(APPEND BRIVEL_PC_SYSTEM_LIBS -l${item})
  endif()
endforeach()
list(REMOVE_DUPLICATES BRIVEL_PACKAGE_DEPENDENCIES)
list(REMOVE_DUPLICATES BRIVEL_PC_SYSTEM_LIBS)
string(REPLACE ";" " " BRIVEL_PC_SYSTEM_LIBS "${BRIVEL_PC_SYSTEM_LIBS}")

configure_package_config_file(cmake/brivelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/brivelConfig.cmake
  INSTALL_DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/brivelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/brivelConfig.cmake
              ${PROJECT_BINARY_DIR}/brivelConfigVersion.cmake
        DESTINATION ${BRIVEL_CMAKE_INSTALL_DIR})

# ---- pkg-config ----
# The prefix in brivel.pc is the one the installation is made to, known only when it is
# made (`cmake --install --prefix` may change it), so the file is completed then.
set(BRIVEL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(BRIVEL_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(BRIVEL_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(BRIVEL_PC_INCLUDEDIR "${BRIVEL_PC_INCLUDEDIR}/brivel")
set(BRIVEL_PC_PREFIX "@BRIVEL_INSTALL_PREFIX@")
configure_file(cmake/brivel.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/brivel.pc.in @ONLY)
install(CODE "
  set(BRIVEL_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/brivel.pc.in\"
                 \"${PROJECT_BINARY_DIR}/pkgconfig/brivel.pc\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/brivel.pc DESTINATION ${BRIVEL_PC_DIR})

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
