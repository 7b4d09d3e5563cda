// The window program of one worked example. The same source is built once per example, with
// SKHEMY_EXAMPLE naming the program (demo_arrays_maxmin, ...); the program carries only its own
// example.
#include <QApplication>

#include "examples/Examples.h"
#include "views/ViewKit.h"
#include "window/HelpForm.h"

#ifndef SKHEMY_EXAMPLE
#error "SKHEMY_EXAMPLE must name the program's example"
#endif

#define SKHEMY_JOIN2(a, b) a##b
#define SKHEMY_JOIN(a, b) SKHEMY_JOIN2(a, b)

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const ExampleData& example = SKHEMY_JOIN(Example_, SKHEMY_EXAMPLE)();
  InstallErrorBox();
  THelpFormBS form(example);
  form.show();
  return app.exec();
}
