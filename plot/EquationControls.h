// The dialog template of each kind's equation form. The controls the
// equation dialog reads and writes are those its template has: edits 211..236,
// radio buttons 251..257, check boxes 271..277 and labels 281..284, so a kind
// lists its controls once, in its "EQUA<code>" template.
#pragma once

#include <cstdint>
#include <string>

// The template name of the dialog of `kind` ("EQUA309" for 209; 213 names
// the polynomial form of 201).
std::string EquationTemplate(std::uint16_t kind);
