# sevenfold_library(name DIRS dir... [DEPS target...])
# A static library of every source under the given folders, so that adding a file needs no
# edit here. Headers are included from the repository root ("platform/Event.hpp").
#
# Each library records the folders its sources may include: its own and those of the libraries
# it links (transitively); sevenfold_source_checks() turns that into a build step.
function(sevenfold_library name)
  cmake_parse_arguments(arg "" "" "DIRS;DEPS" ${ARGN})
  set(allowed ${arg_DIRS})
  foreach(dep IN LISTS arg_DEPS)
    get_property(dep_allowed GLOBAL PROPERTY SEVENFOLD_ALLOWED_${dep})
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY SEVENFOLD_ALLOWED_${name} ${allowed})
  string(REPLACE ";" "," allowed_text "${allowed}")
  foreach(dir IN LISTS arg_DIRS)
    set_property(GLOBAL APPEND PROPERTY SEVENFOLD_LAYER_LINES "${dir}=${allowed_text}")
  endforeach()
  set(sources "")
  foreach(dir IN LISTS arg_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
  endif()
endfunction()

# sevenfold_executable(name SOURCES file... [DIRS dir...] DEPS target...)
function(sevenfold_executable name)
  cmake_parse_arguments(arg "" "" "SOURCES;DIRS;DEPS" ${ARGN})
  set(sources ${arg_SOURCES})
  foreach(dir IN LISTS arg_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_DEPS})
  sevenfold_fast_allocator(${name})
endfunction()

# The programs and benchmarks allocate through mimalloc: building and tearing down screens and
# routines is allocation-heavy, and glibc's malloc spent a quarter of a move in itself (most in
# consolidating freed blocks). The shared library replaces malloc and free for the whole process,
# so it stays in the link even though nothing names it. The sanitizer and fuzz builds keep the
# sanitizers' own allocator.
function(sevenfold_fast_allocator name)
  if(NOT SEVENFOLD_SANITIZE AND NOT SEVENFOLD_FUZZ)
    find_package(mimalloc REQUIRED)
    target_link_libraries(${name} PRIVATE -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
  endif()
endfunction()

# Test files all include GoogleTest and most the JSON library: parsed once instead of once per
# file, they no longer dominate the build.
# g++ 12 stops treating the precompiled library headers as system headers, so its false
# positives inside libstdc++'s string copies (known g++ 12 faults) surface: off for such targets.
function(sevenfold_precompile name)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                           -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

# sevenfold_group(name DEPS target...): an interface library bundling others.
function(sevenfold_group name)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${arg_DEPS})
  set(allowed "")
  foreach(dep IN LISTS arg_DEPS)
    get_property(dep_allowed GLOBAL PROPERTY SEVENFOLD_ALLOWED_${dep})
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY SEVENFOLD_ALLOWED_${name} ${allowed})
endfunction()

# A build step over every library's sources (cmake/CheckSources.cmake): an include against the
# layer order or a lambda inside a co_await expression fails the build, naming the file.
function(sevenfold_source_checks)
  get_property(lines GLOBAL PROPERTY SEVENFOLD_LAYER_LINES)
  # Tests and benchmarks may include anything, but their routines follow the await rule too.
  list(APPEND lines "tests=*" "bench=*")
  set(layers "${CMAKE_BINARY_DIR}/source-layers.txt")
  set(text "")
  foreach(line IN LISTS lines)
    string(APPEND text "${line}\n")
  endforeach()
  # Written only when it changes, so the check reruns only when sources or layers change.
  file(CONFIGURE OUTPUT ${layers} CONTENT "${text}" @ONLY)
  set(all_sources "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^=]+" dir "${line}")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
                                              ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
    list(APPEND all_sources ${found})
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/source-checks.stamp")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DLAYERS=${layers} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckSources.cmake
    DEPENDS ${all_sources} ${CMAKE_SOURCE_DIR}/cmake/CheckSources.cmake ${layers}
    COMMENT "Checking includes against the layer order and awaited lambdas"
    VERBATIM)
  add_custom_target(source_checks ALL DEPENDS ${stamp})
endfunction()
