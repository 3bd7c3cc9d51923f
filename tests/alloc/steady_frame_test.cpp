// A steady frame makes no heap allocation: counted by replacing the global operator new in this program.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// For the other tests of this program.
long AllocationCount() {
    return allocations.load();
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The no-throw form too (standard algorithms take their temporary buffers with it), so that every
// block this program frees came from these functions.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Ticker : public engine::BehaviourOf<Ticker> {
public:
    float total = 0;
    void Update() override { total += time().deltaTime; }
    void LateUpdate() override { total -= 0.5f * time().deltaTime; }
};

class Waiter : public engine::BehaviourOf<Waiter> {
public:
    int laps = 0;
    engine::Routine Loop() {
        for (;;) {
            co_await engine::WaitForSeconds(0.25f);
            ++laps;
            co_await engine::NextFrame();
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

TEST(SteadyFrameTest, MakesNoHeapAllocation) {
    engine::World world;
    for (int i = 0; i < 200; ++i) {
        auto& o = world.CreateObject("o");
        o.AddBehaviour<Ticker>();
        o.AddBehaviour<Waiter>();
    }
    for (int i = 0; i < 120; ++i) { // warm up: starts, first routine frames
        world.Step(1.0f / 60.0f);
    }
    const long before = allocations.load();
    for (int i = 0; i < 600; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(world.FindObjectOfType<Waiter>()->laps, 10);
}

} // namespace
