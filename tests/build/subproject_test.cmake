# Adds the game to another CMake project with add_subdirectory, builds ld_core there (the layer
# check runs first, as in any build) and runs the layer tests of that build: all of it must
# find the game's own files from the game's folder, not from the top of the build.
#   cmake -DLD_SOURCE=<the game's folder> -DLD_HOST=<a folder for the host project>
#         -DLD_BUILD=<its build folder> -DLD_GENERATOR=... -DLD_CXX=... -DLD_BUILD_TYPE=...
#         -DLD_SANITIZE=... -P subproject_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v LD_SOURCE LD_HOST LD_BUILD LD_GENERATOR LD_CXX)
  if(NOT ${v})
    message(FATAL_ERROR "pass -D${v}=...")
  endif()
endforeach()

set(outer "${LD_HOST}")
set(build "${LD_BUILD}")
file(MAKE_DIRECTORY "${outer}")
file(WRITE "${outer}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(Host CXX)
add_subdirectory(\"${LD_SOURCE}\" lumen)
")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}")
  endif()
endfunction()

# The same compiler and flags as the build that runs this, so ccache has the objects already.
run("configuring the game as a subproject"
    "${CMAKE_COMMAND}" -S "${outer}" -B "${build}" -G "${LD_GENERATOR}" -DCMAKE_CXX_COMPILER=${LD_CXX}
    -DCMAKE_BUILD_TYPE=${LD_BUILD_TYPE} -DLD_SANITIZE=${LD_SANITIZE} -DLD_TESTS=ON -DLD_BENCH=OFF)
run("building ld_core in it" "${CMAKE_COMMAND}" --build "${build}" --target ld_core)
if(NOT EXISTS "${build}/lumen/layers.checked")
  message(FATAL_ERROR "the layer check left no mark in the subproject's own build folder")
endif()
run("the layer tests in it" "${CMAKE_CTEST_COMMAND}" --test-dir "${build}/lumen" --output-on-failure
    -R "^(LayerBoundary|LayerCheckRefusesEachBreach)$" --no-tests=error)
message(STATUS "the game configures and builds ld_core as a subproject")
