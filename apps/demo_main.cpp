// The window program of one worked example. This source is compiled once for the four programs;
// each links it with its own ProgramExample() (demo_example.cpp), so a program carries only its
// own example.
#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "demo/WorkFolder.h"
#include "examples/Examples.h"
#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "platform/Signals.h"
#include "views/ViewKit.h"
#include "window/HelpForm.h"
#include "window/ProgramEnd.h"

// The program's example, from the unit that names it.
const ExampleData& ProgramExample();

namespace {

// The working folder is the program's for its life, or the program says why not (in its message
// box, and on standard error for a start from a terminal) and ends without touching it.
bool ClaimCurrentFolder(const ExampleData& example, FolderLock& lock) {
  const std::string refusal = ClaimWorkFolder(CurrentDir(), example, lock);
  if (refusal.empty()) return true;
  std::string shown = ToUtf8(refusal);
  for (char& c : shown)
    if (c == '\r') c = '\n';
  std::cerr << shown << std::endl;
  ShowError(refusal);
  return false;
}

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
  const ExampleData& example = ProgramExample();
  InstallErrorBox();
  FolderLock lock;
  if (!ClaimCurrentFolder(example, lock)) return EXIT_FAILURE;
  THelpFormBS form(example);
  // Ctrl+C, a logout, a kill (any of the ending signals) end the program as " Выход " does.
  EndOnSignals(app, EndingSignals(), [&form] { form.EndProgram(); });
  g_form = &form;
  std::atexit(EndAtExit);
  form.show();
  const int status = app.exec();
  g_form = nullptr;  // the window closes itself on its way out
  return status;
}
