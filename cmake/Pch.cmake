# Precompiled headers: the headers of the standard library, Qt and GoogleTest that most units
# include are parsed once per build, in a small target of their own, and every unit of the
# targets that take them starts from that parse (REUSE_FROM). The small target is compiled with
# the options of the targets that take it (the tests' own, the fuzzer's instrumentation of the
# libraries): a compiler takes a precompiled header only with the options it was made with. The project's own headers stay
# out: they change often, and a changed precompiled header recompiles every unit that uses it.
#
#   skhemy_use_pch(<target> core|gui|widgets|tests|qttests)
#     core     the standard library                        (the plain C++ layers)
#     gui      the standard library and Qt Gui             (the drawing)
#     widgets  the standard library and Qt Widgets        (the window layers)
#     tests    the standard library and GoogleTest         (the tests of the plain layers)
#     qttests  all of them and Qt Test                     (the window tests)
#
# A unit must still include what it uses: the layer check reads the include lines, and a build
# without SKHEMY_PCH (or another compiler) must compile as well.

set(_skhemy_pch_std <string> <vector> <algorithm> <cstdint> <filesystem> <cmath> <functional>
    <cstdlib> <memory> <map> <set> <sstream> <cstdio> <fstream> <ostream> <cstring> <tuple>
    <utility> <optional> <array> <limits> <iterator>)
set(_skhemy_pch_gui <QColor> <QFont> <QFontMetrics> <QGuiApplication> <QImage> <QPainter>
    <QPoint> <QRect> <QSize> <QString>)
set(_skhemy_pch_widgets <QAction> <QApplication> <QColor> <QDialog> <QEvent> <QFont>
    <QFontMetrics> <QFrame> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMenu>
    <QMenuBar> <QMessageBox> <QObject> <QPainter> <QPoint> <QPushButton> <QRect> <QScreen>
    <QScrollBar> <QSettings> <QSize> <QString> <QTextDocument> <QTextEdit> <QTimer>
    <QToolButton> <QWidget>)
set(_skhemy_pch_gtest <gtest/gtest.h>)
set(_skhemy_pch_qttest <QTest>)

# The targets that hold the parse, made when first asked for. Each is compiled with the flags of
# the targets that reuse it: Qt's position-independent code and definitions, GoogleTest's.
function(_skhemy_pch_donor kind)
  set(_donor skhemy_pch_${kind})
  if(TARGET ${_donor})
    return()
  endif()
  set(_unit ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${_unit} CONTENT "// The unit that holds the precompiled headers.\n")
  add_library(${_donor} OBJECT ${_unit})
  set(_headers ${_skhemy_pch_std})
  if(kind STREQUAL "gui")
    list(APPEND _headers ${_skhemy_pch_gui})
    target_link_libraries(${_donor} PRIVATE Qt6::Gui)
  endif()
  if(kind STREQUAL "widgets" OR kind STREQUAL "qttests")
    list(APPEND _headers ${_skhemy_pch_widgets})
    target_link_libraries(${_donor} PRIVATE Qt6::Widgets)
  endif()
  if(kind STREQUAL "tests" OR kind STREQUAL "qttests")
    list(APPEND _headers ${_skhemy_pch_gtest})
    target_link_libraries(${_donor} PRIVATE GTest::gtest)
  endif()
  if(kind STREQUAL "qttests")
    list(APPEND _headers ${_skhemy_pch_qttest})
    target_link_libraries(${_donor} PRIVATE Qt6::Test)
  endif()
  if(kind STREQUAL "tests" OR kind STREQUAL "qttests")
    target_compile_options(${_donor} PRIVATE ${SKHEMY_TEST_COMPILE_OPTIONS})
  else()
    skhemy_fuzz_instrument(${_donor})
  endif()
  target_precompile_headers(${_donor} PRIVATE ${_headers})
endfunction()

function(skhemy_use_pch target kind)
  if(NOT SKHEMY_PCH)
    return()
  endif()
  _skhemy_pch_donor(${kind})
  target_precompile_headers(${target} REUSE_FROM skhemy_pch_${kind})
endfunction()
