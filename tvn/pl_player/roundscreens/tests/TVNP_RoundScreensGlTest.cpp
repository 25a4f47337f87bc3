// The assault screens and the domination bar of the demo's in-game GUIs
// drawn on GL (headless, llvmpipe) with the frame clock standing: the
// harbor_assault match's round start, its strip in round one (the
// warehouse taken, the breakwater fought over), its summary and its wait for
// round two, and the domination bar for weight differences of +3, 0 and 25
// (20 segments shown). With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_DominationBar.h"
#include "PLP_ViewWidgets.h"
#include "TVNP_AssaultRoundStartHandler.h"
#include "TVNP_AssaultSummaryHandler.h"
#include "TVNP_AssaultWaitHandler.h"
#include "TVNP_AssultBarHandler.h"
#include "TVNP_DominationBarHandler.h"
#include "TVNP_RoundFacts.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QI_Time.h"

#include <memory>

namespace
{
	class TVNP_RoundScreensGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			myTextFile.Reset(Ice::Create("gametext.ice"));
			myTexts = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT);
			ASSERT_NE(myTexts, nullptr) << myLog.Joined();
			mySource = [this](TVNP_RoundFacts& aFactsOut) { aFactsOut = myFacts; };
			QI_Time::ourCurrentTime = 500.0f;
			// The harbor_assault match: its two points in their order, the
			// local player on the second team (attacking in round one).
			const char16_t* names[] = { u"Warehouse", u"Breakwater" };
			for (s32 i = 0; i < 2; ++i)
			{
				TVNP_RoundPoint point;
				point.myIndex = i + 1;
				point.myOrder = i + 1;
				point.myOwner = 1;
				point.myName = names[i];
				myFacts.myPoints.push_back(point);
			}
			myFacts.myLocalSide = 2;
			myFacts.myLocalTeam = 2;
			myFacts.myFlagPrefabs[0] = "flag_coastal";
			myFacts.myFlagPrefabs[1] = "flag_inland";
		}
		void TearDown() override
		{
			myScreens.clear();
			myManager.reset();
			myTextFile.Reset(nullptr);
			QI_Time::ourCurrentTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}
		template <typename T>
		T* Keep(T* aScreen)
		{
			myScreens.emplace_back(aScreen);
			return aScreen;
		}
		bool Show(const char* aGui) { return myManager->ActivateGui(s32(QC_HashString(aGui)), 0); }
		void Hide(const char* aGui) { (void)myManager->DeactivateGui(s32(QC_HashString(aGui))); }
		// The frame with the shown screens drawn; the pixels that differ from
		// the clear colour.
		s32 Draw(const char* aGoldenName)
		{
			myManager->Draw();
			const std::vector<u32> pixels = DrawFrame(aGoldenName);
			s32 drawn = 0;
			for (u32 pixel : pixels)
				drawn += (pixel & 0x00FFFFFF) != (pixels[0] & 0x00FFFFFF) ? 1 : 0;
			return drawn;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::vector<std::unique_ptr<QG_Handler>> myScreens;
		IceOwner myTextFile;
		const Ice* myTexts = nullptr;
		TVNP_RoundFacts myFacts;
		TVNP_RoundSource mySource;
	};
}

TEST_F(TVNP_RoundScreensGlTest, TheAssaultRoundsScreensDrawTheHarborAssaultMatch)
{
	auto* roundStart = Keep(TVNP_AssaultRoundStartHandler::Create(myManager.get(), myTexts, mySource));
	auto* wait = Keep(TVNP_AssaultWaitHandler::Create(myManager.get(), myTexts, mySource));
	auto* summary = Keep(TVNP_AssaultSummaryHandler::Create(myManager.get(), myTexts, mySource, wait));
	auto* bar = Keep(new TVNP_AssultBarHandler(myManager.get(), PLCO_DataDirectory::GetInstance()->GetDataRoot(), nullptr,
		mySource, nullptr));
	ASSERT_TRUE(roundStart && wait && summary) << myLog.Joined();
	// Round one starts.
	myFacts.myState = 1;
	myFacts.myTimeValue = 600.0f;
	roundStart->Open();
	EXPECT_GT(Draw("assault_round_start"), 0);
	Hide("MatchMode_AssaultRound1");
	// Round one runs: the warehouse taken at 1:10, the breakwater fought
	// over, 9:41 left.
	myFacts.myPoints[0].myOwner = 2;
	myFacts.myPoints[1].myActiveFlag = true;
	myFacts.myRound1Times = { 0.0f, 70.0f };
	myFacts.myTimeValue = 581.0f;
	ASSERT_TRUE(Show("AssaultBar")) << myLog.Joined();
	ASSERT_TRUE(bar->Update());
	EXPECT_GT(Draw("assault_bar_round1"), 0);
	Hide("AssaultBar");
	// The pause: the round took 8:20, the breakwater held with 1:50 of the
	// round's length; the summary counts down from 20 s.
	myFacts.myState = 2;
	myFacts.myRound1Times = { 500.0f, 70.0f };
	myFacts.myFloat4 = 110.0f;
	myFacts.myPoints[1].myActiveFlag = false;
	summary->SetEndTime(QI_Time::ourCurrentTime + 20.0f);
	ASSERT_TRUE(Show("Summary")) << myLog.Joined();
	ASSERT_TRUE(summary->Update());
	EXPECT_GT(Draw("assault_summary"), 0);
	Hide("Summary");
	// The wait for round two: 14 s left.
	wait->SetEndTime(QI_Time::ourCurrentTime + 13.5f);
	wait->SetUnknownTime(false);
	ASSERT_TRUE(Show("MatchMode_AssaultRound2")) << myLog.Joined();
	ASSERT_TRUE(wait->Update());
	EXPECT_GT(Draw("assault_wait"), 0);
}

TEST_F(TVNP_RoundScreensGlTest, TheDominationBarShowsTheWeightDifference)
{
	auto* screen = Keep(new TVNP_DominationBarHandler(myManager.get(), myTexts, mySource, [](PLP_DominationBar& aBar) {
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* tangible = Ice::GetMember(directory->GetDataRoot(), "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
		const Ice* teams = directory->GetTeams();
		(void)aBar.Setup(tangible, Ice::GetMemberAtIndex(teams, 0), Ice::GetMemberAtIndex(teams, 1));
		return true;
	}));
	ASSERT_TRUE(Show("DominationBar")) << myLog.Joined();
	struct Case
	{
		const char* myGolden;
		// The weights of the local team's and the other team's points.
		s32 myOwn;
		s32 myOther;
		s32 myLeft;
		s32 myRight;
	};
	const Case cases[] = {
		{ "domination_plus3", 5, 2, 3, 0 },
		{ "domination_even", 4, 4, 0, 0 },
		{ "domination_25", 0, 25, 0, 20 },
	};
	myFacts.myModeKind = 0;
	myFacts.myClockRunningFlag = true;
	myFacts.myTimeValue = 754.0f;
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myGolden);
		myFacts.myPoints[0].myOwner = 2;
		myFacts.myPoints[0].myWeight = entry.myOwn;
		myFacts.myPoints[0].myActiveFlag = true;
		myFacts.myPoints[1].myOwner = 1;
		myFacts.myPoints[1].myWeight = entry.myOther;
		myFacts.myPoints[1].myActiveFlag = true;
		ASSERT_TRUE(screen->Update());
		EXPECT_EQ(screen->GetLeft(), entry.myLeft);
		EXPECT_EQ(screen->GetRight(), entry.myRight);
		EXPECT_GT(Draw(entry.myGolden), 0);
	}
}
