// The command line as one line of text: what the launcher opens at its first
// paint and what a second start hands to the running instance.
#pragma once

#include <string>

// "" with no arguments, else argv[1] followed by one blank and each further
// argument, in order; no quoting is added. A null argument counts as "".
std::string JoinArgs(int argc, const char* const* argv);
