#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Numbers become 32-bit integers by truncation toward zero; values outside the 32-bit range
// saturate and NaN reads as 0. Shared by every layer (script arguments, sprite arithmetic).
inline int32_t truncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
