# sevenfold_library(name DIRS dir... [DEPS target...])
# A static library of every source under the given folders, so that adding a file needs no
# edit here. Headers are included from the repository root ("platform/Event.hpp").
function(sevenfold_library name)
  cmake_parse_arguments(arg "" "" "DIRS;DEPS" ${ARGN})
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
