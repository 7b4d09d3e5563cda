// What the fuzz targets share: a private folder that is the current folder for the whole run
// (removed at the end), message boxes that go nowhere, and an input written into a file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes the private folder the current folder, on the first call; its path with a trailing
// separator. The fuzzer reads its corpus after the first input has run: give it absolute paths.
const std::string& FuzzFolder();
// Message boxes are counted and not shown (the targets run millions of inputs).
void QuietMessages();
// Writes bytes into a file of the private folder, replacing it; its full path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);
// The input as text, and the input cut into lines at "\n".
std::string AsText(const uint8_t* data, size_t size);
std::vector<std::string> AsLines(const uint8_t* data, size_t size);
// Table files in the folder "Arrays" of the private folder: B16.arr (16 integers), T12.arr (12
// reals after a title line), M.arr (a 3 x 4 matrix), S.arr (2 values, no end marker) and E.arr
// (no values).
void WriteTableFiles();
