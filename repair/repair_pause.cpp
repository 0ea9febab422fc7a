// RepairPause: the busy pause after each of the repair's first three steps.
#include "repair/one_key_repair.h"

// The countdown lives in registers: the empty asm statement tells the compiler the counter may
// change behind its back, so the loop can neither be removed nor folded into a constant, and it
// touches no memory.
uint64_t RepairPause(uint64_t steps) {
  uint64_t counted = 0;
  for (uint64_t n = steps; n != 0; --n) {
    asm volatile("" : "+r"(n));
    ++counted;
  }
  return counted;
}
