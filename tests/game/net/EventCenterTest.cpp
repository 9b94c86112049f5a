// Event bus: subscription order, no double subscription, destroyed and self-removing receivers
// during a post, and removing a whole event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/EventCenter.h"

namespace {

// Checks the event bus by letting receivers write a line into one shared log and comparing that
// log, order included, after the posts. Recorder stands for handler objects and the two free
// functions for plain callbacks. A Recorder can also run a hook while it is being called, which is
// how the later cases change subscriptions in the middle of a post. The log is a static inside the
// function, so it exists before its first use and lasts across tests.
std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Handler {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void handleEvents(int eventId, void* data) override {
    // With data the entry reads b:21:2, without it a:7. The pointer is read as an int, so a post
    // that reaches a Recorder must pass an int or null.
    calls().push_back(name_ + ":" + std::to_string(eventId) +
                      (data ? ":" + std::to_string(*static_cast<int*>(data)) : ""));
    // Runs after the entry is written, so the call is on record whatever the hook then does to the
    // bus.
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::string name_;
};

void functionOne(void*) { calls().push_back("f1"); }
// Logs f2:-1 when the post carried no data.
void functionTwo(void* data) {
  calls().push_back("f2:" + std::to_string(data ? *static_cast<int*>(data) : -1));
}

// The bus is process-wide: each case starts from an empty call log and takes its functions off
// again (its handlers leave by themselves when they go out of scope).
class EventBus : public ::testing::Test {
 protected:
  void SetUp() override { calls().clear(); }
  void TearDown() override {
    // Covers ids 0 to 63. A case that subscribes a function to a higher id would leave it on the
    // bus for the cases that follow.
    for (int eventId = 0; eventId < 64; ++eventId) {
      EventCenter::unsubscribe(eventId, functionOne);
      EventCenter::unsubscribe(eventId, functionTwo);
    }
  }
};

}  // namespace

TEST_F(EventBus, PostCallsHandlersThenFunctionsInSubscriptionOrder) {
  Recorder a("a"), b("b");
  EventCenter::subscribe(21, functionTwo);
  EventCenter::subscribe(21, &b);
  EventCenter::subscribe(21, functionOne);
  EventCenter::subscribe(21, &a);
  int item = 2;
  EventCenter::post(21, &item);
  // The subscriptions were functionTwo, b, functionOne, a. Handlers come first as a group, so b
  // and a precede f2 and f1, and each group keeps its own order.
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:21:2", "a:21:2", "f2:2", "f1"}));
  EXPECT_EQ(a.subscribedEvents(), std::vector<int>{21});
}

TEST_F(EventBus, SubscribingTwiceDeliversOnce) {
  Recorder a("a");
  EventCenter::subscribe(7, &a);
  EventCenter::subscribe(7, &a);
  EventCenter::subscribe(7, functionOne);
  EventCenter::subscribe(7, functionOne);
  // The casts choose the overload. A null receiver must be ignored, since the post below expects
  // just the two real ones.
  EventCenter::subscribe(7, static_cast<Handler*>(nullptr));
  EventCenter::subscribe(7, static_cast<EventFunction>(nullptr));
  EventCenter::post(7);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:7", "f1"}));
  EXPECT_EQ(a.subscribedEvents().size(), 1u);
}

TEST_F(EventBus, PostingAnUnknownIdDoesNothingAndCreatesNothing) {
  EventCenter::post(40);
  EXPECT_FALSE(EventCenter::dispatcher().hasEvent(40));
  Recorder a("a");
  EventCenter::unsubscribe(40, &a);
  EventCenter::unsubscribe(40, functionOne);
  EventCenter::unsubscribe(40);
  EXPECT_FALSE(EventCenter::dispatcher().hasEvent(40));
  EXPECT_TRUE(calls().empty());
}

TEST_F(EventBus, DestroyedHandlerIsNeverCalledAgain) {
  Recorder kept("kept");
  {
    // Subscribed to 27 ahead of kept, so the post has to get past the place of the destroyed
    // handler. Event 8 is left with no receiver at all.
    Recorder gone("gone");
    EventCenter::subscribe(27, &gone);
    EventCenter::subscribe(8, &gone);
    EventCenter::subscribe(27, &kept);
  }
  EventCenter::post(27);
  EventCenter::post(8);
  EXPECT_EQ(calls(), std::vector<std::string>{"kept:27"});
}

TEST_F(EventBus, UnsubscribingOneReceiverKeepsTheOthers) {
  Recorder a("a"), b("b");
  EventCenter::subscribe(12, &a);
  EventCenter::subscribe(12, &b);
  EventCenter::subscribe(13, &a);
  EventCenter::subscribe(12, functionOne);
  EventCenter::unsubscribe(12, &a);
  EventCenter::unsubscribe(12, functionOne);
  EventCenter::post(12);
  EventCenter::post(13);
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:12", "a:13"}));
  EXPECT_EQ(a.subscribedEvents(), std::vector<int>{13});
}

TEST_F(EventBus, UnsubscribingAWholeEventClearsEveryHandlersList) {
  Recorder a("a"), b("b");
  EventCenter::subscribe(10, &a);
  EventCenter::subscribe(10, &b);
  EventCenter::subscribe(9, &b);
  EventCenter::subscribe(10, functionOne);
  EventCenter::unsubscribe(10);
  EXPECT_FALSE(EventCenter::dispatcher().hasEvent(10));
  EXPECT_TRUE(a.subscribedEvents().empty());
  EXPECT_EQ(b.subscribedEvents(), std::vector<int>{9});
  EventCenter::post(10);
  EXPECT_TRUE(calls().empty());
  EventCenter::subscribe(10, &a);  // the event comes back on the next subscription
  EventCenter::post(10);
  EXPECT_EQ(calls(), std::vector<std::string>{"a:10"});
}

TEST_F(EventBus, HandlerThatUnsubscribesItselfDuringPostLetsTheNextOneRun) {
  Recorder first("first"), second("second");
  first.onEvent = [&] {
    EventCenter::unsubscribe(12, &first);
    EventCenter::unsubscribe(13, &first);
  };
  EventCenter::subscribe(12, &first);
  EventCenter::subscribe(13, &first);
  EventCenter::subscribe(12, &second);
  EventCenter::post(12);
  // The second post shows that first is really gone, while the post above shows that its removal
  // did not make the walk skip second.
  EventCenter::post(12);
  EXPECT_EQ(calls(), (std::vector<std::string>{"first:12", "second:12", "second:12"}));
}

TEST_F(EventBus, HandlerDestroyedDuringPostIsSkipped) {
  auto doomed = std::make_unique<Recorder>("doomed");
  Recorder killer("killer"), after("after");
  // killer subscribes before doomed, so doomed is destroyed while its own turn is still to come in
  // the same post.
  killer.onEvent = [&] { doomed.reset(); };
  EventCenter::subscribe(26, &killer);
  EventCenter::subscribe(26, doomed.get());
  EventCenter::subscribe(26, &after);
  EventCenter::post(26);  // under ASan a call to the freed handler would be reported here
  EXPECT_EQ(calls(), (std::vector<std::string>{"killer:26", "after:26"}));
}

TEST_F(EventBus, RemovingTheWholeEventDuringPostStopsTheWalk) {
  Recorder first("first"), second("second");
  // Neither second nor functionOne may run afterwards, so the removal must end the handler pass
  // and the function pass alike.
  first.onEvent = [] { EventCenter::unsubscribe(22); };
  EventCenter::subscribe(22, &first);
  EventCenter::subscribe(22, &second);
  EventCenter::subscribe(22, functionOne);
  EventCenter::post(22);
  EXPECT_EQ(calls(), std::vector<std::string>{"first:22"});
}

TEST_F(EventBus, HandlerSubscribedDuringPostWaitsForTheNextPost) {
  Recorder first("first"), late("late");
  // The hook runs again in the second post, but by then late is subscribed and the repeat is
  // ignored, so late:25 appears once.
  first.onEvent = [&] { EventCenter::subscribe(25, &late); };
  EventCenter::subscribe(25, &first);
  EventCenter::post(25);
  EventCenter::post(25);
  EXPECT_EQ(calls(), (std::vector<std::string>{"first:25", "first:25", "late:25"}));
}
