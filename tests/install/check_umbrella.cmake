# Fails when brivel.h misses a public header or names one that is not installed.
# -DUMBRELLA=<path of brivel.h> -DHEADERS=<public headers, relative to include/>
file(STRINGS "${UMBRELLA}" lines REGEX "^#include ")
set(included)
foreach(line ${lines})
  string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
  list(APPEND included ${header})
endforeach()
set(missing ${HEADERS})
if(included)
  list(REMOVE_ITEM missing ${included})
endif()
set(unknown ${included})
if(HEADERS)
  list(REMOVE_ITEM unknown ${HEADERS})
endif()
if(missing OR unknown)
  message(FATAL_ERROR "brivel.h is out of date.\n"
    "  public headers it does not include: ${missing}\n"
    "  headers it includes that are not installed: ${unknown}\n"
    "A header for programs lies in include/brivel/<folder>/ and brivel.h includes it; one that "
    "only the library and its tests include stays beside its sources.")
endif()
