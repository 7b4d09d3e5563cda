// The studio "skhemy [FILE]": opens a task, example or scheme file and runs it as the
// demonstrations run their examples. It works in a private folder of its own, removed whichever
// way the program ends: " Выход ", the window manager's close, a signal, the display going away.
#include <QApplication>
#include <QGuiApplication>
#include <QSettings>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classroom/Classroom.h"
#include "codeview/CodePane.h"
#include "predictpanel/PredictMode.h"
#include "platform/Platform.h"
#include "platform/PrivateFolder.h"
#include "platform/Signals.h"
#include "platform/Version.h"
#include "studio/QtTranslations.h"
#include "studio/Spelling.h"
#include "studio/StudioForm.h"
#include "views/ViewKit.h"
#include "window/ProgramEnd.h"

namespace {

constexpr char kUsage[] =
    "Usage: skhemy [FILE]\n"
    "       skhemy --help | --version\n"
    "\n"
    "The studio of Skhemy: opens a task file (.skh), an example file or a scheme file and runs\n"
    "its scheme block by block, with the trace, the guidance and the memory views.\n"
    "\n"
    "  FILE        the file to open at start\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and exit\n";

// When the connection to the display breaks, the platform plugin ends the program with exit(),
// past the window's close: the private folder goes from here then.
TStudioForm* g_form = nullptr;
PrivateFolder* g_folder = nullptr;

void EndAtExit() {
  if (g_form) g_form->EndProgram();
  if (g_folder) g_folder->Remove();
}

}  // namespace

int main(int argc, char** argv) {
  // The options that need no display.
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Text that does not reach its reader (a full disk, a closed output) is no success.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
    }
    if (a == "--version") {
      std::printf("skhemy %s\n", SkhemyVersion());
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
    }
    if (a == "--") {
      if (i + 1 < argc && file.empty()) file = argv[++i];
      if (i + 1 < argc) {
        std::fprintf(stderr, "skhemy: one file at a time\n%s", kUsage);
        return 2;
      }
      break;
    }
    if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "skhemy: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "skhemy: one file at a time\n%s", kUsage);
      return 2;
    }
    file = a;
  }

  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Skhemy"));
  QCoreApplication::setApplicationName(QStringLiteral("skhemy"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(SkhemyVersion()));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.skhemy.Skhemy"));
  // The demonstrations' error box, with the words of its texts spelt correctly.
  SetMessageHandler([](const std::string& text) { ShowErrorBox(CorrectSpelling(text)); });
  // Qt's own windows (files, printing) speak Russian as the studio does; without the
  // translations installed they speak English and nothing else changes.
  InstallQtTranslations(app);

  // The folders of studios killed outright (SIGKILL, a session ended hard) go now; those of
  // studios that still run, and every other user's, stay.
  PrivateFolder::RemoveAbandoned("skhemy");
  PrivateFolder::RemoveAbandoned("skhemy-control");
  PrivateFolder folder;
  std::string why;
  if (!folder.Create("skhemy", why)) {
    std::fprintf(stderr, "skhemy: cannot make a working folder: %s\n", why.c_str());
    return 1;
  }
  g_folder = &folder;
  std::atexit(EndAtExit);

  QSettings settings;
  int status = 0;
  {
    TStudioForm form(folder, settings);
    // step back, the trace table, automatic stepping, a fault stopping the run
    auto* classroom = new Classroom(form, settings);
    classroom->Faults().SetFaultBox(
        [&form](const std::string& text) {
          return RunFaults::StudioFaultBox(CorrectSpelling(text), &form);
        });
    new CodePane(form, classroom, settings);      // " Вид " → "Код"
    new PredictMode(form, *classroom, settings);  // the questions before each step
    if (!file.empty()) form.SetStartFile(QString::fromLocal8Bit(file.c_str()));
    // Ctrl+C, a logout, a kill (any of the ending signals) end the studio as " Выход " does.
    EndOnSignals(app, EndingSignals(), [&form] { form.EndProgram(); });
    g_form = &form;
    form.show();
    status = app.exec();
    g_form = nullptr;
  }
  folder.Remove();
  g_folder = nullptr;
  return status;
}
