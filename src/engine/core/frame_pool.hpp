#pragma once
// A free-list allocator for coroutine frames: after the first few routines of each size have run, starting
// a routine no longer touches the heap. Main thread only.

#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
};

} // namespace engine
