// The parent gate's questions: a sum an adult answers at once and a young child cannot, among answers that
// look alike, never the same question twice in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "service/ui/FrameParentControl.h"

namespace {

using service::ParentQuestion;

TEST(ParentQuestion, EveryQuestionHasTwoDifferentTwoDigitAddendsAndDistinctAnswersWithTheSumOnce) {
  // The counts include the extremes: with 1 button the sum is the sole answer, with 10 there are
  // nine wrong ones to keep distinct and within 21 of the sum.
  for (int buttons : {1, 2, 4, 10}) {
    SCOPED_TRACE(buttons);
    ParentQuestion::SeedRandom(static_cast<uint64_t>(buttons) * 7919);
    ParentQuestion previous = ParentQuestion::Make(buttons, nullptr);
    std::set<int> placesOfTheSum;
    for (int i = 0; i < 3000; ++i) {
      const ParentQuestion q = ParentQuestion::Make(buttons, &previous);
      // Two different addends from 10 to 49 give sums from 10 + 11 = 21 to 48 + 49 = 97, so the
      // sum itself fits the two-digit range asked of the answers.
      ASSERT_GE(q.first, 10);
      ASSERT_LE(q.first, 49);
      ASSERT_GE(q.second, 10);
      ASSERT_LE(q.second, 49);
      ASSERT_NE(q.first, q.second);
      // Fresh means another sum, not just other addends: 12 + 20 after 15 + 17 would not do, as
      // both make 32.
      ASSERT_NE(q.sum(), previous.sum()) << "a fresh question each time";
      ASSERT_EQ(q.offered.size(), static_cast<std::size_t>(buttons));
      ASSERT_EQ(std::set<int>(q.offered.begin(), q.offered.end()).size(), q.offered.size()) << "no answer twice";
      ASSERT_EQ(std::count(q.offered.begin(), q.offered.end(), q.sum()), 1);
      for (int n : q.offered) {
        ASSERT_GE(n, 10);
        ASSERT_LE(n, 99);
        ASSERT_LE(std::abs(n - q.sum()), 21) << "wrong answers lie near the sum";
      }
      // Records the index of the sum; over 3000 questions the set must come to hold each index
      // from 0 to buttons - 1.
      placesOfTheSum.insert(static_cast<int>(std::find(q.offered.begin(), q.offered.end(), q.sum()) - q.offered.begin()));
      previous = q;
    }
    EXPECT_EQ(placesOfTheSum.size(), static_cast<std::size_t>(buttons)) << "the sum goes on every button";
  }
}

TEST(ParentQuestion, TheSameSeedAsksTheSameQuestions) {
  ParentQuestion::SeedRandom(42);
  const ParentQuestion a = ParentQuestion::Make(4, nullptr);
  // Seeding again restarts the sequence, so the second Make repeats the first one's draws.
  ParentQuestion::SeedRandom(42);
  const ParentQuestion b = ParentQuestion::Make(4, nullptr);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_EQ(a.offered, b.offered);
}

}  // namespace
