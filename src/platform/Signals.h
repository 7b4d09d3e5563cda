// The signals that end a program from outside, and a folder that goes with the program when one
// of them ends it.
#pragma once

#include <string>
#include <vector>

// The signals a program sees when it is ended from outside or its output goes away: Ctrl+C
// (SIGINT), Ctrl+\ (SIGQUIT), a kill (SIGTERM), a logout (SIGHUP), the user's signals (SIGUSR1,
// SIGUSR2), an alarm (SIGALRM) and a closed pipe (SIGPIPE). Only SIGKILL (and SIGSTOP) cannot
// be seen.
const std::vector<int>& EndingSignals();
// Whether the program was started with the signal ignored and should leave it so: only SIGHUP,
// which nohup ignores on purpose. (A script's background job starts with SIGINT and SIGQUIT
// ignored only so that Ctrl+C meant for the script does not reach it; sent on purpose, they end
// it as they end any program.)
bool SignalIgnored(int sig);

// The folder to remove, with everything in it, when an ending signal comes; empty: none. The
// program must have called RemoveFolderOnEndingSignals for this to take effect.
void SetFolderToRemoveOnSignal(const std::string& path);

// Installs the handler of the ending signals not ignored: it removes the folder set above (with calls that
// are safe inside a signal handler only) and then lets the signal end the program as it would
// have without the handler (the same exit status, the shell sees the same signal).
void RemoveFolderOnEndingSignals();

// Removes a folder and everything in it down to a few levels, without following links, with
// calls that are safe inside a signal handler only. False when something stayed.
bool RemoveTreeSignalSafe(const char* path);
