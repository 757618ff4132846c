#include "tools/SearchSteps.h"

#include "platform/Resources.h"

std::string search::FailureText(int code) { return platform::LoadString(code > kFound ? kTooManyText : kNotFoundText); }
