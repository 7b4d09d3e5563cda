/*
 * Sets which block buttons, run commands and menus are enabled, through Front(), for each phase of
 * work on a scheme. The block buttons depend on TopicNo: ForkBl from topic 2, DimArBl and WhileBl
 * from topic 3, and ProcBl only at topic 7. InProc picks BegPrBl over BeginBl. EditOptActiv and
 * EditOptDeactiv wrap DrawActiv and DrawDeactiv. InitQuesPrbParam also resets the scroll state and
 * the scheme.
 */
#include "demo/CommandStates.h"

#include "demo/Frontend.h"
#include "demo/ViewControl.h"
#include "scheme/DataBlSch.h"

void DrawActiv() {
  Frontend& f = Front();
  f.SetEnabled(InProc ? Ctl::BegPrBl : Ctl::BeginBl, true);
  for (Ctl c : {Ctl::VarDeclBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl}) f.SetEnabled(c, true);
  if (TopicNo >= 2) f.SetEnabled(Ctl::ForkBl, true);
  if (TopicNo >= 3) {
    f.SetEnabled(Ctl::DimArBl, true);
    f.SetEnabled(Ctl::WhileBl, true);
  }
  if (TopicNo == 7) f.SetEnabled(Ctl::ProcBl, true);
}

void DrawDeactiv() {
  Frontend& f = Front();
  // Both begin buttons are disabled, because DrawActiv may have enabled either one, depending on
  // InProc.
  for (Ctl c : {Ctl::BeginBl, Ctl::BegPrBl, Ctl::VarDeclBl, Ctl::InputBl, Ctl::OutputBl,
                Ctl::AssignBl})
    f.SetEnabled(c, false);
  if (TopicNo >= 2) f.SetEnabled(Ctl::ForkBl, false);
  if (TopicNo >= 3) {
    f.SetEnabled(Ctl::DimArBl, false);
    f.SetEnabled(Ctl::WhileBl, false);
  }
  if (TopicNo == 7) f.SetEnabled(Ctl::ProcBl, false);
}

void EditOptActiv() {
  Frontend& f = Front();
  if (TopicNo == 7 && !InProc) f.SetEnabled(Ctl::ProcOpt, true);
  // While editing, every run command except ReadyBtn is switched off before the block buttons come
  // on.
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn}) f.SetEnabled(c, false);
  DrawActiv();
}

void EditOptDeactiv() {
  Frontend& f = Front();
  f.SetEnabled(Ctl::DeleteBtn, false);
  f.SetEnabled(Ctl::EditBtn, false);
  if (TopicNo == 7) f.SetEnabled(Ctl::ProcOpt, false);
  DrawDeactiv();
}

void InitRunOpt() {
  Frontend& f = Front();
  for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn}) f.SetEnabled(c, false);
  f.SetEnabled(Ctl::RunBtn, true);
  f.SetEnabled(Ctl::ReadyBtn, false);
  f.SetEnabled(Ctl::ReturnOpt, true);
}

void RunOptActiv() {
  Frontend& f = Front();
  f.SetEnabled(Ctl::RunBtn, false);
  f.SetEnabled(Ctl::ReadyBtn, false);
  // During a run to the end, ToEndCommand has already disabled the two step buttons, and they stay
  // off.
  if (!ToEndMode) {
    f.SetEnabled(Ctl::NextBlBtn, true);
    f.SetEnabled(Ctl::ToEndBtn, true);
  }
  f.SetEnabled(Ctl::AbortBtn, true);
}

void InitQuesPrbParam() {
  Frontend& f = Front();
  EditOptActiv();
  f.SetEnabled(Ctl::DesignOpt, true);
  f.SetEnabled(Ctl::DebugOpt, false);
  f.SetEnabled(Ctl::ReadyBtn, false);
  f.SetScrollRange(true, 0, VertScrollMax, 1, CellHeight);
  f.SetScrollRange(false, 0, HorzScrollMax, 1, CellWidth);
  // The positions are zeroed and the bars moved without change events, so the view starts at the
  // top left.
  HorzPos = 0;
  VertPos = 0;
  f.SetScrollBar(true, 0);
  f.SetScrollBar(false, 0);
  // The scheme is reset first, so the views are cleared with the background of the reset scheme's
  // view.
  ResetScheme();
  f.ClearViews(CurrentSchemeView());
}
