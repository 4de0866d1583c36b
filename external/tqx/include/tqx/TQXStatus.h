// Status results of the agent framework: 0 is success.
#pragma once

namespace TQX {

inline constexpr int TQX_OK = 0;
inline constexpr int TQX_E_FORMAT = 1;     // a text is not in the expected form
inline constexpr int TQX_E_NOT_FOUND = 2;  // a message holds no such element
inline constexpr int TQX_E_TYPE = 3;       // a message element holds another kind of value

}  // namespace TQX
