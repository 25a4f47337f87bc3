// The local player's units' voices on the harbor, with the demo's generic
// unit feedback: the lines the view's events start (kills, hits, failed
// orders) and their cooldowns, and the answers to orders through the stress
// levels.
#include "PLP_Player.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitTypeEnums.h"
#include "Ice.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include "PLP_Unit.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"
#include "PLP_UnitHarborTestSupport.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"
#include "TVNP_ScriptCamera.h"
#include "TVNP_PSL_NumKills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
	class PLP_UnitFeedbackTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			QI_Time::ourCurrentTime = 100.0f;
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myMultiplayerFlag = true;
			setup.myGame = myBuilder->GetGame();
			myView = std::make_unique<PLP_Player>(setup);

			myView->GetUnitFeedback().SetLineListener([this](s32 aUnit, const char* aFile) {
				const std::string file(aFile);
				myLines.push_back(std::to_string(aUnit) + " " + file.substr(file.find("voice_") + 6));
			});
		}
		void TearDown() override
		{
			myView.reset();
			QS2_Utility::DestroyAll();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			PLP_UnitHarborTest::TearDown();
		}
		// A unit of aSlot's (team 1 for slot 0, else 2), no fortification.
		void Create(u16 anId, const char* aType, u8 aSlot, s32 aSquad = 0)
		{
			const PLCO_UnitType* type = Type(aType);
			ASSERT_NE(type, nullptr) << aType;
			ASSERT_TRUE(myView->UnitCreate(0, aSlot, aSlot == 0 ? 1 : 2, anId, type->GetIndex(), 500.0f + anId, 0.0f, 500.0f, 0.0f,
				type->GetHealth(), 2, 0.0f, 1, aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}
		// Time passes; the voices finish their lines.
		void Pass(f32 aSeconds)
		{
			QI_Time::ourElapsedTime = aSeconds;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
			QS2_Engine::ourEngine->Update();
			static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine)->RenderBlock(u32(aSeconds * 44100.0f));
			QS2_Engine::ourEngine->Update();
			// The units' frames calm them down and carry their chatter.
			myView->GetUnitTable().Update();
			myView->GetUnitFeedback().Update(myView->GetUnitTable());
		}
		PLP_Unit& Unit(u16 anId) const { return *myView->GetUnitTable().GetUnit(anId); }
		s32 Health(u16 anId) const { return Unit(anId).myHealth; }
		std::vector<std::string> TakeLines() { return std::exchange(myLines, {}); }

		std::unique_ptr<PLP_Player> myView;
		std::vector<std::string> myLines;
	};
}

// Kill reports: once per global cooldown, once per unit cooldown for the
// killer; the victim's type list unless a kill of its type was reported in
// the type cooldown, then the generic one. Only the local player's armed
// units report, and only kills of the other team.
TEST_F(PLP_UnitFeedbackTest, KillsAreReportedWithinTheirCooldowns)
{
	Create(1, "pierRifles", 0);
	Create(2, "pierRifles", 0);
	for (u16 id = 20; id < 26; ++id)
		Create(id, "duneRifles", 1);
	Create(30, "duneRifles", 1);
	const struct
	{
		f32 myWait;
		u16 myVictim;
		u16 myKiller;
		const char* myLine;
	} kills[] = {
		{ 0.0f, 20, 1, "1 kill_2.wav" }, // an infantry victim: its type's list
		{ 1.0f, 21, 2, nullptr },        // inside the global 2 s
		{ 1.5f, 22, 1, nullptr },        // the killer's own 4 s are not over
		{ 0.1f, 23, 2, "2 kill_1.wav" }, // infantry again within 6 + 3 s: generic
		{ 0.0f, 30, 30, nullptr },       // not the local player's unit
	};
	for (const auto& kill : kills)
	{
		Pass(kill.myWait);
		EXPECT_TRUE(myView->UnitDestroy(kill.myVictim, kill.myKiller, 0, 0.0f, 0.0f, 0.0f, 0.0f));
		EXPECT_EQ(TakeLines(), kill.myLine ? std::vector<std::string>{ kill.myLine } : std::vector<std::string>{}) << kill.myVictim;
	}
	// A teammate's death is no kill to report.
	Pass(20.0f);
	EXPECT_TRUE(myView->UnitDestroy(2, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(TakeLines().empty());
	// The producer's kill count heard the same deaths: the four of the
	// second team by the first, none of one's own team.
	EXPECT_EQ(TVNP_PSL_NumKills::ourKills[0], 0);
	EXPECT_EQ(TVNP_PSL_NumKills::ourKills[1], 4);
}

// Hits: a local unit that loses more than 5 % and lives says so; the first
// line of the type list of whoever shot it last (the kind its projectile
// left with it), then the generic one while the type block lasts; failed
// orders cut every voice and play the error line.
TEST_F(PLP_UnitFeedbackTest, HitsAndFailedOrdersOfTheLocalPlayersUnits)
{
	Create(1, "pierRifles", 0);
	Create(2, "pierRifles", 0);
	Create(20, "duneRifles", 1);
	const s32 full = Health(1);
	const s32 rifles = s32(COMBINED_INFANTRY);
	const s32 tank = s32(COMBINED_HEAVYARMOR);
	const struct
	{
		f32 myWait;
		u16 myUnit;
		s32 myLoss;
		s32 myAttacker;
		const char* myLine;
	} hits[] = {
		{ 0.0f, 1, full / 5, rifles, "1 underfire_2.wav" },
		{ 1.0f, 2, full / 5, rifles, nullptr },             // the global 2 s
		{ 1.5f, 2, full / 25, rifles, nullptr },            // 4 %: not enough
		{ 0.0f, 2, full / 5, tank, "2 underfire_1.wav" },   // the type block's 3 s: generic
		{ 6.0f, 1, full / 5, tank, "1 underfire_3.wav" },   // the armour's list
		{ 5.0f, 20, full / 5, rifles, nullptr },            // an enemy unit
		{ 0.0f, 1, Health(1) - full / 5, rifles, nullptr }, // a death is no hit
	};
	for (const auto& hit : hits)
	{
		Pass(hit.myWait);
		Unit(hit.myUnit).myAttackerCombinedType = hit.myAttacker;
		EXPECT_TRUE(myView->UnitHealth(hit.myUnit, Health(hit.myUnit) - hit.myLoss, 0));
		EXPECT_EQ(TakeLines(), hit.myLine ? std::vector<std::string>{ hit.myLine } : std::vector<std::string>{}) << hit.myUnit;
	}
	// Every hit put the cells around the unit in combat.
	EXPECT_TRUE(myView->GetCombatGrid().IsInCombat(Unit(20).myPosition));
	myView->GetUnitFeedback().PlaySelectFeedback(Unit(2));
	(void)TakeLines();
	EXPECT_NE(Unit(2).myVoiceState.myVoice, nullptr);
	EXPECT_TRUE(myView->MoverCantMove(2, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(TakeLines(), std::vector<std::string>{ "-1 error_1.wav" });
	EXPECT_EQ(Unit(2).myVoiceState.myVoice, nullptr);
	EXPECT_TRUE(myView->MoverCantMove(20, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(TakeLines().empty());
}

// A shot that hits a unit puts the cells around it in combat, with or
// without a loss of health (the in-combat lines apply there), and keeps the
// attacker's kind; infantry when the shooter is unknown.
TEST_F(PLP_UnitFeedbackTest, AUnitShotAtMarksTheCombatGridAroundIt)
{
	Create(1, "pierRifles", 0);
	Create(20, "duneRifles", 1);
	const PLP_CombatGrid& grid = myView->GetCombatGrid();
	ASSERT_FALSE(grid.IsInCombat(Unit(1).myPosition));
	Unit(20).myAttackerCombinedType = s32(COMBINED_HEAVYARMOR);
	Unit(1).OnShotAt(nullptr);
	EXPECT_TRUE(grid.IsInCombat(Unit(1).myPosition));
	Unit(1).OnShotAt(&Unit(20));
	EXPECT_EQ(Unit(1).myAttackerCombinedType, s32(Type("duneRifles")->GetCombinedType()));
	Pass(5.1f);
	EXPECT_FALSE(grid.IsInCombat(Unit(1).myPosition)) << "5 s of combat";
}

// What the voices keep of a unit is the unit's: a unit made again in the
// slot of one that spoke and was stressed starts silent and calm, and a
// unit's chatter is heard where the unit has gone.
TEST_F(PLP_UnitFeedbackTest, AUnitsVoicesGoWithItAndItsChatterFollowsIt)
{
	Create(1, "pierRifles", 0);
	Create(20, "duneRifles", 1);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	for (u32 i = 0; i < 3; ++i)
		feedback.PlaySelectFeedback(Unit(1));
	ASSERT_NE(Unit(1).myVoiceState.myVoice, nullptr);
	ASSERT_GT(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_SELECT], 0.0f);
	EXPECT_TRUE(myView->UnitRemove(1, false));
	Create(1, "pierRifles", 0);
	EXPECT_EQ(Unit(1).myVoiceState.myVoice, nullptr);
	EXPECT_EQ(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_SELECT], 0.0f);
	(void)TakeLines();
	feedback.PlaySelectFeedback(Unit(1));
	EXPECT_EQ(TakeLines().size(), 1u) << "a new unit answers at once";
	Pass(0.0f);

	Unit(20).myIsVisibleFlag = true;
	const QC_Vector3f at = Unit(20).myPosition;
	feedback.SetCamera(at, 5.0f);
	feedback.PlayUnderFireChatter(Unit(20));
	const QS2_SoundInstance* chatter = Unit(20).myVoiceState.myChatter;
	ASSERT_NE(chatter, nullptr) << myLog.Joined();
	const QC_Vector3f there(at.x + 8.0f, at.y, at.z - 6.0f);
	Unit(20).ApplyFrame(there, 0.0f, 0.0f, 0.0f, 0.0f);
	myView->GetUnitTable().Update();
	EXPECT_EQ(QC_Vector3f(chatter->myX, chatter->myY, chatter->myZ), there);
}

// A squad's leader sounds, from its data's sound descriptions: the start
// and the stop of its leading unit's moves, placed at the leader, and the
// call to get out of a carrier that falls to a quarter of its health (the
// squad of the first unit aboard, at the carrier); a sound the data leaves
// out is none.
TEST_F(PLP_UnitFeedbackTest, ASquadsLeaderSoundsPlayAtTheLeaderAndAtTheFallingCarrier)
{
	std::ofstream("squad_sound_types.zadiv", std::ios::binary) << R"(CLASS QS_EnvelopePoint
{
	DECIMAL myDistance
	DECIMAL myVolume
}
SCRIPTCLASS QS_Envelope
{
	QS_EnvelopePoint
}
CLASS QS_SoundSpec
{
	FILE myFileName
	QS_Envelope myEnvelope
}
SCRIPTCLASS QS_SoundSpecList
{
	QS_SoundSpec
}
CLASS QS_Sound
{
	NUMBER myNumChannels
	QS_SoundSpecList mySpecs
}
CLASS SoundSource
{
	NUMBER myBaseFrequency
	NUMBER mySpeedShiftFlag
	NUMBER myDopplerShiftFlag
	TEXT mySound
}
CLASS SquadSounds
{
	SoundSource mySquadLeaderStartMovingFeedback
	SoundSource mySquadLeaderStopMovingFeedback
	SoundSource myGetOutOfHereFeedback
}
)";
	std::ofstream("squad_sounds.zadiv", std::ios::binary) << "INCLUDE squad_sound_types.zadiv\n" << R"(QS_Sound squadCall
{
	myNumChannels 3
	mySpecs
	{
		QS_SoundSpec
		{
			myFileName sounds/match/voice_chat_underfire.wav
		}
	}
}
SquadSounds squadSounds
{
	mySquadLeaderStartMovingFeedback
	{
		mySound squadCall
	}
	mySquadLeaderStopMovingFeedback
	{
		mySound squadCall
	}
	myGetOutOfHereFeedback
	{
		mySound squadCall
	}
}
)";
	Ice* data = Ice::Create("squad_sounds.ice");
	ASSERT_NE(data, nullptr) << myLog.Joined();
	ASSERT_TRUE(QS2_Utility::AddManagedSound(Ice::GetMember(data, "squadCall", Ice::FAIL_LOG), 0)) << myLog.Joined();
	Create(1, "pierRifles", 0, 7);
	Create(2, "pierRifles", 0, 7);
	Create(3, "tideRunner", 0);
	PLP_SquadContainer& squads = myView->GetSquads();
	ASSERT_TRUE(squads.SetSquadData(7, Ice::GetMember(data, "squadSounds", Ice::FAIL_LOG), 0));
	PLP_PredefinedSquad* squad = squads.GetSquad(7);
	ASSERT_NE(squad, nullptr);
	const QS2_SoundInstance* call = squad->GetLeaderSound(PLP_PredefinedSquad::SOUND_START_MOVING);
	ASSERT_NE(call, nullptr) << myLog.Joined();
	EXPECT_EQ(squad->GetLeaderSound(PLP_PredefinedSquad::SOUND_ALL_ABOARD), nullptr);
	// Only the leading unit's moves sound, where it stands.
	ASSERT_EQ(squad->GetLeader(), &Unit(1));
	EXPECT_TRUE(myView->MoverIsMoving(2, 0.0f, 0.0f, 0.0f, 0.0f, false));
	EXPECT_FALSE(call->IsPlaying());
	EXPECT_FALSE(Unit(2).mySquadFeedbackGivenFlag);
	EXPECT_TRUE(myView->MoverIsMoving(1, 0.0f, 0.0f, 0.0f, 0.0f, false));
	EXPECT_TRUE(call->IsPlaying());
	EXPECT_TRUE(Unit(1).mySquadFeedbackGivenFlag);
	EXPECT_EQ(QC_Vector3f(call->myX, call->myY, call->myZ), Unit(1).myPosition);
	const QS2_SoundInstance* stop = squad->GetLeaderSound(PLP_PredefinedSquad::SOUND_STOP_MOVING);
	ASSERT_NE(stop, nullptr);
	EXPECT_TRUE(myView->MoverHalted(1));
	EXPECT_TRUE(stop->IsPlaying());
	// The carrier with squad 7's unit 2 aboard: from above a quarter to a
	// quarter the squad calls, at the carrier.
	QS2_SoundInstance* getOut = squad->GetLeaderSound(PLP_PredefinedSquad::SOUND_GET_OUT);
	ASSERT_NE(getOut, nullptr);
	ASSERT_TRUE(myView->CreateUnitRelation(2, 3, 2)) << myLog.Joined();
	const s32 full = Health(3);
	const struct
	{
		s32 myFrom;
		s32 myTo;
		bool myCallFlag;
	} falls[] = {
		{ full, full / 4 + 1, false },
		{ full / 4 + 1, full / 4, true },
		{ full / 4, full / 5, false },
	};
	for (const auto& fall : falls)
	{
		getOut->Stop();
		Unit(3).myHealth = fall.myFrom;
		EXPECT_TRUE(myView->UnitHealth(3, fall.myTo, 0));
		EXPECT_EQ(getOut->IsPlaying(), fall.myCallFlag) << fall.myFrom << " to " << fall.myTo;
		if (fall.myCallFlag)
		{
			EXPECT_EQ(QC_Vector3f(getOut->myX, getOut->myY, getOut->myZ), Unit(3).myPosition);
		}
	}
	Ice::Delete(data);
}

// Selecting: the medium list alternates its two lines; a voice still
// speaking is not cut but the stress rises; from the short threshold the
// short list, from the static threshold only noise; stress decays with time.
TEST_F(PLP_UnitFeedbackTest, SelectionsClimbFromMediumToShortToNoiseAsTheStressRises)
{
	Create(1, "pierRifles", 0);
	Create(2, "pierRifles", 0);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	// Three answers with time to calm down between them: medium lines,
	// never the same one twice running.
	std::vector<std::string> medium;
	for (u32 i = 0; i < 3; ++i)
	{
		feedback.PlaySelectFeedback(Unit(2));
		const std::vector<std::string> lines = TakeLines();
		ASSERT_EQ(lines.size(), 1u);
		medium.push_back(lines[0]);
		Pass(1.0f);
	}
	EXPECT_TRUE(medium[0] != medium[1] && medium[1] != medium[2]) << testing::PrintToString(medium);
	EXPECT_EQ(medium[0].find("2 select_"), 0u);
	// Six quick clicks: one answer, the stress at its cap.
	for (u32 i = 0; i < 6; ++i)
		feedback.PlaySelectFeedback(Unit(1));
	EXPECT_EQ(TakeLines().size(), 1u);
	EXPECT_FLOAT_EQ(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_SELECT], 1.0f);
	// A failed order cuts the voice; at full stress only noise answers.
	EXPECT_TRUE(myView->MoverCantMove(1, 0.0f, 0.0f, 0.0f, 0.0f));
	feedback.PlaySelectFeedback(Unit(1));
	std::vector<std::string> lines = TakeLines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "-1 error_1.wav");
	EXPECT_EQ(lines[1].find("1 noise_"), 0u) << lines[1];
	// 0.7 s later the stress is 0.86 after the decay: the short list.
	Pass(0.7f);
	EXPECT_NEAR(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_SELECT], 0.86f, 1e-5f);
	feedback.PlaySelectFeedback(Unit(1));
	EXPECT_EQ(TakeLines(), std::vector<std::string>{ "1 select_short.wav" });
}

// Chatter near the camera: a unit hit hard says so when the camera is at
// most 12 above the ground and 20 away (in x and z); a killer of the other
// team near the camera says its line; every line blocks chatter for a while.
TEST_F(PLP_UnitFeedbackTest, UnitsChatterOnlyNearALowCamera)
{
	Create(1, "pierRifles", 0);
	Create(20, "duneRifles", 1);
	Create(21, "duneRifles", 1);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	Unit(20).myIsVisibleFlag = true;
	Unit(21).myIsVisibleFlag = true;
	const QC_Vector3f at = Unit(20).myPosition;
	const struct
	{
		f32 myDistance;
		f32 myHeight;
		bool myHeardFlag;
	} cases[] = {
		{ 20.0f, 12.0f, true },
		{ 20.01f, 12.0f, false },
		{ 20.0f, 12.01f, false },
	};
	for (const auto& c : cases)
	{
		// Past every chatter block and cooldown.
		Pass(40.0f);
		feedback.SetCamera(QC_Vector3f(at.x + c.myDistance, 100.0f, at.z), c.myHeight);
		feedback.PlayUnderFireChatter(Unit(20));
		EXPECT_EQ(TakeLines(), c.myHeardFlag ? std::vector<std::string>{ "20 chat_underfire.wav" } : std::vector<std::string>{})
			<< c.myDistance << " " << c.myHeight;
	}
	// The global block: 5 s after a line nobody else chatters.
	Pass(40.0f);
	feedback.SetCamera(at, 5.0f);
	feedback.PlayUnderFireChatter(Unit(20));
	feedback.PlayUnderFireChatter(Unit(21));
	EXPECT_EQ(TakeLines(), std::vector<std::string>{ "20 chat_underfire.wav" });
	Pass(6.0f);
	// A kill by the other team's unit near the camera: the killer's line.
	feedback.PlayKillChatter(Unit(21), Unit(1), myView->GetUnitTable());
	EXPECT_EQ(TakeLines(), std::vector<std::string>{ "21 chat_kill.wav" });
	// A scripted camera silences chatter until it lets go: its grab and its
	// release reach the view's unit voices through the links the view
	// installs with its cameras.
	PLP_Player::InstallCameraLinks();
	TVNP_ScriptCamera script;
	script.GrabCamera(false, false, false);
	EXPECT_EQ(Unit(21).myVoiceState.myChatter, nullptr);
	Pass(40.0f);
	feedback.PlayUnderFireChatter(Unit(20));
	EXPECT_TRUE(TakeLines().empty());
	script.ReleaseCamera();
	feedback.PlayUnderFireChatter(Unit(20));
	EXPECT_EQ(TakeLines(), std::vector<std::string>{ "20 chat_underfire.wav" });
}

// A support weapon's lines, one at a time in their own slot: used by the
// local player (only when the event asks for the voice), deployed by the
// player's team or the other's, and what its barrage achieved; a line still
// speaking keeps the slot, and an unknown weapon or result kind says
// nothing.
TEST_F(PLP_UnitFeedbackTest, SupportWeaponsSpeakOneLineAtATimeByWhoDeployedThem)
{
	const bool ownCatalogueFlag = TVNO_SupportManager::GetInstance() == nullptr;
	if (ownCatalogueFlag)
	{
		ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	}
	const u32 barrage = QC_HashString("harborBarrage");
	const PLCO_SupportThing* weapon = TVNO_SupportManager::GetInstance()->FindSupportThingById(barrage);
	ASSERT_NE(weapon, nullptr);
	ASSERT_TRUE(myView->PlayerJoinedTeam(0, 1, -1));
	const struct
	{
		const char* myEvent;
		bool (*myCall)(PLP_Player&, u32);
		const char* myLine;
	} rows[] = {
		{ "used, with the voice", [](PLP_Player& aView, u32 anId) { return aView.SupportThingUsed(anId, 0.0f, 0.0f, 0.0f, true); }, "-2 support_deployed.wav" },
		{ "the slot is busy", [](PLP_Player& aView, u32 anId) { return aView.SupportThingFeedback(anId, 2); }, nullptr },
		{ "used, without the voice", [](PLP_Player& aView, u32 anId) { return aView.SupportThingUsed(anId, 0.0f, 0.0f, 0.0f, false); }, nullptr },
		{ "deployed by the player's team", [](PLP_Player& aView, u32 anId) { return aView.SupportThingFeedback(anId, 1); }, "-2 support_friendly.wav" },
		{ "deployed by the other team", [](PLP_Player& aView, u32 anId) { return aView.SupportThingFeedback(anId, 2); }, "-2 support_enemy.wav" },
		{ "no such weapon", [](PLP_Player& aView, u32) { return aView.SupportThingFeedback(QC_HashString("noSuchWeapon"), 2); }, nullptr },
		// What the barrage achieved, by the kind the game reports.
		{ "an enemy killed", [](PLP_Player& aView, u32 anId) { return aView.SupportMarkerSuccess(anId, 0); }, "-2 support_enemykilled.wav" },
		{ "a friend killed", [](PLP_Player& aView, u32 anId) { return aView.SupportMarkerSuccess(anId, 1); }, "-2 support_friendlykilled.wav" },
		{ "something hit", [](PLP_Player& aView, u32 anId) { return aView.SupportMarkerSuccess(anId, 2); }, "-2 support_generichit.wav" },
		{ "nothing hit", [](PLP_Player& aView, u32 anId) { return aView.SupportMarkerSuccess(anId, 3); }, "-2 support_nothinghit.wav" },
		{ "no such result", [](PLP_Player& aView, u32 anId) { return aView.SupportMarkerSuccess(anId, 4); }, nullptr },
		{ "no such weapon's result", [](PLP_Player& aView, u32) { return aView.SupportMarkerSuccess(QC_HashString("noSuchWeapon"), 0); }, nullptr },
	};
	for (const auto& row : rows)
	{
		// The first row's line is still speaking for the second.
		if (std::string(row.myEvent) != "the slot is busy")
			Pass(1.0f);
		EXPECT_TRUE(row.myCall(*myView, barrage)) << row.myEvent;
		EXPECT_EQ(TakeLines(), row.myLine ? std::vector<std::string>{ row.myLine } : std::vector<std::string>{}) << row.myEvent;
	}
	Pass(1.0f);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	EXPECT_EQ(feedback.GetSupportVoice(), nullptr);
	// Kinds beyond 3 have no list.
	EXPECT_FALSE(feedback.PlaySupportResultFeedback(*weapon, 4));
	EXPECT_TRUE(TakeLines().empty());
	if (ownCatalogueFlag)
		TVNO_SupportManager::Destroy();
}

// The order variants speak their own lists while the override gate is open
// (5 s since the last try, stress below the medium threshold), else the
// stress lists of their kind; an attack on a building draws between the
// type's overrides (the demo has none: the stress lists) and the set's
// building list.
TEST_F(PLP_UnitFeedbackTest, OrderVariantsSpeakTheirOwnListsWhileTheOverrideGateIsOpen)
{
	Create(1, "pierRifles", 0);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	const struct
	{
		const char* myOrder;
		void (PLP_UnitFeedback::*myCall)(PLP_Unit&);
		const char* myLine;
		const char* myGatedPrefix;
	} rows[] = {
		{ "PP move", &PLP_UnitFeedback::PlayPPMoveFeedback, "1 move_pp.wav", "1 move_" },
		{ "cover move", &PLP_UnitFeedback::PlayCoverMoveFeedback, "1 move_cover.wav", "1 move_" },
		{ "selected in a building", &PLP_UnitFeedback::PlayBuildingSelectFeedback, "1 select_building.wav", "1 select_building" },
	};
	for (const auto& row : rows)
	{
		Pass(10.0f);
		(feedback.*row.myCall)(Unit(1));
		EXPECT_EQ(TakeLines(), std::vector<std::string>{ row.myLine }) << row.myOrder;
		// At once again: the gate is shut (the building selection has no
		// gate of its own and keeps its list).
		Pass(1.0f);
		(feedback.*row.myCall)(Unit(1));
		const std::vector<std::string> gated = TakeLines();
		ASSERT_EQ(gated.size(), 1u) << row.myOrder;
		EXPECT_EQ(gated[0].rfind(row.myGatedPrefix, 0), 0u) << gated[0];
		if (std::string(row.myOrder) != "selected in a building")
		{
			EXPECT_NE(gated[0], row.myLine);
		}
	}
	std::vector<std::string> building;
	for (int i = 0; i < 12; ++i)
	{
		Pass(10.0f);
		feedback.PlayAttackBuildingFeedback(Unit(1));
		const std::vector<std::string> lines = TakeLines();
		ASSERT_EQ(lines.size(), 1u);
		building.push_back(lines[0]);
		EXPECT_TRUE(lines[0] == "1 attack_building.wav" || lines[0].rfind("1 attack_", 0) == 0) << lines[0];
	}
	EXPECT_NE(std::find(building.begin(), building.end(), "1 attack_building.wav"), building.end());
	EXPECT_NE(std::count(building.begin(), building.end(), "1 attack_building.wav"), 12);
	// Inside the gate only the stress lists.
	Pass(1.0f);
	feedback.PlayAttackBuildingFeedback(Unit(1));
	EXPECT_NE(TakeLines(), std::vector<std::string>{ "1 attack_building.wav" });
}

// Special abilities speak the unit type's own lines as the game reports
// them: a defensive ability its used line on processing and again on a full
// recharge, under the shared 2 s block of hits and uses; an offensive one
// its used line on processing and its ready line on a full recharge, never
// over its own line. A partial recharge and another player's unit say
// nothing.
TEST_F(PLP_UnitFeedbackTest, SpecialAbilitiesSpeakWhenUsedAndWhenRechargedInFull)
{
	Create(1, "dockEngineers", 0);
	Create(2, "dockEngineers", 1);
	const s32 digIn = s32(QC_HashString("digIn"));     // defensive, recharges in 15 s
	const s32 mine = s32(QC_HashString("harborMine")); // offensive, recharges in 45 s
	enum Event
	{
		START,
		RESET,
	};
	const struct
	{
		f32 myWait;
		u16 myUnit;
		Event myEvent;
		s32 myAbility;
		f32 myValue;
		const char* myLine;
	} steps[] = {
		{ 0.0f, 1, START, digIn, 5.0f, "1 ability_used.wav" },
		{ 1.0f, 1, START, digIn, 5.0f, nullptr },             // inside the shared block
		{ 2.0f, 1, RESET, digIn, 15.0f, "1 ability_used.wav" }, // a full recharge
		{ 3.0f, 1, RESET, digIn, 7.0f, nullptr },              // a partial one
		{ 3.0f, 1, START, mine, 5.0f, "1 ability_attack.wav" },
		{ 0.1f, 1, RESET, mine, 45.0f, nullptr },              // its used line still plays
		{ 1.0f, 1, RESET, mine, 45.0f, "1 ability_ready.wav" },
		{ 3.0f, 2, START, digIn, 5.0f, nullptr },              // not the local player's
	};
	for (const auto& step : steps)
	{
		Pass(step.myWait);
		if (step.myEvent == START)
			EXPECT_TRUE(myView->SpecialAbilityStartProcessing(step.myUnit, step.myAbility, step.myValue));
		else
			EXPECT_TRUE(myView->ResetSpecialAbility(step.myUnit, step.myAbility, step.myValue));
		EXPECT_EQ(TakeLines(), step.myLine ? std::vector<std::string>{ step.myLine } : std::vector<std::string>{})
			<< "at " << QI_Time::ourCurrentTime.load() << myLog.Joined();
	}
}

// The phases of the feedback itself: ready, used and deployed take their
// own lists (the demo's engineers have no defensive ready or deployed
// lines), other phases none; every call but a blocked use raises the
// attack stress.
TEST_F(PLP_UnitFeedbackTest, AbilityPhasesTakeTheirListsAndRaiseTheAttackStress)
{
	Create(1, "dockEngineers", 0);
	PLP_UnitFeedback& feedback = myView->GetUnitFeedback();
	const struct
	{
		bool myOffensiveFlag;
		s32 myPhase;
		const char* myLine;
	} rows[] = {
		{ false, PLP_UnitFeedback::ABILITY_READY, nullptr },
		{ false, PLP_UnitFeedback::ABILITY_DEPLOYED, nullptr },
		{ false, 2, nullptr },
		{ true, PLP_UnitFeedback::ABILITY_READY, "1 ability_ready.wav" },
		{ true, PLP_UnitFeedback::ABILITY_USED, "1 ability_attack.wav" },
		{ false, PLP_UnitFeedback::ABILITY_USED, "1 ability_used.wav" },
	};
	for (const auto& row : rows)
	{
		Pass(5.0f);
		const f32 stress = Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_ATTACK];
		if (row.myOffensiveFlag)
			feedback.PlayOffensiveAbilityFeedback(Unit(1), row.myPhase);
		else
			feedback.PlayDefensiveAbilityFeedback(Unit(1), row.myPhase);
		EXPECT_EQ(TakeLines(), row.myLine ? std::vector<std::string>{ row.myLine } : std::vector<std::string>{}) << row.myPhase;
		EXPECT_GT(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_ATTACK], stress) << row.myPhase;
	}
	// A use blocked by the last one raises nothing.
	const f32 stress = Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_ATTACK];
	feedback.PlayDefensiveAbilityFeedback(Unit(1), PLP_UnitFeedback::ABILITY_USED);
	EXPECT_TRUE(TakeLines().empty());
	EXPECT_EQ(Unit(1).myVoiceState.myStress[PLP_UnitFeedback::STRESS_ATTACK], stress);
}
