# Configures and builds a project that takes brivel in with add_subdirectory, on a machine
# where neither GoogleTest nor Google Benchmark can be found: brivel's tests, benchmarks and
# examples are then off by default. Runs the program it built with a script on a pipe.
#
# -DSOURCE_DIR=<brivel's source tree>  -DPROJECT_DIR=<the consuming project>
# -DGREETING=<greeting.cpp>  -DWORK_DIR=<scratch folder, emptied first>
# -DCXX=<C++ compiler>  -DGENERATOR=<generator>

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${PROJECT_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" "-DBRIVEL_SOURCE_DIR=${SOURCE_DIR}" "-DGREETING=${GREETING}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring a project around brivel failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target greeting -j 4
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building greeting with brivel inside failed (${rc}):\n${out}\n${err}")
endif()
file(WRITE "${WORK_DIR}/script.txt" "Ada\n7\n\n")
execute_process(COMMAND "${WORK_DIR}/greeting" INPUT_FILE "${WORK_DIR}/script.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Hello, Ada!\n1 x 7 = 7\n")
  message(FATAL_ERROR "greeting built with brivel inside ended with ${rc}:\n${out}\n${err}")
endif()
