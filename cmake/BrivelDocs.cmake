# The API reference: `cmake --build <dir> --target docs` runs Doxygen over the public headers
# (the list BrivelInstall.cmake installs, plus brivel.h and the test kit's brivel/testing.h)
# with README.md as the main page, and writes HTML to <dir>/docs/html. `cmake --install` installs it when it has been built.

find_package(Doxygen QUIET)

set(BRIVEL_DOC_INPUT "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/include/brivel.h"
    "${PROJECT_SOURCE_DIR}/${BRIVEL_TESTING_HEADER}")
foreach(header ${BRIVEL_PUBLIC_HEADERS} ${BRIVEL_CLASSIC_HEADERS})
  list(APPEND BRIVEL_DOC_INPUT "${PROJECT_SOURCE_DIR}/include/${header}")
endforeach()
string(REPLACE ";" "\" \"" BRIVEL_DOC_INPUT "\"${BRIVEL_DOC_INPUT}\"")
set(BRIVEL_DOC_OUTPUT_DIR ${PROJECT_BINARY_DIR}/docs)
configure_file(docs/Doxyfile.in ${BRIVEL_DOC_OUTPUT_DIR}/Doxyfile @ONLY)

if(DOXYGEN_FOUND)
  add_custom_target(docs
    COMMAND Doxygen::doxygen ${BRIVEL_DOC_OUTPUT_DIR}/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "API reference in ${BRIVEL_DOC_OUTPUT_DIR}/html"
    VERBATIM)
endif()
install(DIRECTORY ${BRIVEL_DOC_OUTPUT_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html
        OPTIONAL)
