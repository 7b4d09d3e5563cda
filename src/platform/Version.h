// The program's version, as "О программе" shows it.
#pragma once

inline const char* SkhemyVersion() { return "1.0.0"; }
