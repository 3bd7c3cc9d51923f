/*
 * Recycles memory blocks through one free list per 64-byte size class. Free puts a block on its
 * list for Allocate to take back, so it must get the same size that Allocate was given.
 */
#include "engine/core/frame_pool.hpp"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64; // frames up to 4 KiB are pooled

struct FreeNode {
    FreeNode* next;
};

FreeNode* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    // Rounds up: 64 gives class 0, 65 gives class 1, and 4097 gives class 64, which is not pooled.
    return (size + kGranule - 1) / kGranule - 1;
}

} // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        return ::operator new(size);
    }
    if (FreeNode* node = freeLists[c]) {
        freeLists[c] = node->next;
        return node;
    }
    // Takes the full class size, so that the block can later serve the largest request of its
    // class.
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = freeLists[c];
    freeLists[c] = node;
}

} // namespace engine
