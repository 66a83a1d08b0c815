// The identifier pairs this driver's detection tries, in order: the whole shared table.
#pragma once

#include "scopecore/device_ids.h"

namespace dsow3 {

using scopecore::kBoardIds;

} // namespace dsow3
