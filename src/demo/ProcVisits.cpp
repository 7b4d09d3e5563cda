#include "demo/ProcVisits.h"

int CurMenuProc = 0;
int ParamTableDir = 0;
ProcMenuData ProcMenu;

std::string ParamValueText(long double value) { return std::string(); }
ParamTableData BuildParamTable() { return ParamTableData{}; }

void RegisterProcedures() {}
void RefreshProcMenu() {}
void CheckProcMenu() {}
void ProcedureClick(int k) {}
void Procedure1Click() { ProcedureClick(1); }
void Procedure2Click() { ProcedureClick(2); }
void Procedure3Click() { ProcedureClick(3); }
void Procedure4Click() { ProcedureClick(4); }
void EnterCurProcedure() {}
void PrepareProcedureEnter() {}
void PrepareProgramEnter() {}
void LeaveProcedure() {}
void ReturnFromVisit() {}
void CallStep() {}
void ReturnStep() {}
void AbortInProcedure() {
  if (InProc) LeaveProcedure();
}
