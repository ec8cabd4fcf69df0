#pragma once
// Takes a file's bytes a part at a time, in order, as an encoder makes them; false when
// they cannot be kept, which stops the encoder. Never throws.
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <functional>

using ByteSink = std::function<bool(const BYTE* part, size_t size)>;
