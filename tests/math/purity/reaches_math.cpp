// Compiled with the math core's own include path: its headers are found.
#include "math/ByteIo.h"
#include "math/TInterpreter.h"
