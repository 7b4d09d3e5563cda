#include "classroom/ClassroomFront.h"

#include "classroom/RunFaults.h"
#include "classroom/ValueEntry.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

ClassroomFront::ClassroomFront(WindowFront& window, QWidget* owner, RunLog& log)
    : window_(window), owner_(owner), log_(log) {}

void ClassroomFront::EndStep() {
  if (!log_.OpenStep()) return;
  log_.EndStep(ChangedValues(before_, CurrentStoreValues()));
  emit stepsChanged();
}

void ClassroomFront::StepStarted(int row, int col) {
  EndStep();
  const bool logging = log_.Active();
  if (log_.Room()) {
    before_ = CurrentStoreValues();
    log_.BeginStep(row, col);
    emit stepsChanged();
  } else if (logging) {
    emit stepsChanged();  // the log has just overflowed
  }
  if (faults_) faults_->StepStarted(row, col);
  window_.StepStarted(row, col);
}

void ClassroomFront::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                                const std::string& text) {
  // After a fault the block computed nothing: what it would write waits for the fault's line.
  if (faults_ && faults_->HoldTrace(row, yOffset, text)) return;
  if (StepRecord* s = log_.OpenStep()) s->Traces.push_back(text);
  window_.TraceWrite(row, yOffset, colour, underline, text);
}

void ClassroomFront::ProcessPendingEvents() {
  // A run to the end stops at a fault, as an abort stops it; RunFaults then takes the run back
  // to stepping, waiting at the faulty block.
  if (faults_ && faults_->StopRunToEnd()) {
    Aborted = true;
    return;
  }
  ++inEvents_;
  window_.ProcessPendingEvents();
  --inEvents_;
}

void ClassroomFront::WaitForEvents() {
  if (faults_ && faults_->StopRunToEnd()) {
    Aborted = true;
    return;
  }
  ++inEvents_;
  window_.WaitForEvents();
  --inEvents_;
}

void ClassroomFront::ShowValueEntry(const ValueEntryContent& content) { EnterValue(content); }

std::string ClassroomFront::EnterValue(const ValueEntryContent& content) {
  std::string text;
  if (pass_ && content.FieldEnabled && !Trim(content.FieldText).empty()) {
    text = content.FieldText;
  } else {
    StudioInputForm form(content, owner_, window_.ModalWindowZoom());
    inEntry_ = true;
    form.RunModal();
    inEntry_ = false;
    // The blanks around a typed number are the learner's slip, not part of the value.
    text = content.FieldEnabled ? Trim(form.FieldText()) : content.FieldText;
  }
  if (log_.Active()) log_.AddEntry(text);
  return text;
}

void ClassroomFront::ShowVariablesView(const VariablesViewContent& content) {
  if (!pass_) window_.ShowVariablesView(content);
}

void ClassroomFront::ShowTablesView(const TableViewContent& content) {
  if (!pass_) window_.ShowTablesView(content);
}

void ClassroomFront::ShowSingleTableView(const TableViewContent& content) {
  if (!pass_) window_.ShowSingleTableView(content);
}

void ClassroomFront::ShowParamTable(const ParamTableData& content) {
  if (!pass_) window_.ShowParamTable(content);
}
