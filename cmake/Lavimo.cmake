# Shared build settings: warnings, sanitizers, and helpers for libraries and tests.

add_library(lavimo_options INTERFACE)
target_compile_options(lavimo_options INTERFACE -Wall -Wextra -Wpedantic)
if(LAVIMO_WERROR)
  target_compile_options(lavimo_options INTERFACE -Werror)
endif()
if(LAVIMO_SANITIZE)
  target_compile_options(lavimo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(lavimo_options INTERFACE -fsanitize=address,undefined)
endif()

# lavimo_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# A module library; its headers are included by their path from the project root ("engine/core/GameObject.h").
function(lavimo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE lavimo_options ${ARG_PRIVATE})
endfunction()

# lavimo_test(<name> LABEL <module> SOURCES <files...> [LINKS <targets...>])
# A GoogleTest executable whose tests are registered one by one with the module's label. Parameterised tests
# keep the names their name generators give, without the printed parameter (which holds pointer bytes for most
# structs and so changed from build to build).
function(lavimo_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lavimo_options ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS "${ARG_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()

# lavimo_bench(<name> SOURCES <files...> [LINKS <targets...>])
# A Google Benchmark executable; ctest runs it once briefly (label bench) so it keeps working.
function(lavimo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lavimo_options ${ARG_LINKS} benchmark::benchmark)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()

# lavimo_sanitize_test(<name> FILTER <gtest filter> SOURCES <files...> [LINKS <targets...>])
# Tests that only mean something under AddressSanitizer/UndefinedBehaviorSanitizer (without them a
# use-after-free, a leak or a race that frees memory under a reader passes unseen). In the LAVIMO_SANITIZE
# build only, their sources make a small executable sanitize_<name> whose filtered tests are registered as
# sanitize.<name> with the label sanitize; scripts/test's sanitizer job builds just these executables (listed
# in <build>/sanitize-targets.txt) and runs the label, so it need not build every test.
file(REMOVE ${CMAKE_BINARY_DIR}/sanitize-targets.txt)
function(lavimo_sanitize_test name)
  if(NOT LAVIMO_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FILTER" "SOURCES;LINKS" ${ARGN})
  add_executable(sanitize_${name} ${ARG_SOURCES})
  target_link_libraries(sanitize_${name} PRIVATE lavimo_options ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME sanitize.${name} COMMAND sanitize_${name} --gtest_filter=${ARG_FILTER})
  set_tests_properties(sanitize.${name} PROPERTIES LABELS sanitize TIMEOUT 300)
  file(APPEND ${CMAKE_BINARY_DIR}/sanitize-targets.txt "sanitize_${name}\n")
endfunction()
