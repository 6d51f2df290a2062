/*
 * Replaces the global operator new and delete with versions on top of malloc and free that note,
 * per thread, how many allocations were asked for and the size of the latest. The plain and
 * aligned forms each have a helper that does the counting, and the nothrow forms wrap the plain
 * one. Deletes change neither value, so a caller measures a stretch of code by the difference
 * between two readings on the same thread.
 */
#include "support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Constant initial values need no code at thread start, so even the earliest operator new can use
// them.
thread_local long allocations = 0;
thread_local std::size_t lastSize = 0;

void* countedAllocation(std::size_t size) {
  ++allocations;
  lastSize = size;
  // malloc(0) may return null, which would pass for a failure, so one byte is asked for; lastSize
  // still says 0.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  return block;
}

void* countedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  lastSize = size;
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
  // 128. Size 0 stays 0 here and is raised to one alignment unit below.
  const std::size_t rounded = (size + align - 1) / align * align;
  void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (!block) throw std::bad_alloc();
  return block;
}

void* countedAllocationOrNull(std::size_t size) noexcept {
  try {
    // An exception leaving a noexcept function would end the program, so the failure becomes the
    // null that nothrow callers test for.
    return countedAllocation(size);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

namespace brivel::testing {

long allocationsOnThisThread() { return allocations; }
std::size_t lastAllocationSizeOnThisThread() { return lastSize; }

}  // namespace brivel::testing

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocationOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocationOrNull(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAlignedAllocation(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAlignedAllocation(size, a); }
// free takes blocks from both malloc and aligned_alloc and ignores null, so the delete forms need
// neither size nor alignment.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
