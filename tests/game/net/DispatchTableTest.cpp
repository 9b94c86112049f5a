// The dispatch table: which screen message or event each reply sends, on success and on the
// failures that the table tells apart.
#include "tests/game/net/ReplyTestSupport.h"

using reply_test::ReplyTest;

// Feeds server replies to the client one at a time and compares everything the recording screens
// and the event log gathered with the expected list. The first test sends bodies that hold nothing
// but a status, so its rows also fix what happens when the other members are absent. The second
// uses full bodies under account kind 7 and watches just two events. Screens and logs outlive a
// single reply, so they are emptied before the next one.
TEST_F(ReplyTest, EveryReplyTellsItsScreenOrPostsItsEvent) {
  struct Case {
    int id;
    int status;
    std::vector<std::string> told;  // "layer:message" and "event N", in that order
  };
  // An empty list is an expectation too: the reply must stay silent, as 1022 must with status 3.
  // Ids whose outcome depends on the status have one row for each status tested, such as 1056 with
  // 0, 45 and 3.
  const std::vector<Case> cases = {
      {1001, 0, {"10:1001"}},
      {1003, 0, {"10:1001"}},
      {1002, 0, {"31:1002"}},
      {1004, 0, {"10:527"}},
      {1005, 0, {"event 2"}},
      {1006, 0, {"event 5"}},
      {1007, 0, {"event 6"}},
      {1010, 0, {"13:1010"}},
      {1011, 0, {"13:1011"}},
      {1012, 0, {"14:504"}},
      {1013, 0, {"14:505"}},
      {1014, 0, {"10:1014"}},  // the strengthen screen shows the next roll's price
      {1015, 0, {"15:506"}},
      {1016, 0, {"4:507"}},
      {1017, 0, {"17:508"}},
      {1018, 0, {"15:509"}},
      {1019, 3, {"event 1"}},
      {1020, 0, {"9:510"}},
      {1021, 0, {}},
      {1022, 0, {"19:511"}},
      {1022, 3, {}},
      {1023, 0, {"event 28"}},
      {1024, 0, {"event 29"}},
      {1025, 0, {"event 30"}},
      {1026, 0, {"event 31"}},
      {1027, 0, {"event 32"}},
      {1028, 0, {"19:513"}},
      {1029, 0, {"19:514"}},
      {1030, 0, {}},
      {1031, 0, {"4:516"}},
      {1032, 0, {"4:517"}},
      {1033, 0, {"event 16"}},
      {1034, 0, {"event 17"}},
      {1035, 0, {"4:518"}},
      {1036, 0, {"15:519", "17:519"}},
      {1037, 0, {"15:520"}},
      {1038, 0, {"4:521"}},
      {1039, 0, {"22:522"}},
      {1040, 0, {"22:523"}},
      {1041, 0, {"4:524"}},
      {1042, 0, {"10:525"}},
      {1043, 0, {"10:526"}},
      {1046, 0, {"event 23"}},
      {1046, 3, {}},
      {1047, 0, {"event 24"}},
      {1047, 3, {}},
      {1051, 0, {"4:529"}},
      {1052, 0, {"14:530", "27:530"}},
      {1053, 0, {"event 36"}},
      {1054, 0, {"event 37"}},
      {1054, 3, {"event 59"}},
      {1055, 0, {"event 38"}},
      {1055, 3, {"event 44"}},
      {1056, 0, {"event 43"}},
      {1056, 45, {"event 42"}},
      {1056, 3, {"event 44"}},
      {1057, 0, {"event 43"}},
      {1057, 3, {"event 44"}},
      {1068, 3, {"event 44"}},
      {1058, 0, {"event 45"}},
      {1059, 3, {}},
      {1060, 0, {"event 45"}},
      {1061, 3, {"event 44"}},
      {1066, 3, {"event 44"}},
      {1062, 0, {"event 46"}},
      {1063, 3, {"event 46"}},
      {1064, 0, {"event 46"}},
      {1065, 0, {"event 44"}},  // a billing order without its number is a failed payment
      {1067, 0, {"event 51"}},
      {1067, 3, {}},
      {1070, 3, {"8:-1"}},
      {1071, 3, {"27:1071"}},
      {1073, 0, {"39:1073"}},
      {1074, 0, {}},
      {1075, 0, {}},
      {1076, 0, {"10:533"}},
      {1077, 0, {"10:534"}},
      {1078, 0, {"event 18"}},
      {1079, 0, {"event 19"}},
      {1080, 0, {}},
  };
  const std::vector<int> screens = {4, 8, 9, 10, 13, 14, 15, 17, 19, 22, 27, 31, 39};
  // Iteration follows the layer id, which fixes the order of the collected texts: 1036 must be
  // written as 15:519 before 17:519, whichever screen was told first.
  std::map<int, shell_test::RecordingScreen*> shown;
  for (int id : screens) shown[id] = show(id);
  reply_test::EventLog log;
  // An event that a new row expects must be added here as well. No row expects 48, so a bare reply
  // that posted it would fail.
  log.listen({1,  2,  5,  6,  16, 17, 18, 19, 23, 24, 28, 29, 30,
              31, 32, 36, 37, 38, 42, 43, 44, 45, 46, 48, 51, 59});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " status " + std::to_string(c.status));
    for (auto& [id, screen] : shown) screen->events.clear();
    log.events.clear();
    receive(c.id, "{\"status\":" + std::to_string(c.status) + "}");
    std::vector<std::string> told;
    for (auto& [id, screen] : shown) {
      for (const std::string& event : screen->events) {
        // Keeps just the entries that begin with "message " and drops whatever else a screen
        // recorded. The prefix is 8 characters long, so "message 1001" on layer 10 becomes
        // 10:1001.
        if (event.rfind("message ", 0) == 0)
          told.push_back(std::to_string(id) + ":" + event.substr(8));
      }
    }
    for (int event : log.events) told.push_back("event " + std::to_string(event));
    EXPECT_EQ(told, c.told);
  }
}

// A publisher account's payment goes on (event 48) only with an order the server made: status 0
// and an order number; anything else is a failed payment (event 44), never a payment started
// with an empty or earlier order.
TEST_F(ReplyTest, APublisherPaymentGoesOnOnlyWithAnOrderTheServerMade) {
  boot(7);
  struct Case {
    int id;
    const char* body;
    int event;
  };
  // The order matters: the first reply delivers order T1, so the second, which has no number,
  // shows that the earlier order is not used again.
  const Case cases[] = {
      {1018, R"({"status":0,"order_number":"T1","order_id":3,"coin_number":100})", 48},
      {1018, R"({"status":0,"order_id":3})", 44},
      {1018, R"({"status":11,"order_number":"T1"})", 44},
      {1065, R"({"status":0,"order_number":"T2","order_id":4})", 48},
      {1065, R"({"status":5})", 44},
  };
  reply_test::EventLog log;
  log.listen({44, 48});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    log.events.clear();
    receive(c.id, c.body);
    // Compares the whole list, so a reply that posted both events, or one event twice, fails.
    EXPECT_EQ(log.events, std::vector<int>{c.event});
  }
}
