/*
 * Both constructors value-initialise the shared base, which zeroes its fields.
 */
#include <tqx/TQXGUID.h>

namespace TQX {

TQXGUID::TQXGUID() : TQXGUIDBase{} {}

TQXEID::TQXEID() : TQXGUIDBase{} {}

}  // namespace TQX
