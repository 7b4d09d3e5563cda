// The example of one window program: this unit is compiled once per program, with SKHEMY_EXAMPLE
// naming it (demo_arrays_maxmin, ...), beside the program's shared main (demo_main.cpp). Only the
// example named here is linked into the program.
#include "examples/Examples.h"

#ifndef SKHEMY_EXAMPLE
#error "SKHEMY_EXAMPLE must name the program's example"
#endif

#define SKHEMY_JOIN2(a, b) a##b
#define SKHEMY_JOIN(a, b) SKHEMY_JOIN2(a, b)

const ExampleData& ProgramExample() { return SKHEMY_JOIN(Example_, SKHEMY_EXAMPLE)(); }
