// The one file of the program that replaces operator new with the counting one, so each frame's
// allocations can be shown (F3, --frame-stats): the game thread's, as each frame counts them.
#include "CountingNew.h"

#include "engine/base/AllocationCounter.h"
#include "engine/runtime/FrameStats.h"

void countAllocationsInFrameStats() {
    eng::FrameStats::setAllocationCounter(&eng::allocations::countOnThisThread);
}
