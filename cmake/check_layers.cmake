# Checks every #include "..." and #include <brivel/...> of the library's sources and public
# headers against the floors of cmake/BrivelLayers.cmake: fails, naming each one, when an
# include runs up to a higher floor outside the named exceptions, or when a source lies on
# no floor.
# -DSOURCE_DIR=<tree to check, laid out as the source root>
cmake_minimum_required(VERSION 3.18)

include("${CMAKE_CURRENT_LIST_DIR}/BrivelLayers.cmake")

# The floor of a path relative to the source root, in out_var; empty when none claims it.
function(floor_of path out_var)
  foreach(floor ${BRIVEL_FLOORS})
    if(path MATCHES "${BRIVEL_FLOOR_${floor}}")
      set(${out_var} ${floor} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

# The height of each floor: the top floor is highest.
list(LENGTH BRIVEL_FLOORS floor_count)
set(height ${floor_count})
foreach(floor ${BRIVEL_FLOORS})
  set(height_${floor} ${height})
  math(EXPR height "${height} - 1")
endforeach()

set(sources)
foreach(folder ${BRIVEL_LAYER_FOLDERS})
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/include/brivel/${folder}/*.h")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(faults)
set(exceptions_used)
foreach(source ${sources})
  floor_of("${source}" source_floor)
  if(source_floor STREQUAL "")
    list(APPEND faults "${source} lies on no floor")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes
       REGEX "^[ \t]*#[ \t]*include[ \t]*(\"|<brivel/)")
  foreach(line ${includes})
    # "frame/platform/sound.h" lies at that path of the source root, <brivel/text/string.h>
    # at include/brivel/text/string.h; the arrow names the header as the include does.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      set(header_path "${header}")
    else()
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header_path "${line}")
      set(header "<${header_path}>")
      set(header_path "include/${header_path}")
    endif()
    floor_of("${header_path}" header_floor)
    if(header_floor STREQUAL "")
      continue()  # not a header of the library's floors (generated, or of a test)
    endif()
    if(height_${header_floor} GREATER height_${source_floor})
      set(arrow "${source} -> ${header}")
      if(arrow IN_LIST BRIVEL_LAYER_EXCEPTIONS)
        list(APPEND exceptions_used "${arrow}")
      else()
        list(APPEND faults "${arrow} runs up from ${source_floor} to ${header_floor}")
      endif()
    endif()
  endforeach()
endforeach()

# An exception that no include uses any more is a stale permission.
foreach(exception ${BRIVEL_LAYER_EXCEPTIONS})
  if(NOT exception IN_LIST exceptions_used)
    list(APPEND faults "the exception \"${exception}\" is not used: drop it")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "includes against the floors (cmake/BrivelLayers.cmake):\n  ${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} sources on their floors")
