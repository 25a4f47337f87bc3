// Special abilities and tactical-aid markers in a hosted harbor match: the view's dock engineers get
// one client ability per entry of their type's list, with the game's ids;
// a use from the client reaches the game through the command interface, and
// the states the game reports (pending, processing, recharging with the
// game's recharge, ready) are the client's after each step.
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"

#include "PLG_Game.h"
#include "PLG_MatchContext.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "QF_File.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbstractAbility.h"
#include "TVNP_SpecialAbility.h"
#include "TVNP_SupportMarkerContainer.h"
#include "TVNO_SupportManager.h"
#include "PLCO_SupportThing.h"
#include "PL3D_Rep.h"
#include "PLP_UnitEffects.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locAbilityStep = 0.25f;
	const u32 locAbilityMine = QC_HashString("harborMine");
	const u32 locAbilitySmoke = QC_HashString("smokeScreen");
	const u32 locAbilityDressing = QC_HashString("fieldDressing");
	const u32 locAbilityDigIn = QC_HashString("digIn");

	class PLP_SpecialAbilityMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			PLP_HarborMatchTest::TearDown();
		}
		void PlayTo(f32 aTime)
		{
			while (f32(myStep + 1) * locAbilityStep <= aTime)
			{
				++myStep;
				QI_Time::ourElapsedTime = locAbilityStep;
				QI_Time::ourCurrentTime = f32(myStep) * locAbilityStep;
				(void)myBuilder->GetGame()->Update();
				myView->GetUnitTable().Update();
			}
		}
		// The game's engineers of the view's slot at aPosition.
		PLG_Unit* SpawnEngineers(const QC_Vector3f& aPosition)
		{
			PLG_Game& game = *myBuilder->GetGame();
			const PLG_MatchContext::Scope entered(game);
			PLG_Unit::CreateArgs args;
			args.myOwner = game.GetPlayers().GetSlot(0);
			args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("dockEngineers");
			args.myPosition = aPosition;
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			return args.myOwner && args.myType ? game.GetUnits().CreateUnit(args) : nullptr;
		}

		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		s32 myStep = 0;
	};
}

TEST_F(PLP_SpecialAbilityMatchTest, TheClientsAbilitiesSendTheUsesAndFollowTheStatesTheGameReports)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));
	PlayTo(2.0f);
	PLG_Unit* engineers = SpawnEngineers(QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	PlayTo(3.0f);
	const u16 id = engineers->GetAgentId();
	PLP_Unit* unit = myView->GetUnitTable().GetUnit(id);
	ASSERT_NE(unit, nullptr);
	auto* client = static_cast<TVNP_SpecialAbility*>(unit->GetSpecialAbility());
	ASSERT_NE(client, nullptr) << myLog.Joined();
	const TVNG_SpecialAbility* part = TVNG_SpecialAbility::Of(*engineers);
	ASSERT_NE(part, nullptr);

	// One client ability per entry, of its kind, with the game's id.
	struct Kind
	{
		u32 myId;
		bool myNeedsTargetFlag;
		bool myDefensiveFlag;
		// None of the area, unit and building flags in its data (the smoke
		// screen's and the dig-in's): the input uses it at once.
		bool myNeedsNoTargetFlag;
	};
	const Kind kinds[] = {{locAbilityMine, true, false, false}, {locAbilitySmoke, true, true, true}, {locAbilityDressing, true, true, false},
		{locAbilityDigIn, false, true, true}};
	ASSERT_EQ(client->Count(), 4);
	for (const Kind& kind : kinds)
	{
		const TVNP_AbstractAbility* ability = client->Find(kind.myId);
		ASSERT_NE(ability, nullptr) << kind.myId;
		ASSERT_NE(part->GetAbility(kind.myId), nullptr);
		EXPECT_EQ(ability->NeedsTarget(), kind.myNeedsTargetFlag) << kind.myId;
		EXPECT_EQ(ability->IsDefensive(), kind.myDefensiveFlag) << kind.myId;
		EXPECT_EQ(ability->NeedsNoTarget(), kind.myNeedsNoTargetFlag) << kind.myId;
	}
	// The mine reaches 60 units; a range of 0 reaches everywhere.
	const TVNP_AbstractAbility& mine = *client->Find(locAbilityMine);
	EXPECT_TRUE(mine.IsInRange(unit->myPosition + QC_Vector3f(59.0f, 0.0f, 0.0f)));
	EXPECT_FALSE(mine.IsInRange(unit->myPosition + QC_Vector3f(60.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(client->Find(locAbilityDigIn)->IsInRange(unit->myPosition + QC_Vector3f(5000.0f, 0.0f, 0.0f)));

	// Until the game reports it ready the new ability recharges.
	TVNP_AbstractAbility& digIn = *client->Find(locAbilityDigIn);
	const TVNG_AbstractAbility& gameDigIn = *part->GetAbility(locAbilityDigIn);
	for (s32 i = 0; i < 400 && gameDigIn.GetState() != TVNG_AbstractAbility::READY; ++i)
		PlayTo(QI_Time::ourCurrentTime + locAbilityStep);
	ASSERT_EQ(gameDigIn.GetState(), TVNG_AbstractAbility::READY);
	EXPECT_EQ(digIn.GetState(), TVNP_AbstractAbility::STATE_READY);

	// The client's use goes to the game, which reports processing; the
	// client's end of processing comes back as a recharge of the game's
	// length.
	struct Step
	{
		const char* myName;
		bool (TVNP_AbstractAbility::*myAction)();
		s32 myGameState;
		s32 myClientState;
	};
	const Step steps[] = {
		{"use", &TVNP_AbstractAbility::Use, TVNG_AbstractAbility::PROCESSING, TVNP_AbstractAbility::STATE_PROCESSING},
		{"end", &TVNP_AbstractAbility::EndProcessing, TVNG_AbstractAbility::RECHARGING, TVNP_AbstractAbility::STATE_RECHARGING},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myName);
		ASSERT_TRUE((digIn.*step.myAction)());
		PlayTo(QI_Time::ourCurrentTime + locAbilityStep);
		EXPECT_EQ(gameDigIn.GetState(), step.myGameState);
		EXPECT_EQ(digIn.GetState(), step.myClientState);
	}
	EXPECT_NEAR(digIn.GetReadyTime(), gameDigIn.GetReadyTime(), 1e-3f);
	EXPECT_NEAR(digIn.GetRechargeLength(), gameDigIn.GetCurrentRechargeTime(), 1e-3f);
	// A report for an ability the unit does not have changes nothing.
	EXPECT_TRUE(myView->SpecialAbilityPending(id, s32(QC_HashString("noSuchAbility"))));
	EXPECT_EQ(digIn.GetState(), TVNP_AbstractAbility::STATE_RECHARGING);
	// Disabling reaches every ability; enabling makes them ready again.
	ASSERT_TRUE(myView->DisableSpecialAbilities(id, true));
	for (s32 i = 0; i < client->Count(); ++i)
		EXPECT_EQ(client->GetAt(i)->GetState(), TVNP_AbstractAbility::STATE_DISABLED);
	ASSERT_TRUE(myView->DisableSpecialAbilities(id, false));
	for (s32 i = 0; i < client->Count(); ++i)
		EXPECT_EQ(client->GetAt(i)->GetState(), TVNP_AbstractAbility::STATE_READY);
}

namespace
{
	// Bare representations in place of the effect container's generic
	// models (a headless match makes none): each made model is a token the
	// container hands back; ending one lets it go and notes its fade.
	class locAbilityFakeModels final : public PLP_UnitEffects
	{
	public:
		bool CreateUnitProjectile(const Projectile&) override { return false; }
		PLP_GenericModel* CreateGenericModel(const char* aFile, const QC_Vector3f& aPosition, f32, const QC_Vector3f&, s32) override
		{
			myFiles.push_back(aFile);
			auto rep = std::make_unique<PL3D_Rep>(PL3D_Rep::KIND_PROP);
			rep->SetModel(new QR_MainObject());
			const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
			rep->SetPosition(position);
			myReps.push_back(std::move(rep));
			return reinterpret_cast<PLP_GenericModel*>(std::uintptr_t(myReps.size()) * 16u);
		}
		PL3D_Rep* GetGenericModelRep(const PLP_GenericModel* aModel) const override
		{
			const size_t index = size_t(reinterpret_cast<std::uintptr_t>(aModel) / 16u) - 1u;
			return index < myReps.size() ? myReps[index].get() : nullptr;
		}
		void EndGenericModel(PLP_GenericModel* aModel, f32 aSeconds) override
		{
			const size_t index = size_t(reinterpret_cast<std::uintptr_t>(aModel) / 16u) - 1u;
			if (index < myReps.size() && myReps[index])
			{
				myReps[index].reset();
				myFades.push_back(aSeconds);
			}
		}
		s32 Alive() const
		{
			s32 count = 0;
			for (const auto& rep : myReps)
				count += rep ? 1 : 0;
			return count;
		}

		std::vector<std::unique_ptr<PL3D_Rep>> myReps;
		std::vector<std::string> myFiles;
		std::vector<f32> myFades;
	};
}

TEST_F(PLP_SpecialAbilityMatchTest, TacticalAidMarkersStandForTheirTimeAndThePreviewTurnsTowardsTheAim)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));
	const TVNO_SupportManager* support = TVNO_SupportManager::GetInstance();
	ASSERT_NE(support, nullptr);
	const PLCO_SupportThing* barrage = support->FindSupportThingById(QC_HashString("harborBarrage"));
	ASSERT_NE(barrage, nullptr);
	// Its ground marker is a model of the demo content (a name that is none
	// makes every marker fail where the view lays it).
	ASSERT_STREQ(barrage->GetGroundMarker(), "models/marker.qrb");
	EXPECT_TRUE(QC_FileExists(barrage->GetGroundMarker()));
	// The view keeps a container and hands it the aids its team places.
	ASSERT_NE(myView->GetSupportMarkers(), nullptr);

	locAbilityFakeModels models;
	TVNP_SupportMarkerContainer::Links links;
	links.myModels = &models;
	links.myLocalPlayer = []() { return 0u; };
	links.myPlayerColor = [](u32 aPlayer) { return 0xFF000000u | aPlayer; };
	TVNP_SupportMarkerContainer markers(links, nullptr);
	QI_Time::ourCurrentTime = 10.0f;

	// A placed aid: its marker stands at the end of the target area facing
	// back, in its player's colour, hidden for another player's, and goes
	// with its time.
	const QC_Vector3f place(300.0f, 4.0f, 300.0f);
	ASSERT_TRUE(markers.AddNewMarker(*barrage, 0, place, QC_Vector3f(0.0f, 0.0f, 2.0f), 4.0f, -1.0f));
	ASSERT_TRUE(markers.AddNewMarker(*barrage, 3, place, QC_Vector3f(1.0f, 0.0f, 0.0f), 0.0f, -1.0f));
	ASSERT_EQ(markers.Count(), 2);
	const PL3D_Rep* own = models.GetGenericModelRep(markers.GetAt(0).myModel);
	ASSERT_NE(own, nullptr);
	EXPECT_FLOAT_EQ(own->myModel->myMatrix.m[3][2], 300.0f + barrage->GetTargetAreaLength());
	EXPECT_EQ(own->myModel->myColor, 0xFF000000u);
	EXPECT_TRUE(own->IsVisibleFlag());
	EXPECT_FALSE(models.GetGenericModelRep(markers.GetAt(1).myModel)->IsVisibleFlag());
	EXPECT_FLOAT_EQ(markers.GetAt(0).myExpiry, 14.0f);
	// A time to live of 0 goes at the next update; the other at its expiry.
	markers.Update();
	EXPECT_EQ(markers.Count(), 1);
	QI_Time::ourCurrentTime = 14.0f;
	markers.Update();
	EXPECT_EQ(markers.Count(), 0);
	EXPECT_EQ(models.Alive(), 0);
	EXPECT_EQ(models.myFades, (std::vector<f32>{0.25f, 0.25f}));

	// The tactical-aid screen's current marker shows its whole time.
	markers.ReplaceCurrentMarker(*barrage, 0, place, QC_Vector3f(0.0f, 0.0f, 1.0f));
	ASSERT_EQ(markers.GetCurrent(), 0);
	EXPECT_FLOAT_EQ(markers.GetAt(0).myCounter, barrage->GetMarkerTimeToLive());
	markers.RemoveCurrentMarker();
	EXPECT_EQ(markers.Count(), 0);
	EXPECT_EQ(markers.GetCurrent(), -1);

	// The ground preview turns towards the target by at most the frame's
	// share of the lerp factor (12 without settings); it does not turn while
	// the target lies inside the stop distance (0 here: only on it), nor
	// does it move without the move flag; the preview goes with the first
	// update that saw no preview.
	struct Turn
	{
		QC_Vector3f myTarget;
		f32 myFrameTime;
		f32 myHeading; // radians after the call
	};
	const Turn turns[] = {
		{place, 0.05f, 0.0f},                                              // made at the target, facing north
		{QC_Vector3f(310.0f, 0.0f, 300.0f), 0.05f, 0.6f},                  // east wanted: 0.6 of pi/2
		{QC_Vector3f(310.0f, 0.0f, 300.0f), 1.0f, 3.14159265f / 2.0f},     // reached, not passed
		{QC_Vector3f(300.0f, 0.0f, 300.0f), 1.0f, 3.14159265f / 2.0f},     // on the preview: no turn
	};
	for (const Turn& turn : turns)
	{
		QC_Vector3f direction;
		ASSERT_TRUE(markers.PreviewMarker(*barrage, true, false, place, turn.myTarget, turn.myFrameTime, direction));
		EXPECT_NEAR(std::atan2(direction.x, direction.z), turn.myHeading, 1e-4f);
	}
	EXPECT_EQ(models.Alive(), 1);
	markers.Update(); // previewed this frame: it stays
	EXPECT_EQ(models.Alive(), 1);
	markers.Update();
	EXPECT_EQ(models.Alive(), 0);
}
