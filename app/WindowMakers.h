// The table of window makers the launcher opens its document windows through.
#pragma once

// Registers a maker for every kind the launcher asks for, and the hooks that
// pass the launcher's choices on.
void RegisterWindowMakers();
