// The program's start: a second start hands its command line to the running
// instance and ends; otherwise the launcher opens and the loop runs.
#pragma once

// Returns the process's exit code.
int OwlMain(int argc, char** argv);
