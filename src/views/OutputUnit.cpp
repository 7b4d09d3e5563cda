#include "views/OutputUnit.h"

// TOutPutForm is laid out and drawn by TableFormBase (OutTables.cpp) with the single-table
// view's colours and layout.
