// The yardstick for the repair's pause: the same register-only countdown, compiled here.
#pragma once

#include <cstdint>

uint64_t ReferenceCountdown(uint64_t steps);
