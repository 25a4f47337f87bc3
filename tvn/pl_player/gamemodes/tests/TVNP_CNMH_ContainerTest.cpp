/*
 * Tests the zone container against recorded models, so that each check can read which file was
 * created, where, and whether it was finished. The fixture builds one command point with one ring,
 * and the tests add zones to that ring. Time moves through Frames, which updates the zones in 0.1
 * s steps. The tests cover the construction models, the delayed level effects, their suppression
 * and the build progress.
 */
#include "TVNP_CNMH_Container.h"

#include "TVNP_CommandPoint.h"
#include "TVNP_ModeTestSupport.h"
#include "TVNP_PerimeterPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// Models as records: what was made, where, and whether it was finished.
	class Models : public TVNP_ZoneModels
	{
	public:
		// One record per Create call. Records are never removed, so finished models stay countable
		// and their order is the order of creation.
		struct Made
		{
			std::string myFile;
			QC_Vector3f myPosition;
			f32 myTimeToLive;
			f32 myTime;
			bool myFinishedFlag = false;
			f32 myFadeSeconds = -1.0f;
		};
		Model Create(const char* aFile, const QC_Vector3f& aPosition, const QC_Vector3f&, f32 aTimeToLive) override
		{
			myMade.push_back(std::make_unique<Made>(Made{aFile, aPosition, aTimeToLive, QI_Time::ourCurrentTime}));
			// The handle is the record's own address. It stays valid while the vector grows
			// because the records are held by unique_ptr.
			return myMade.back().get();
		}
		// Only Finish ends a model here; the time to live is recorded but never runs out by
		// itself.
		bool IsAlive(Model aModel) const override { return !static_cast<Made*>(aModel)->myFinishedFlag; }
		void Finish(Model aModel, f32 aSeconds) override
		{
			static_cast<Made*>(aModel)->myFinishedFlag = true;
			static_cast<Made*>(aModel)->myFadeSeconds = aSeconds;
		}
		// A constant height other than zero, so a model placed on the ground can be told from one
		// left at its zone's y of 0.
		f32 GetGroundHeight(f32, f32) const override { return 5.0f; }

		std::vector<std::unique_ptr<Made>> myMade;
	};

	class TVNP_CNMH_ContainerTest : public TVNP_ModeTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			myZones = std::make_unique<TVNP_CNMH_Container>(myModels);
			TVNP_CNMH_Container::Settings& settings = myZones->GetSettings();
			// The common prefix "level" is what Effects() uses to tell these files from the
			// construction models.
			settings.myEffectFiles[0] = "level1.qrb";
			settings.myEffectFiles[1] = "level2.qrb";
			settings.myEffectFiles[2] = "level3.qrb";
			settings.myEffectDelay = 0.5f;
			settings.myStartStopDelay = 0.3f;
			settings.myUnfortifiedTime = 10.0f;
			myPoints = std::make_unique<TVNP_CommandPointContainer>(myContext);
			TVNP_CommandPoint::Data data;
			data.myPosition = QC_Vector3f(300.0f, 0.0f, 300.0f);
			data.myType = "flagpole";
			data.myOwner = 1;
			myPoint = myPoints->Add(data, 1);
			myRing = new TVNP_PerimeterPoint(myContext, QC_Vector3f(280.0f, 0.0f, 300.0f), 10.0f, 11, "ring", "", 1, *myPoint);
			myPoint->AddPerimeterPoint(myRing);
		}
		void TearDown() override
		{
			// Both containers go before the base fixture is torn down, since the points were built
			// on its context.
			myPoints.reset();
			myZones.reset();
			Fixture::TearDown();
		}
		// The id also sets the place: zone 1 stands at x 271, zone 3 at x 273.
		TVNP_CNMH_Container::Zone* Zone(s32 anId, s32 aLevel)
		{
			return myZones->AddZone(myRing, anId, aLevel, QC_Vector3f(f32(270 + anId), 0.0f, 300.0f), {"timer.qrb", 4.0f},
				{"dropper.qrb", 6.0f}, nullptr);
		}
		// Frames of 0.1 s until aSeconds have passed.
		void Frames(f32 aSeconds, const TVNP_CNMH_Container::FrameState& aState = {})
		{
			Run(aSeconds, 0.1f, [&](f32) { myZones->Update(aState); });
		}
		std::vector<std::string> Effects() const
		{
			std::vector<std::string> files;
			for (const auto& made : myModels.myMade)
			{
				// Searching backwards from position 0 can only match at the start, so this is a
				// prefix test.
				if (made->myFile.rfind("level", 0) == 0)
					files.push_back(made->myFile);
			}
			return files;
		}

		// Declared before myZones, which is built on it, so it is destroyed after it.
		Models myModels;
		std::unique_ptr<TVNP_CNMH_Container> myZones;
		std::unique_ptr<TVNP_CommandPointContainer> myPoints;
		TVNP_CommandPoint* myPoint = nullptr;
		TVNP_PerimeterPoint* myRing = nullptr;
	};
}

TEST_F(TVNP_CNMH_ContainerTest, EachPhaseShowsItsConstructionModelAndAnAbortReplacesIt)
{
	TVNP_CNMH_Container::Zone* zone = Zone(1, 1);
	myZones->AddOffensiveZone(QC_Vector3f(100.0f, 0.0f, 100.0f), 2, 0);
	// The cases run in order on the same zones, and the checks after the loop rely on the records
	// at 0, 1 and 2 being zone 1's timer, arrival and delivery. An empty file name still expects a
	// new record; a null one expects none.
	const struct
	{
		void (TVNP_CNMH_Container::*myEvent)(s32);
		s32 myZone;
		const char* myFile;
		f32 myTimeToLive;
	} cases[] = {
		{&TVNP_CNMH_Container::StartTimer, 1, "timer.qrb", 4.0f},
		{&TVNP_CNMH_Container::StartArrival, 1, "dropper.qrb", 6.0f},
		{&TVNP_CNMH_Container::StartDelivery, 1, "timer.qrb", 4.0f},
		{&TVNP_CNMH_Container::StartTimer, 2, "", 0.0f}, // offensive: no model named
		{&TVNP_CNMH_Container::StartTimer, 99, nullptr, 0.0f}, // unknown zone: nothing
	};
	for (const auto& c : cases)
	{
		const size_t before = myModels.myMade.size();
		(myZones.get()->*c.myEvent)(c.myZone);
		if (!c.myFile)
		{
			EXPECT_EQ(myModels.myMade.size(), before);
			continue;
		}
		// Has to stop the test on failure, because the checks below read the newest record as the
		// one this case made.
		ASSERT_EQ(myModels.myMade.size(), before + 1);
		EXPECT_EQ(myModels.myMade.back()->myFile, c.myFile);
		EXPECT_EQ(myModels.myMade.back()->myTimeToLive, c.myTimeToLive);
		EXPECT_EQ(myModels.myMade.back()->myPosition.y, 5.0f);
	}
	// Each new model finished the one before it; the abort stands 15 higher.
	EXPECT_TRUE(myModels.myMade[0]->myFinishedFlag);
	EXPECT_TRUE(myModels.myMade[1]->myFinishedFlag);
	myZones->Abort(1, {"abort.qrb", 3.0f});
	EXPECT_TRUE(myModels.myMade[2]->myFinishedFlag);
	EXPECT_EQ(myModels.myMade.back()->myFile, "abort.qrb");
	// Ground height 5 plus the 15 of the abort model.
	EXPECT_EQ(myModels.myMade.back()->myPosition.y, 20.0f);
	EXPECT_EQ(zone->myModel, myModels.myMade.back().get());
}

TEST_F(TVNP_CNMH_ContainerTest, SelectingARingShowsItsLevelsOneDelayApartLowestFirst)
{
	// Added out of order, so the sequence checked below must come from the levels and not from the
	// order of adding.
	Zone(3, 3);
	Zone(1, 1);
	Zone(2, 2);
	myRing->SetHighlighted(true); // reported to the zones
	// With a delay of 0.5 s the three levels are due 0, 0.5 and 1.0 s after the selection; each of
	// the following waits passes just one of these times.
	Frames(0.05f);
	EXPECT_EQ(Effects(), std::vector<std::string>{"level1.qrb"});
	Frames(0.5f);
	EXPECT_EQ(Effects(), (std::vector<std::string>{"level1.qrb", "level2.qrb"}));
	Frames(0.5f);
	EXPECT_EQ(Effects(), (std::vector<std::string>{"level1.qrb", "level2.qrb", "level3.qrb"}));
	EXPECT_EQ(myZones->GetActiveEffectCount(), 3);
	// Deselecting fades them over the start/stop delay.
	myRing->SetHighlighted(false);
	// No construction phase was started, so every record here is a level effect.
	for (const auto& made : myModels.myMade)
	{
		EXPECT_TRUE(made->myFinishedFlag);
		EXPECT_FLOAT_EQ(made->myFadeSeconds, 0.3f);
	}
	Frames(0.1f);
	EXPECT_EQ(myZones->GetActiveEffectCount(), 0);
}

TEST_F(TVNP_CNMH_ContainerTest, AZoneHeldByALocalUnitAndAnyZoneInAssaultShowNoEffect)
{
	TVNP_CNMH_Container::Zone* held = Zone(1, 1);
	Zone(2, 2);
	myZones->SetZoneUnit(1, 42);
	EXPECT_EQ(held->myUnit, 42);
	TVNP_CNMH_Container::FrameState local;
	// Claims only unit 42, the one put on zone 1, so zone 2 stays free to show its effect.
	local.myUnitKeepsEffect = [](s32 aUnit, void*) { return aUnit == 42; };
	myZones->SetPerimeterPointSelected(myRing, true);
	// Level 2 counts the held level 1 below it: it comes at once.
	Frames(2.0f, local);
	EXPECT_EQ(Effects(), std::vector<std::string>{"level2.qrb"});
	EXPECT_EQ(myZones->GetPendingCount(), 1); // the held one waits

	myZones->SetPerimeterPointSelected(myRing, false);
	TVNP_CNMH_Container::FrameState assault;
	assault.myAssaultFlag = true;
	// Frees zone 1, so that only the assault flag can hold its effect back.
	myZones->SetZoneUnit(1, -1);
	myZones->SetPerimeterPointSelected(myRing, true);
	Frames(2.0f, assault);
	// The record from the first half is still listed, so an unchanged list means that neither zone
	// made a new effect.
	EXPECT_EQ(Effects(), std::vector<std::string>{"level2.qrb"});
	// Unlike the held zone above, nothing is left waiting under assault.
	EXPECT_EQ(myZones->GetPendingCount(), 0);
}

TEST_F(TVNP_CNMH_ContainerTest, TheProgressShowsWhileBuildingBetweenOneAndNinetyNinePercent)
{
	Zone(1, 1);
	const struct
	{
		s32 myPercentage;
		s32 myLocalTeam;
		bool myShownFlag;
	} cases[] = {{0, 1, false}, {1, 1, true}, {50, 1, true}, {99, 1, true}, {100, 1, false}, {50, 2, false}};
	// All cases report to the same zone, each replacing the percentage before it. The last one
	// repeats 50 percent for team 2, to show that the team alone can hide the text.
	for (const auto& c : cases)
	{
		myZones->UpdateBuildPercentage(1, c.myPercentage, true);
		const auto texts = myZones->CollectTexts(c.myLocalTeam);
		ASSERT_EQ(texts.size(), c.myShownFlag ? 1u : 0u) << c.myPercentage << " " << c.myLocalTeam;
		if (c.myShownFlag)
		{
			// 50 percent gives a fill of 0.5.
			EXPECT_FLOAT_EQ(texts[0].myFill, f32(c.myPercentage) * 0.01f);
		}
	}
	EXPECT_TRUE(myRing->myZoneFlag);
	// A build that stops reporting is no longer shown once the ring counts
	// as unfortified.
	Frames(10.5f);
	// The last report was 50 percent, which team 1 did see above, so the text is gone because 10.5
	// s exceed the unfortified time of 10 s set in SetUp.
	EXPECT_TRUE(myZones->CollectTexts(1).empty());
}
