#include "bench/reference_countdown.h"

// Kept out of line, in its own file, so that it is compiled and called exactly as the real
// pause is: the counter stays in a register and the loop cannot be folded away.
__attribute__((noinline)) uint64_t ReferenceCountdown(uint64_t steps) {
  uint64_t counted = 0;
  for (uint64_t n = steps; n != 0; --n) {
    asm volatile("" : "+r"(n));
    ++counted;
  }
  return counted;
}
