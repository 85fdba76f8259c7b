// The server's rule queues as rules: which rules a queue yields and in which order, and what stands when an
// answer cannot be read.
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "service/net/NetRecords.h"

using namespace service;
using adstest::AdsWorld;

namespace {

// Plain ints in the order network, rule id, price, limit, so {4, 7, 1, 2} is rule 7 of network 4
// at price 1 with two showings.
struct Expected {
  int network;
  int ruleId;
  int price;
  int limit;
};

// A queue that does not parse marks the test as failed but does not stop it; the caller's size
// check then runs on whatever rules came out.
std::vector<Expected> RulesOf(const std::string& queueJson) {
  TQueue queue;
  EXPECT_TRUE(queue.Parse(queueJson)) << queueJson;
  std::vector<Expected> out;
  for (const auto& rule : Varnex::CreateRulesInScenario(queue))
    out.push_back({static_cast<int>(rule->GetAdNetworkType()), rule->GetRuleId(),
                   static_cast<int>(rule->GetAdUnitPrice()), rule->GetCountShowingLimit()});
  return out;
}

using RulesTest = AdsWorld;

TEST_F(RulesTest, QueueBecomesRulesInOrderSkippingWhatCannotRun) {
  struct Case {
    const char* name;
    std::string queue;
    std::vector<Expected> rules;
  };
  // Values out of range are pulled in, not rejected: price 9 becomes 2, price -3 becomes 0 and
  // limit -7 becomes -1. A missing P reads as 0. Only limit 0, a network that cannot run or a
  // queue of another type removes rules, and the remaining ones keep their order.
  const Case kCases[] = {
      {"two networks keep the server's order",
       R"({"A":1,"R":[{"U":7,"A":4,"L":2,"P":1},{"U":8,"A":3,"L":-1,"P":2}]})",
       {{4, 7, 1, 2}, {3, 8, 2, -1}}},
      {"limit 0 disables a rule", R"({"A":1,"R":[{"U":1,"A":3,"L":0},{"U":2,"A":3,"L":1}]})", {{3, 2, 0, 1}}},
      {"unknown network, game offers and a switched-off network are skipped",
       R"({"A":1,"R":[{"U":1,"A":42,"L":-1},{"U":2,"A":9,"L":-1},{"U":3,"A":7,"L":-1},{"U":4,"A":3,"L":-1}]})",
       {{3, 4, 0, -1}}},
      {"cross-promotion is skipped while the façade does not allow it",
       R"({"A":1,"R":[{"U":5,"A":0,"L":-1,"B":[{"Y":"a"},{"Y":"b"}]}]})", {}},
      {"a top-games queue yields no rules", R"({"A":3,"R":[{"U":1,"A":3,"L":-1}]})", {}},
      {"a price outside low..high is taken as the nearest level, a limit below -1 as unlimited",
       R"({"A":1,"R":[{"U":1,"A":3,"L":-7,"P":9},{"U":2,"A":3,"L":1,"P":-3}]})",
       {{3, 1, 2, -1}, {3, 2, 0, 1}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<Expected> got = RulesOf(c.queue);
    // Stops here on a different size, because the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), c.rules.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].network, c.rules[i].network) << i;
      EXPECT_EQ(got[i].ruleId, c.rules[i].ruleId) << i;
      EXPECT_EQ(got[i].price, c.rules[i].price) << i;
      EXPECT_EQ(got[i].limit, c.rules[i].limit) << i;
    }
  }
}

TEST_F(RulesTest, CrossPromotionGivesOneRuleShownOncePerCreative) {
  ads->isCrossPromotion = true;
  TQueue queue;
  // Two creatives in B make two rules that share id 5 and show time 9. The queue's own price 0 and
  // limit -1 are not taken over: each rule gets the high price and a single showing.
  ASSERT_TRUE(queue.Parse(
      R"({"A":1,"R":[{"U":5,"A":0,"L":-1,"S":9,"P":0,"B":[{"Y":"first","C":"https://c"},{"Y":"second"}]}]})"));
  const RuleList rules = Varnex::CreateRulesInScenario(queue);
  ASSERT_EQ(rules.size(), 2u);
  for (const auto& rule : rules) {
    EXPECT_EQ(rule->GetRuleId(), 5);
    EXPECT_EQ(rule->GetShowTime(), 9);
    EXPECT_EQ(rule->GetAdUnitPrice(), EAdUnitPrice::_HIGH) << "a creative is tried at the high price only";
    EXPECT_EQ(rule->GetCountShowingLimit(), 1);
  }
  ASSERT_NE(rules[0]->GetRuleCrossData(), nullptr);
  EXPECT_EQ(rules[0]->GetRuleCrossData()->m_adId, "first");
  EXPECT_EQ(rules[0]->GetRuleCrossData()->m_clickUrl, "https://c");
  EXPECT_EQ(rules[1]->GetRuleCrossData()->m_adId, "second");
}

TEST_F(RulesTest, HugeQueueIsCutToItsFirstRules) {
  std::string rules;
  // The id equals the position, so the first and last ids below prove that the front of the queue
  // was kept and the tail cut.
  for (int i = 0; i < 1000; ++i) {
    if (i) rules.push_back(',');
    rules.append(R"({"U":)").append(std::to_string(i)).append(R"(,"A":3,"L":1})");
  }
  std::string answer = R"({"A":1,"R":[)";
  TQueue queue;
  ASSERT_TRUE(queue.Parse(answer.append(rules).append("]}")));
  const RuleList made = Varnex::CreateRulesInScenario(queue);
  ASSERT_EQ(made.size(), Varnex::kMaxRulesPerQueue);
  EXPECT_EQ(made.front()->GetRuleId(), 0);
  EXPECT_EQ(made.back()->GetRuleId(), static_cast<int>(Varnex::kMaxRulesPerQueue) - 1);
}

// An answer that does not read leaves the stored queues standing, for the types the request was for.
TEST_F(RulesTest, UnreadableAnswerFallsBackToTheStoredQueues) {
  struct Case {
    const char* name;
    std::string answer;
    EAdUnitType::E type;
    std::vector<int> types;  // of the queues that stand, in order
  };
  // The stored queues are 0 banner, 1 interstitial and 2 reward, and the requested type picks
  // among them. One number that does not fit spoils the whole answer: the row asking for reward
  // gets stored queue 2, not the answer's queue 1. In the last row the answer is readable, so type
  // 4 is dropped and no stored queue fills the gap.
  const Case kCases[] = {
      {"not JSON", "<html>502</html>", EAdUnitType::E::_ALL, {0, 1, 2}},
      {"empty answer (server unreachable)", "", EAdUnitType::E::_ALL, {0, 1, 2}},
      {"the first request too", "", EAdUnitType::E::_SELECT, {0, 1, 2}},
      {"wrong type of Q", R"({"Q":"many"})", EAdUnitType::E::_INTERSTITIAL, {1}},
      {"a number no int holds", R"({"Q":[{"A":1,"R":[{"U":99999999999999999999,"A":3,"L":-1}]}]})",
       EAdUnitType::E::_REWARD, {2}},
      {"nested beyond the limit", std::string(300, '[') + std::string(300, ']'), EAdUnitType::E::_BANNER, {0}},
      {"other types get nothing", "garbage", EAdUnitType::E::_GAME_LIST, {}},
      {"a readable answer stands as it is, unused types dropped", R"({"Q":[{"A":4,"R":[]},{"A":2,"R":[]}]})",
       EAdUnitType::E::_ALL, {2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<TQueue> queues = Varnex::ParseScenario(c.type, c.answer, false);
    std::vector<int> types;
    for (const TQueue& q : queues) types.push_back(q.A);
    EXPECT_EQ(types, c.types);
  }
}

TEST_F(RulesTest, StoredQueuesOfUnusedTypesStayOut) {
  // The fixture switches all three types on. With banner and reward off, the empty answer falls
  // back to the stored queues and only the interstitial's is left.
  ads->bannerIsUse = false;
  ads->rewardIsUse = false;
  const std::vector<TQueue> queues = Varnex::ParseScenario(EAdUnitType::E::_ALL, "", false);
  ASSERT_EQ(queues.size(), 1u);
  EXPECT_EQ(queues[0].A, 1);
}

TEST_F(RulesTest, EachNetworkIsStartedOnceWhenARuleFirstNamesIt) {
  std::vector<int> started;
  // Set before the first rules are handed over, so no start is missed.
  Varnex::_this()->mDL_onAddNetworkInit = [&](EAdNetworkType::E n) { started.push_back(static_cast<int>(n)); };
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":1,"A":4,"L":-1},{"U":2,"A":3,"L":-1})");
  // Network 3 is named again in a second answer and must not be started again, so the list stays
  // 4, 3 in the order of first mention.
  Rules(EAdUnitType::E::_INTERSTITIAL, R"({"U":3,"A":3,"L":-1})");
  EXPECT_EQ(started, (std::vector<int>{4, 3}));
}

}  // namespace
