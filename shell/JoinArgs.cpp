/*
 * Joins the arguments after argv[0] with blanks; a null one still gets its blank.
 */
#include "shell/JoinArgs.h"

std::string JoinArgs(int argc, const char* const* argv) {
  std::string line;
  if (argv == nullptr) return line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    if (argv[i] != nullptr) line += argv[i];
  }
  return line;
}
