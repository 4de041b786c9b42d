#pragma once

// The benchmark program replaces the global operator new and delete (AllocationCounter.cpp)
// so that benchmarks can count the allocations a piece of code makes.
class AllocationCounter {
  public:
    // Allocations made through operator new since the program started.
    static long count();
};
