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

# Leaks of third-party libraries that LeakSanitizer reports and that are not
# ours: with the sanitizers on, every executable carries them built in.
set(BC_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BC_LSAN_SUPPRESSIONS})

function(bc_executables_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(t IN LISTS targets)
    get_property(type TARGET ${t} PROPERTY TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    bc_executables_in(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once every folder is read.
function(bc_embed_lsan_suppressions)
  if(NOT BC_SANITIZE)
    return()
  endif()
  file(READ ${BC_LSAN_SUPPRESSIONS} BC_LSAN_TEXT)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/LsanSuppressions.cpp.in
    ${CMAKE_BINARY_DIR}/LsanSuppressions.cpp @ONLY)
  add_library(bc_lsan_suppressions OBJECT ${CMAKE_BINARY_DIR}/LsanSuppressions.cpp)
  bc_executables_in(${CMAKE_SOURCE_DIR} executables)
  foreach(t IN LISTS executables)
    target_link_libraries(${t} PRIVATE bc_lsan_suppressions)
  endforeach()
endfunction()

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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bc_bench(NAME SOURCES a.cpp LIBS ... [MAIN] [CORPUS] [RUN arg ...])
# A Google Benchmark executable, or with MAIN a program with its own main().
# Each is also a ctest test labelled "bench" that runs it once, as briefly as
# it can (RUN gives a MAIN program's arguments for that), so that none rots
# unseen. CORPUS: it reads the image corpus, and its run is skipped without it.
function(bc_bench name)
  if(NOT BC_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "MAIN;CORPUS" "" "SOURCES;LIBS;RUN" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    BC_TESTDATA_DIR="${BC_TESTDATA_DIR}" BC_ASSETS_DIR="${BC_ASSETS_DIR}")
  if(B_MAIN)
    set(run ${B_RUN})
  else()
    find_package(benchmark REQUIRED)
    target_link_libraries(${name} PRIVATE benchmark::benchmark)
    set(run --benchmark_min_time=0.001)
  endif()
  if(B_CORPUS)
    add_test(NAME bench.${name} COMMAND sh -c
      "[ -d \"$0\" ] || { echo \"the image corpus folder $0 is missing\"; exit 77; }; exec \"$@\""
      ${BC_TESTDATA_DIR} $<TARGET_FILE:${name}> ${run})
  else()
    add_test(NAME bench.${name} COMMAND ${name} ${run})
  endif()
  set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 600 SKIP_RETURN_CODE 77)
  set_property(GLOBAL APPEND PROPERTY BC_BENCHMARKS ${name})
  set_property(TARGET ${name} PROPERTY BC_NEEDS ${B_LIBS})
endfunction()

# Folders are read in sorted order, bench/ before the libraries it measures, so
# whether a benchmark can be built is known only once every folder is read.
function(bc_check_benchmarks)
  get_property(benches GLOBAL PROPERTY BC_BENCHMARKS)
  foreach(b IN LISTS benches)
    get_property(needs TARGET ${b} PROPERTY BC_NEEDS)
    foreach(lib IN LISTS needs)
      if(NOT TARGET ${lib})
        message(FATAL_ERROR "benchmark ${b} needs ${lib}, which is not configured "
          "(with BC_ONLY, list its folder too; or -DBC_BENCH=OFF)")
      endif()
    endforeach()
  endforeach()
endfunction()
