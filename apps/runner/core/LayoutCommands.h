// skhemy-run --check-layout FILE: whether every scheme of a task file (its [scheme] and each
// [procedure] section), a scheme file or an example file is laid out as the editor lays it out
// ("ok"), or the message naming the scheme and the first cell that breaks the layout rules.
// skhemy-run --relayout FILE OUT: the same file with every scheme laid out anew, read as its
// flow goes (a scheme written by hand gets its line pieces, placeholders, arrows and levels); a
// task keeps everything else as it was.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs the command when args hold one of the two options; returns its exit status: 0 ok (or
// written), 1 a scheme breaks the layout rules, 2 bad arguments or a file that cannot be read
// (it cannot be opened, is of no known kind, or the program's readers refuse its content) or
// cannot be written. Returns -1 when args are no layout command.
int RunLayoutCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage lines of the two commands.
std::string LayoutUsage();
