# Checks that every layer under src/ links exactly the layers its units include.
#
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# The layers and their links are the skhemy_layer(...) calls of <tree>/CMakeLists.txt, read in
# the order they stand there. A unit is a .h or .cpp file directly in src/<folder>; it includes
# another layer by a line such as `#include "scheme/Names.h"`, and Qt by any `#include <Q...>`.
# The check fails, naming each fault, when
#   - a unit includes a layer that its layer does not link (the build would still pass, through
#     the include path every layer shares, until the link order happens to differ);
#   - a layer links a layer that none of its units includes;
#   - a layer links one that is declared after it (a layer links only the layers below it, so
#     the graph has no cycle);
#   - a folder of src/ has no layer;
#   - a layer includes Qt without linking a Qt library, or links one without including Qt.
# Other libraries in a link list (not skhemy_*, not Qt6::*) are left alone.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: give the source tree as -DSOURCE_DIR=<tree>")
endif()

file(READ "${SOURCE_DIR}/CMakeLists.txt" _text)
string(REGEX REPLACE "#[^\n]*" "" _text "${_text}")
string(REGEX MATCHALL "skhemy_layer\\([^)]*\\)" _calls "${_text}")

# First pass: every layer's name, folder and link list, in order.
set(_layers "")
set(_twice "")
foreach(_call IN LISTS _calls)
  string(REGEX REPLACE "^skhemy_layer\\(|\\)$" "" _args "${_call}")
  string(STRIP "${_args}" _args)
  string(REGEX REPLACE "[ \t\r\n]+" ";" _args "${_args}")
  list(POP_FRONT _args _name _dir)
  if(_dir IN_LIST _layers)
    list(APPEND _twice "src/${_dir} has two skhemy_layer lines")
  endif()
  list(APPEND _layers ${_dir})
  set(_name_of_${_dir} ${_name})
  set(_dir_of_${_name} ${_dir})
  set(_links_of_${_dir} ${_args})
endforeach()

set(_faults ${_twice})
function(_fault)
  string(CONCAT _text ${ARGN})
  set(_faults ${_faults} "${_text}" PARENT_SCOPE)
endfunction()

# Second pass: each link names a layer declared above, or Qt.
set(_above "")
foreach(_dir IN LISTS _layers)
  set(_name ${_name_of_${_dir}})
  set(_linked_${_dir} "")
  set(_links_qt_${_dir} FALSE)
  foreach(_link IN LISTS _links_of_${_dir})
    if(_link MATCHES "^Qt6::")
      set(_links_qt_${_dir} TRUE)
    elseif(_link MATCHES "^skhemy_")
      if(NOT DEFINED _dir_of_${_link})
        _fault("${_name} links ${_link}, which is no layer")
      elseif(NOT _dir_of_${_link} IN_LIST _above)
        _fault("${_name} links ${_link}, which is declared after it: a layer links only the "
               "layers below it")
      else()
        list(APPEND _linked_${_dir} ${_dir_of_${_link}})
      endif()
    endif()
  endforeach()
  list(APPEND _above ${_dir})
endforeach()

# Every folder of src/ is a layer.
file(GLOB _folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(_folder IN LISTS _folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${_folder}" AND NOT _folder IN_LIST _layers)
    _fault("src/${_folder} has no skhemy_layer line in CMakeLists.txt")
  endif()
endforeach()

# What the units of each layer include, with the first unit that does as the witness.
foreach(_dir IN LISTS _layers)
  set(_name ${_name_of_${_dir}})
  set(_included "")
  set(_qt_unit "")
  file(GLOB _units RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/${_dir}/*.h"
                                           "${SOURCE_DIR}/src/${_dir}/*.cpp")
  list(SORT _units)
  foreach(_unit IN LISTS _units)
    file(STRINGS "${SOURCE_DIR}/${_unit}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "include[ \t]*[<\"]([A-Za-z0-9_]+)/" AND CMAKE_MATCH_1 IN_LIST _layers)
        set(_to ${CMAKE_MATCH_1})
        if(NOT _to STREQUAL _dir AND NOT _to IN_LIST _included)
          list(APPEND _included ${_to})
          set(_witness_${_to} ${_unit})
        endif()
      elseif(_line MATCHES "include[ \t]*<Q" AND NOT _qt_unit)
        set(_qt_unit ${_unit})
      endif()
    endforeach()
  endforeach()

  foreach(_to IN LISTS _included)
    if(NOT _to IN_LIST _linked_${_dir})
      _fault("${_witness_${_to}} includes ${_to}/, but ${_name} does not link ${_name_of_${_to}}")
    endif()
  endforeach()
  foreach(_to IN LISTS _linked_${_dir})
    if(NOT _to IN_LIST _included)
      _fault("${_name} links ${_name_of_${_to}}, but no unit of src/${_dir} includes ${_to}/")
    endif()
  endforeach()
  if(_qt_unit AND NOT _links_qt_${_dir})
    _fault("${_qt_unit} includes Qt, but ${_name} links no Qt library")
  elseif(NOT _qt_unit AND _links_qt_${_dir})
    _fault("${_name} links Qt, but no unit of src/${_dir} includes it")
  endif()
endforeach()

list(LENGTH _layers _count)
if(_faults)
  list(JOIN _faults "\n  " _list)
  message(FATAL_ERROR "The layers' links do not match their includes:\n  ${_list}\n")
endif()
message(STATUS "${_count} layers, each links exactly the layers it includes")
