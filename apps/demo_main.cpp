// The window program of one worked example. The same source is built once per example, with
// SKHEMY_EXAMPLE naming the program (demo_arrays_maxmin, ...); the program carries only its own
// example.
#include <QApplication>

#include <csignal>
#include <cstdlib>

#include "examples/Examples.h"
#include "views/ViewKit.h"
#include "window/HelpForm.h"
#include "window/ProgramEnd.h"

#ifndef SKHEMY_EXAMPLE
#error "SKHEMY_EXAMPLE must name the program's example"
#endif

#define SKHEMY_JOIN2(a, b) a##b
#define SKHEMY_JOIN(a, b) SKHEMY_JOIN2(a, b)

namespace {

// When the connection to the display breaks (the X server ends, the window is killed with
// xkill), the platform plugin ends the program with exit(), past the window's close: the working
// files go from here then.
THelpFormBS* g_form = nullptr;

void EndAtExit() {
  if (g_form) g_form->EndProgram();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const ExampleData& example = SKHEMY_JOIN(Example_, SKHEMY_EXAMPLE)();
  InstallErrorBox();
  THelpFormBS form(example);
  // Ctrl+C, a logout or a kill end the program as " Выход " does.
  EndOnSignals(app, {SIGINT, SIGTERM, SIGHUP}, [&form] { form.EndProgram(); });
  g_form = &form;
  std::atexit(EndAtExit);
  form.show();
  const int status = app.exec();
  g_form = nullptr;  // the window closes itself on its way out
  return status;
}
