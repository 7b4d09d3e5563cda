# The layer check (cmake/CheckLayers.cmake) on small trees, one per case: each tree is written
# under WORK_DIR, checked, and the outcome compared with what the case expects.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P check_cases.cmake
cmake_minimum_required(VERSION 3.25)

set(_failed "")

# check_case(<name> <expected: a regular expression over the check's output, "^$" for none>
#            LAYERS <skhemy_layer lines> UNITS <path> <text> [<path> <text>...])
function(check_case name expected)
  cmake_parse_arguments(PARSE_ARGV 2 C "" "LAYERS" "UNITS")
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/CMakeLists.txt" "${C_LAYERS}\n")
  while(C_UNITS)
    list(POP_FRONT C_UNITS path text)
    file(WRITE "${root}/src/${path}" "${text}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(expected STREQUAL "^$")
    if(NOT rc EQUAL 0)
      list(APPEND _failed "${name}: expected to pass, failed with\n${out}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND _failed "${name}: expected to fail with \"${expected}\", passed")
  elseif(NOT out MATCHES "${expected}")
    list(APPEND _failed "${name}: expected \"${expected}\", got\n${out}")
  endif()
  set(_failed "${_failed}" PARENT_SCOPE)
endfunction()

set(_two "skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_high high skhemy_low)")

# Same-folder includes, system headers and a folder name that is no layer do not count; the
# comment line is not a layer; a call may span lines.
check_case(Matching "^$"
  LAYERS "# skhemy_layer(skhemy_low low skhemy_high)
skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_high high\n  skhemy_low)"
  UNITS low/Low.h "#include <string>\n#include <sys/stat.h>"
        high/High.cpp "#include \"high/High.h\"\n#include \"low/Low.h\""
        high/High.h "#include \"nothigh/X.h\"")
check_case(DeclaredTwice "src/low has two skhemy_layer lines"
  LAYERS "${_two}\nskhemy_layer(skhemy_low2 low)"
  UNITS low/Low.h "" high/High.h "#include \"low/Low.h\"")
check_case(IncludedButNotLinked
  "src/high/High.cpp includes low/, but skhemy_high does not link skhemy_low"
  LAYERS "skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_high high)"
  UNITS low/Low.h "" high/High.cpp "  #  include \"low/Low.h\"")
check_case(LinkedButNotIncluded
  "skhemy_high links skhemy_low, but no unit of src/high includes low/"
  LAYERS "${_two}"
  UNITS low/Low.h "" high/High.cpp "#include \"high/High.h\"")
check_case(LinksALayerDeclaredAfterIt
  "skhemy_low links skhemy_high, which is declared after it"
  LAYERS "skhemy_layer(skhemy_low low skhemy_high)\nskhemy_layer(skhemy_high high skhemy_low)"
  UNITS low/Low.h "#include \"high/High.h\"" high/High.h "#include \"low/Low.h\"")
check_case(LinksNoLayer "skhemy_high links skhemy_nowhere, which is no layer"
  LAYERS "skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_high high skhemy_low skhemy_nowhere)"
  UNITS low/Low.h "" high/High.h "#include \"low/Low.h\"")
check_case(FolderWithoutLayer "src/stray has no skhemy_layer line"
  LAYERS "${_two}"
  UNITS low/Low.h "" high/High.h "#include \"low/Low.h\"" stray/Stray.h "")
check_case(QtWithoutItsLibrary "src/high/High.cpp includes Qt, but skhemy_high links no Qt library"
  LAYERS "${_two}"
  UNITS low/Low.h "" high/High.cpp "#include \"low/Low.h\"\n#include <QImage>")
check_case(QtLibraryWithoutQt "skhemy_high links Qt, but no unit of src/high includes it"
  LAYERS "skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_high high skhemy_low Qt6::Gui)"
  UNITS low/Low.h "" high/High.cpp "#include \"low/Low.h\"")
# Every fault is named, not only the first.
check_case(EveryFaultNamed
  "includes low/, but skhemy_mid does not link.*includes low/, but skhemy_high does not link"
  LAYERS "skhemy_layer(skhemy_low low)\nskhemy_layer(skhemy_mid mid)
skhemy_layer(skhemy_high high)"
  UNITS low/Low.h "" mid/Mid.h "#include \"low/Low.h\"" high/High.h "#include \"low/Low.h\"")

file(REMOVE_RECURSE "${WORK_DIR}")
if(_failed)
  list(JOIN _failed "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "every case of the layer check as expected")
