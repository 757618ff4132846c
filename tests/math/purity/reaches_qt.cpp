// Compiled with the math core's own include path: must not compile.
#include <QString>
