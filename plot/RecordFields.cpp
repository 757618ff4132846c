/*
 * Words the error thrown when a view is given a record of another kind.
 */
#include "plot/RecordFields.h"

namespace fields {

WrongKind::WrongKind(const char* view, std::uint16_t kind)
    : std::logic_error("Error interno: un registro de tipo " + std::to_string(kind) + " no tiene los campos de " +
                       view) {}

}  // namespace fields
