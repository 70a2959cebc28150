# Helpers shared by every folder's CMakeLists.txt.

# True when folder REL (relative to the source root) is selected by BC_ONLY.
function(bc_selected rel out)
  if(NOT BC_ONLY)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^(tests|bench)/" "" stripped "${rel}")
  foreach(prefix IN LISTS BC_ONLY)
    string(FIND "${stripped}/" "${prefix}/" pos)
    # bench/image belongs to platform/image: benchmark folders are named by leaf.
    get_filename_component(leaf "${prefix}" NAME)
    if(pos EQUAL 0 OR (rel MATCHES "^bench/" AND stripped STREQUAL leaf))
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

macro(bc_add_units)
  set(_bc_dirs "")
  foreach(top ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${top})
      file(GLOB_RECURSE _lists RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${top}/*CMakeLists.txt)
      foreach(l ${_lists})
        get_filename_component(d ${l} DIRECTORY)
        list(APPEND _bc_dirs ${d})
      endforeach()
    endif()
  endforeach()
  list(SORT _bc_dirs)
  foreach(d ${_bc_dirs})
    bc_selected(${d} _sel)
    if(_sel)
      add_subdirectory(${d})
    endif()
  endforeach()
endmacro()

# Leaks of third-party libraries that LeakSanitizer reports and that are not ours.
set(BC_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)

# bc_test(NAME SOURCES a.cpp b.cpp LIBS bc_engine ...)
# One GoogleTest executable whose cases are registered with ctest.
function(bc_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    BC_TESTDATA_DIR="${BC_TESTDATA_DIR}" BC_ASSETS_DIR="${BC_ASSETS_DIR}"
    BC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  include(GoogleTest)
  # LeakSanitizer skips the leaks of third-party libraries listed there.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${BC_LSAN_SUPPRESSIONS}")
endfunction()

# bc_bench(NAME SOURCES a.cpp LIBS ...): a Google Benchmark executable.
function(bc_bench name)
  if(NOT BC_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    BC_TESTDATA_DIR="${BC_TESTDATA_DIR}" BC_ASSETS_DIR="${BC_ASSETS_DIR}")
endfunction()
