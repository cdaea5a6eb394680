#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fixed_place.h"

namespace mirtel {

void PrintTo(const TPoint& p, std::ostream* os) { *os << p.X << "," << p.Y; }

namespace {

constexpr TPoint Home{243, 481};
constexpr TPoint A{400, 300};
constexpr TPoint B{401, 302};

struct SightingCase {
    std::string Name;
    std::vector<TPoint> Seen;
    // What each sighting is answered with: the place to go back to, or nothing.
    std::vector<std::optional<TPoint>> Answers;
};

class FixedPlaceSightings : public ::testing::TestWithParam<SightingCase> {};

TEST_P(FixedPlaceSightings, AnswersEachPlaceTheWindowIsSeenAt)
{
    const SightingCase& c = GetParam();
    TFixedPlace place;
    place.Fix(Home);
    std::vector<std::optional<TPoint>> answers;
    for (const TPoint& at : c.Seen)
        answers.push_back(place.Seen(at));
    EXPECT_EQ(answers, c.Answers);
    EXPECT_EQ(place.PlaceOr(c.Seen.back()), Home);
}

const std::optional<TPoint> Back = Home;
const std::optional<TPoint> Nothing;

INSTANTIATE_TEST_SUITE_P(
    Table, FixedPlaceSightings,
    ::testing::Values(
        SightingCase{"AtHome", {Home, Home}, {Nothing, Nothing}},
        SightingCase{"MovedAwayAndBack", {A, Home}, {Back, Nothing}},
        // A drag reports many places; each is answered, however many there are.
        SightingCase{"DragOfManySteps", {A, B, A, B, A, B, A, B}, {Back, Back, Back, Back, Back, Back, Back, Back}},
        // The window manager puts the window back where it wants it: answered a few times, then left.
        SightingCase{"WindowManagerInsists", {A, A, A, A, A, A}, {Back, Back, Back, Nothing, Nothing, Nothing}},
        // Once the window has been home again, a later move is answered afresh.
        SightingCase{"InsistedThenHomeThenMovedAgain", {A, A, A, A, Home, A}, {Back, Back, Back, Nothing, Nothing, Back}},
        SightingCase{"NewForeignPlaceAfterGivingIn", {A, A, A, A, B}, {Back, Back, Back, Nothing, Back}}),
    [](const ::testing::TestParamInfo<SightingCase>& info) { return info.param.Name; });

TEST(FixedPlace, NothingFixedAnswersNothingAndReportsTheCurrentPlace)
{
    TFixedPlace place;
    EXPECT_FALSE(place.Fixed());
    EXPECT_EQ(place.Seen(A), std::nullopt);
    EXPECT_EQ(place.PlaceOr(A), A);

    place.Fix(Home);
    EXPECT_TRUE(place.Fixed());
    EXPECT_EQ(place.Seen(A), Back);
    place.Release();
    EXPECT_FALSE(place.Fixed());
    EXPECT_EQ(place.Seen(B), std::nullopt);
    EXPECT_EQ(place.PlaceOr(B), B);
}

TEST(FixedPlace, FixingAgainForgetsTheOldPlaceAndItsCount)
{
    TFixedPlace place;
    place.Fix(Home);
    for (int i = 0; i < TFixedPlace::MaxAnswers; ++i)
        EXPECT_EQ(place.Seen(A), Back);
    EXPECT_EQ(place.Seen(A), std::nullopt);
    place.Fix(B);
    EXPECT_EQ(place.Seen(A), std::optional<TPoint>(B));
    EXPECT_EQ(place.Seen(Home), std::optional<TPoint>(B));
    EXPECT_EQ(place.PlaceOr(Home), B);
}

}  // namespace
}  // namespace mirtel
