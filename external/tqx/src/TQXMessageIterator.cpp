/*
 * Defines the iterator's virtual destructor out of line, with default behaviour.
 */
#include <tqx/TQXMessageIterator.h>

namespace TQX {

TQXMessageIterator::~TQXMessageIterator() = default;

}  // namespace TQX
