/*
 * Keeps the front end the engine talks to. Front() returns the one that was set, or else a static
 * silent one. The silent one answers only the pure calls and gives the standard view size. CtlName
 * maps each Ctl value to its name by position.
 */
#include "demo/Frontend.h"

namespace {

// Drops every call: the engine's channel when no window, runner or test listens.
class SilentFrontend : public Frontend {
public:
  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
};

Frontend* g_frontend = nullptr;

}  // namespace

Frontend* CurrentFrontend() { return g_frontend; }
void SetFrontend(Frontend* frontend) { g_frontend = frontend; }

Frontend& Front() {
  // This static local lives until the program ends, so the returned reference stays valid.
  static SilentFrontend silent;
  return g_frontend ? *g_frontend : silent;
}

const char* CtlName(Ctl c) {
  static const char* const names[] = {
      "RunBtn",    "NextBlBtn", "ToEndBtn",   "AbortBtn",  "ReadyBtn",   "DeleteBtn",
      "EditBtn",   "BeginBl",   "BegPrBl",    "VarDeclBl", "DimArBl",    "InputBl",
      "OutputBl",  "AssignBl",  "ForkBl",     "WhileBl",   "ProcBl",     "StartOpt",
      "DesignOpt", "DebugOpt",  "ProcOpt",    "NewProc",   "FileProc",   "SaveProc",
      "DeleteProc", "Separator4", "Procedure1", "Procedure2", "Procedure3", "Procedure4",
      "HelpOptH",  "ReturnOpt"};
  // The names must follow the enum's order, and a control added without a name fails to compile.
  static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Ctl::Count_));
  const int i = static_cast<int>(c);
  // A value cast from outside the enum's range gives "?" instead of reading past the array.
  if (i < 0 || i >= static_cast<int>(Ctl::Count_)) return "?";
  return names[i];
}
