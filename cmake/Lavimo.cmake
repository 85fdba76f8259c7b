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
# A GoogleTest executable whose tests are registered one by one with the module's label.
function(lavimo_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lavimo_options ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABEL}" DISCOVERY_TIMEOUT 60)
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
