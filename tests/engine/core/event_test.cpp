// Events: member-function handlers found again by object and function, and changes made while raising.

#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Raises engine::Event with handlers that write to a shared vector, so a test can compare who ran
// and in what order. A Listener writes id * 100 + value: 205 is listener 2 receiving 5. It holds
// plain pointers to the vector and the event, so both must outlive the raises that reach it.
struct Listener {
    std::vector<int>* seen;
    int id;
    engine::Event<int>* event = nullptr;
    void OnValue(int v) { seen->push_back(id * 100 + v); }
    void OnValueRemovingSelf(int v) {
        seen->push_back(id * 100 + v);
        event->Remove(this, &Listener::OnValueRemovingSelf);
    }
    void OnOther(int) {}
};

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
    engine::Event<> e;
    e.Raise();
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, RemoveFindsTheHandlerByObjectAndFunction) {
    std::vector<int> seen;
    engine::Event<int> e;
    Listener a{&seen, 1}, b{&seen, 2};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnOther);
    e.Remove(&a, &Listener::OnValue);
    e.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{205}));
    EXPECT_EQ(e.Count(), 2);
}

TEST(EventTest, HandlersAddedWhileRaisingRunFromTheNextRaise) {
    std::vector<int> seen;
    engine::Event<int> e;
    Listener late{&seen, 9};
    e.Add([&](int v) {
        seen.push_back(v);
        // This runs on both raises, so the second adds another subscription, which again must
        // wait: 902 appears once.
        e.Add(&late, &Listener::OnValue);
    });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 902}));
}

TEST(EventTest, HandlersRemovedWhileRaisingDoNotRunAgain) {
    std::vector<int> seen;
    engine::Event<int> e;
    Listener self{&seen, 1, &e}, victim{&seen, 2};
    e.Add(&self, &Listener::OnValueRemovingSelf);
    // Runs between the other two, so the victim is removed before its turn in the same raise. Only
    // this lambda is left to count.
    e.Add([&](int) { e.Remove(&victim, &Listener::OnValue); });
    e.Add(&victim, &Listener::OnValue);
    e.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{103}));
    e.Raise(4);
    EXPECT_EQ(seen, (std::vector<int>{103}));
    EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, PlainCallablesAreRemovedById) {
    int calls = 0;
    engine::Event<> e;
    // A lambda has no object and function to be found by, so the id must be kept.
    const engine::ListenerId id = e.Add([&] { ++calls; });
    e.Raise();
    e.Remove(id);
    e.Raise();
    EXPECT_EQ(calls, 1);
}

} // namespace
