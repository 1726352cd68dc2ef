#pragma once

// Pravello's commands know the driver's collector by this name; it is the
// one both programs share.
#include "runtime/DriverMessages.h"

namespace Pravello {
using ::DriverMessages;
} // namespace Pravello
