#pragma once
// The program counts its heap allocations so the statistics line and --frame-stats can show them.
void countAllocationsInFrameStats();
