# Run at build time (cmake -P) over the game's sources; fails the build with every finding.
#   LAYERS: a file of lines "folder=allowed,allowed,...": what each folder may include
#           ("*": anything; its awaits are still checked).
#   STAMP:  written when every check passes.
# Checks:
#   - an include of a project header from a folder the including folder's library does not
#     link (the layer order of the root CMakeLists.txt);
#   - a lambda inside a co_await expression (g++ 12 frees its captures: name the wait first).
file(STRINGS "${LAYERS}" layer_lines)
set(findings "")
foreach(line IN LISTS layer_lines)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${line}")
  set(folder "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" allowed "${CMAKE_MATCH_2}")
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.hpp")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    string(REGEX MATCHALL "#include \"[a-z_]+(/[a-z_]+)?/" includes "${text}")
    if(allowed STREQUAL "*")
      set(includes "")
    endif()
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)/$" "\\1" target "${include}")
      set(ok FALSE)
      foreach(dir IN LISTS allowed)
        string(LENGTH "${dir}" n)
        string(SUBSTRING "${target}/" 0 ${n} head)
        if(head STREQUAL dir)
          set(ok TRUE)
        endif()
      endforeach()
      # A two-level include names a folder of a folder (app/backends/...): match the first level.
      if(NOT ok)
        string(REGEX REPLACE "/.*$" "" top "${target}")
        list(FIND allowed "${top}" found)
        if(NOT found EQUAL -1)
          set(ok TRUE)
        endif()
      endif()
      if(NOT ok)
        string(APPEND findings "${shown}: includes ${target}/, which ${folder}/ does not link\n")
      endif()
    endforeach()
    # co_await followed, before the end of its statement, by a lambda introducer and body
    # (comments aside: they may show the faulty form).
    string(REGEX REPLACE "//[^\n]*" "" code "${text}")
    string(REGEX MATCHALL "co_await[^;{}]*\\[[^]\\[;]*\\][^;{]*{" lambdas "${code}")
    foreach(found IN LISTS lambdas)
      string(REGEX REPLACE "[\r\n ]+" " " found "${found}")
      string(APPEND findings "${shown}: a lambda inside a co_await expression (name the wait first): ${found}\n")
    endforeach()
  endforeach()
endforeach()
if(findings)
  message(FATAL_ERROR "source check failed:\n${findings}")
endif()
file(WRITE "${STAMP}" "ok\n")
