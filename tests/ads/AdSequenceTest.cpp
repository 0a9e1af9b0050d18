/*
 * Drives AdManager through tables of ad sequences and compares the ads shown, in order, with the
 * expected ledger. A request takes the network at the sequence's rotation position, shows it or
 * falls over to a second network, and moves the position on by one, wrapping at the end of the
 * list. Cases that call request get a ledger emptied beforehand, so each expectation covers just
 * its own requests. Cases that call the manager directly read the ledger or the event observer,
 * where everything since the start still counts.
 */
#include "AdManagerFixture.h"

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;

namespace {

using SequenceTest = AdManagerTest;

// Requests sequence `id` `times` times and returns what was shown by those requests.
ShowLedger request(AdManager& manager, ShowLedger& shows, int id, int times = 1) {
    // Keeps ads from earlier requests out of the result. The return is by value, so a later call
    // cannot change a result already taken.
    shows.clear();
    for (int i = 0; i < times; ++i)
        manager.ShowSequence(id);
    return shows;
}

TEST(AdSequenceRecord, IsFirstClearsItselfWhenRead) {
    AdSequence sequence;
    EXPECT_TRUE(sequence.skipFirst);
    EXPECT_EQ(sequence.failOver, AdNetwork::EMPTY);
    EXPECT_EQ(sequence.Count(), 0);
    // Reading the flag consumes it: the first call gives true and lowers it, so one extra read
    // anywhere would use up the skip.
    EXPECT_TRUE(sequence.IsFirst());
    EXPECT_FALSE(sequence.IsFirst());
    sequence.Count(3);
    EXPECT_EQ(sequence.Count(), 3);
}

TEST_F(SequenceTest, SkipFirstSwallowsTheFirstRequestThenTheRotationWraps) {
    AdManager& m = start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, true}});
    EXPECT_TRUE(request(m, shows, 0).empty());
    EXPECT_EQ(m.adSequences[0].Count(), 0);
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
    EXPECT_EQ(m.adSequences[0].Count(), 1);
    // The position is 1 here, so three requests take slots 1, 0 and 1 of the two-slot list, and
    // the last one wraps it to 0.
    EXPECT_EQ(request(m, shows, 0, 3), (ShowLedger{"VideoAds", "Chartboost", "VideoAds"}));
    EXPECT_EQ(m.adSequences[0].Count(), 0);
}

TEST_F(SequenceTest, WithoutSkipFirstTheFirstRequestShowsAndTheFirstFlagIsLeftAlone) {
    AdManager& m = start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, false}});
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
    // isFirst was never read, so turning skipFirst on now swallows the next request.
    m.adSequences[0].skipFirst = true;
    // The swallowed request leaves the position at 1, which is why VideoAds and not Chartboost
    // comes next.
    EXPECT_TRUE(request(m, shows, 0).empty());
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"VideoAds"}));
}

TEST_F(SequenceTest, EachSequenceKeepsItsOwnRotationAndFirstRequest) {
    AdManager& m = start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, true},
                          {{N::VIDEOADS, N::CHARTBOOST}, N::EMPTY, true}});
    EXPECT_TRUE(request(m, shows, 0).empty());
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
    EXPECT_TRUE(request(m, shows, 1).empty()); // its own first request
    EXPECT_EQ(request(m, shows, 1), (ShowLedger{"VideoAds"}));
    // Sequence 0 resumes at slot 1 although sequence 1 was requested in between; a position shared
    // by the two would break this order.
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"VideoAds"}));
    EXPECT_EQ(request(m, shows, 1), (ShowLedger{"Chartboost"}));
    EXPECT_EQ(m.currentSequence(), AdSequenceId::ModeChoice);
}

TEST_F(SequenceTest, AnEmptySlotCountsAsShownWithoutFailOverAndStillAdvances) {
    AdManager& m = start({{{N::EMPTY, N::CHARTBOOST}, N::VIDEOADS, false}});
    // VideoAds is the fail-over here yet stays unshown, because an EMPTY slot reports success and
    // leaves nothing to fall over from.
    EXPECT_TRUE(request(m, shows, 0).empty());
    EXPECT_EQ(m.adSequences[0].Count(), 1);
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
}

TEST_F(SequenceTest, FailOverIsTriedOnceAndOnlyWhenItDiffers) {
    struct Case {
        const char* name;
        AdNetwork failOver;
        bool videoReady;
        ShowLedger shown;
    };
    const Case cases[] = {
        {"different and ready", N::VIDEOADS, true, {"VideoAds"}},
        {"different, not ready either", N::VIDEOADS, false, {}},
        {"the same network", N::CHARTBOOST, true, {}},
        {"EMPTY", N::EMPTY, true, {}},
    };
    std::vector<AdSequence> sequences;
    // The row index doubles as the sequence id, so the table keeps the order of the cases, and the
    // loop bound of 4 below has to match their number.
    for (const Case& c : cases)
        sequences.push_back({{N::CHARTBOOST}, c.failOver, false});
    AdManager& m = start(sequences);
    chartboost.initialized = true;
    chartboost.interstitialCached = false;
    for (int id = 0; id < 4; ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(c.name);
        // The fakes are shared by the rows, so their counts restart here; otherwise the second row
        // would see two Chartboost tries.
        chartboost.asked = 0;
        chartboost.cacheRequests.clear();
        video.ready[""] = c.videoReady;
        video.asked = 0;
        EXPECT_EQ(request(m, shows, id), c.shown);
        EXPECT_EQ(chartboost.asked, 1); // no second try of the same network
        EXPECT_EQ(video.asked, c.failOver == N::VIDEOADS ? 1 : 0);
        // Nothing cached: a cache request goes out so that a later attempt can succeed.
        EXPECT_EQ(chartboost.cacheRequests, (std::vector<std::string>{"interstitial Default"}));
    }
}

TEST_F(SequenceTest, IdsOutsideTheTableChangeNothing) {
    AdManager& m =
        start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, false}, {{N::VIDEOADS}, N::EMPTY, false}});
    // Moves the current sequence off the first one, so that a bad id that overwrote it would show.
    // The position of this one-slot list wraps straight back to 0, as checked below.
    request(m, shows, 1);
    ASSERT_EQ(m.currentSequence(), AdSequenceId::ModeChoice);
    for (int id : {2, 3, -1, -100}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(request(m, shows, id).empty());
        EXPECT_EQ(m.currentSequence(), AdSequenceId::ModeChoice);
        EXPECT_EQ(m.adSequences[0].Count(), 0);
        EXPECT_EQ(m.adSequences[1].Count(), 0);
        EXPECT_EQ(events.takeLastRequest(), id); // the request itself is still seen
    }
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
}

TEST_F(SequenceTest, ASequenceWithoutNetworksShowsNothing) {
    // Skip-first can account for one silent request out of three; the other two meet the empty
    // list, which does not fall over to VideoAds either.
    AdManager& m = start({{{}, N::VIDEOADS, true}});
    EXPECT_TRUE(request(m, shows, 0, 3).empty());
    EXPECT_EQ(m.currentSequence(), AdSequenceId::Interruption);
}

TEST_F(SequenceTest, ARotationPositionSetOutsideTheListWrapsIntoIt) {
    AdManager& m = start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, false}});
    // In a list of two, 5 means slot 1 (5 mod 2), and the -2 set below means slot 0, where a plain
    // index would fall before the list.
    m.adSequences[0].Count(5);
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"VideoAds"}));
    m.adSequences[0].Count(-2);
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"Chartboost"}));
}

TEST_F(SequenceTest, TheFirstAdmobSlotAfterLaunchOnlyStartsLoadingAndFallsOver) {
    AdManager& m = start({{{N::ADMOBINTERSTITIAL, N::CHARTBOOST}, N::VIDEOADS, false}});
    EXPECT_EQ(request(m, shows, 0), (ShowLedger{"VideoAds"}));
    ASSERT_EQ(admob.interstitialsCreated, 1);
    FakeInterstitial* ad = admob.current();
    EXPECT_EQ(ad->unitId, interstitialUnit);
    EXPECT_EQ(ad->loads, 1);
    EXPECT_EQ(ad->lastRequest.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
    EXPECT_TRUE(m.interstitialRequested());

    admob.fireLoaded();
    // The first request moved the position to 1 despite falling over, so Chartboost comes next,
    // and the wrap to slot 0 then finds the AdMob ad loaded.
    EXPECT_EQ(request(m, shows, 0, 2), (ShowLedger{"Chartboost", "AdMob"}));
    EXPECT_EQ(admob.interstitialsCreated, 1); // requested once, then reused
}

TEST_F(SequenceTest, TheObserverHearsEveryRequestAndEveryAdHandedOver) {
    AdManager& m =
        start({{{N::CHARTBOOST}, N::EMPTY, true}, {{N::ADMOBINTERSTITIAL}, N::VIDEOADS, false}});
    std::vector<int> heard;
    events.onSequenceRequested([&](int id) { heard.push_back(id); });
    m.ShowSequence(0);
    EXPECT_EQ(events.takeLastRequest(), 0);
    EXPECT_EQ(events.takeLastRequest(), std::nullopt);
    m.ShowSequence(0);
    m.ShowSequence(1);
    m.ShowSequence(7);
    EXPECT_EQ(heard, (std::vector<int>{0, 0, 1, 7}));
    EXPECT_EQ(events.takeLastRequest(), 7);
    // Four requests give two ads: the first is swallowed, the second shows Chartboost, sequence 1
    // falls over from the unloaded AdMob ad to VideoAds, and 7 is outside the table. The fail-over
    // ad is recorded under the sequence that asked for it.
    EXPECT_EQ(events.shownCount(), 2u);
    ASSERT_TRUE(events.lastShown());
    EXPECT_EQ(events.lastShown()->network, "VideoAds");
    EXPECT_EQ(events.lastShown()->kind, AdKind::Interstitial);
    EXPECT_EQ(events.lastShown()->sequenceId, 1);
}

TEST_F(SequenceTest, ShowAdNetworkDispatchesAndEmptyOrUnknownCountsAsShown) {
    AdManager& m = start();
    EXPECT_TRUE(m.showAdNetwork(N::EMPTY));
    EXPECT_TRUE(m.showAdNetwork(static_cast<AdNetwork>(17)));
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(m.showAdNetwork(N::CHARTBOOSTREWARDEDVIDEO));
    EXPECT_TRUE(m.showAdNetwork(N::VIDEOADSREWARDEDVIDEO));
    EXPECT_TRUE(m.showAdNetwork(N::CHARTBOOST));
    EXPECT_TRUE(m.showAdNetwork(N::VIDEOADS));
    EXPECT_FALSE(m.showAdNetwork(N::ADMOBINTERSTITIAL));
    EXPECT_EQ(shows, (ShowLedger{"ChartboostRewarded", "VideoAds:rewardedVideo", "Chartboost",
                                 "VideoAds"}));
    ASSERT_TRUE(events.lastShown());
    EXPECT_EQ(events.lastShown()->sequenceId, -1); // outside any request
}

TEST_F(SequenceTest, DefaultFailoverShowsTheCurrentSequencesFailOverWhenItDiffers) {
    AdManager& m = start({{{N::CHARTBOOST}, N::VIDEOADS, false}});
    m.ShowDefaultFailover(N::VIDEOADS);
    // The argument is compared with the current sequence's fail-over: VIDEOADS equals it, so
    // nothing is shown, while CHARTBOOST differs and brings up VideoAds.
    EXPECT_TRUE(shows.empty());
    m.ShowDefaultFailover(N::CHARTBOOST);
    EXPECT_EQ(shows, (ShowLedger{"VideoAds"}));
}

TEST_F(SequenceTest, DefaultFailoverWithoutATableDoesNothing) {
    AdManager& m = start();
    m.ShowDefaultFailover(N::CHARTBOOST);
    m.ShowSequence(0);
    EXPECT_TRUE(shows.empty());
}

} // namespace
