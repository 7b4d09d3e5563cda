// Installing the program's example at activation and removing its working files at close.
//
// The working folder is the current folder at activation (WorkDir, with a trailing separator).
// Table examples keep their table file in the folder "Arrays" there (ArraysDir). The example
// file "$$HelpEx14.txt" is written and split into the scheme file "$$HelpSch.txt"; the trace
// picture of a procedure visit goes to "$$BmpTFile.bmp".
#pragma once

#include <string>

#include "examples/Examples.h"

// The example the program installs; null until one is selected.
void SelectExample(const ExampleData& example);
const ExampleData* SelectedExample();

// WorkDir, ArraysDir (table examples only), BmpFile, SchemeFile and TaskFile from the current
// folder; the tables folder is created (an existing folder is no obstacle).
void SetWorkPaths();
// Writes the table files of a table example into ArraysDir, creating or replacing them.
void WriteExampleTable();
// Writes the correct scheme of the example as an example file to path, replacing the file.
void WriteExampleFile(const std::string& path);
// ProblemText and TestSpec; the test specification parsed into the task stores (an empty one
// leaves them empty, without a message); the example file written to TaskFile and split into
// SchemeFile and the procedure files. False when the example file could not be split (its
// message shown).
bool SetupExample();

// The steps of activation that concern the example, in order: paths and table file
// (PrepareWorkFiles), then, after the window has reset its state and the grid, SetupExample and
// ReadScheme(SchemeFile) (InstallExample). The caller then registers the procedures found
// (ProcVisits.h). InstallExample is true when the main scheme was read whole, without a fault:
// a scheme that cannot run at all (an unreadable file, a bad cell, a row count other than the
// declared one) gives false, after its messages.
void PrepareWorkFiles();
bool InstallExample();

// The clean-up at close: the picture file, the scheme file, the example file and, for a table
// example, the table files and their folder. Missing files and a folder that is not empty are
// passed over silently. Procedure scheme files stay.
void DeleteWorkFiles();
