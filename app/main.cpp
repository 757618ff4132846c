// Kurvato's entry: fills the table of window makers the launcher opens its
// windows through, then starts the program.
#include "app/WindowMakers.h"
#include "shell/OwlMain.h"

int main(int argc, char** argv) {
  RegisterWindowMakers();
  return OwlMain(argc, argv);
}
