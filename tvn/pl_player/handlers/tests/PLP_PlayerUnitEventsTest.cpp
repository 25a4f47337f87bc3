// The unit events of the player view over the harbor's unit types: what each
// does to the client unit table, its units, their squads and relations, and
// how an event for a unit that does not exist (an id from 512 on, or an
// empty slot) is logged and answered.
#include "PLP_Player.h"

#include "PL3D_World.h"
#include "PLCO_BitArray.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_Pose.h"
#include "PLP_UnitHarborTestSupport.h"
#include "PLP_VisualRep.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "QR_Texture.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "TestTempFolder.h"
#include "TVNO_StateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class PLP_PlayerUnitEventsTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			MakeView(true);
		}
		void MakeView(bool aMultiplayerFlag)
		{
			myView.reset();
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myMultiplayerFlag = aMultiplayerFlag;
			myView = std::make_unique<PLP_Player>(setup);
		}
		void TearDown() override
		{
			myView.reset();
			PLP_UnitHarborTest::TearDown();
		}
		// Creates unit anId of the named type for the player of aSlot.
		bool Create(u16 anId, const char* aType, s32 aSquadId = 0, u8 aSlot = 0, f32 aX = 500.0f, f32 aZ = 500.0f)
		{
			const PLCO_UnitType* type = Type(aType);
			return myView->UnitCreate(0, aSlot, 1, anId, type ? type->GetIndex() : -1, aX, 0.0f, aZ, 0.25f, 60, 2, 0.0f, 1,
				aSquadId, 0, 255, false, 0);
		}
		PLP_Unit* Unit(u16 anId) const { return myView->GetUnitTable().GetUnit(anId); }

		std::unique_ptr<PLP_Player> myView;
	};
}

namespace
{
	// The unit events in a view whose units get models (a world on the
	// recording renderer).
	class PLP_PlayerUnitModelsTest : public PLP_PlayerUnitEventsTest
	{
	protected:
		void MakeWorld()
		{
			PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
			QR_Render::ourRenderer = &myRender;
			myWorld = std::make_unique<PL3D_World>();
			ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
		}
		void TearDown() override
		{
			// The units' models go before the world.
			myView.reset();
			myWorld.reset();
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_PlayerUnitEventsTest::TearDown();
		}
		QR_MainObject* Model(u16 anId) const
		{
			const PLP_Unit* unit = Unit(anId);
			return unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetMainObject() : nullptr;
		}

		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::unique_ptr<PL3D_World> myWorld;
	};
}

// A unit the game creates wears its owner's own picture from the online
// client's cache as its model's custom texture; an owner whose picture the
// cache does not give leaves the model without one, a unit without a model
// changes nothing, and a file name too long for the unit's 256 characters is
// refused rather than cut to another file's name.
TEST_F(PLP_PlayerUnitModelsTest, ACreatedUnitWearsItsOwnersPictureOnItsModel)
{
	PLCO_PlayerInfoTable& players = myBuilder->GetMission().GetPlayerTable();
	players.GetPlayer(0)->myProfileId = 7001;
	players.GetPlayer(1)->myProfileId = 8002;
	ASSERT_TRUE(QC_ImageFactory::Create());
	TestTempFolder folder;
	// The cache's picture of profile 7001, on the disk before its record
	// arrives. The recording renderer loads no DDS file itself, so the
	// texture reads the TGA of the same base name.
	const std::string base = folder.Path() + "/pcc/000_000000007001_001";
	std::filesystem::create_directories(folder.Path() + "/pcc");
	TestTempFolder::Write(base + ".dds", "DDS ");
	const u32 texel = 0xFF7F7F7Fu;
	QC_Image* image = QC_Image::CreateFromData(1, 1, 32, &texel);
	ASSERT_NE(image, nullptr);
	EXPECT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), (base + ".tga").c_str(), image, 32));
	QC_Image::Delete(image);
	struct Cache
	{
		~Cache() { QVH_PCCCache::Destroy(); }
		QVH_PCCCache* myCache;
	} online{QVH_PCCCache::Create(folder.Path().c_str())};
	ASSERT_NE(online.myCache, nullptr);
	QVH_PCCProtocol::PCCInfo record;
	record.myContentId = 7001;
	record.mySequenceNumber = 1;
	record.myContentType = QVH_PCCProtocol::TYPE_PROFILE;
	record.myAddress.Assign("http://127.0.0.1:9/tester.dds");
	QVH_PCCCache::AddPCC(record);

	// Without a world the unit has no model to wear the picture.
	ASSERT_TRUE(Create(10, "quayTank")) << myLog.Joined();
	EXPECT_EQ(Model(10), nullptr);

	MakeWorld();
	ASSERT_TRUE(Create(11, "quayTank")) << myLog.Joined();
	ASSERT_TRUE(Create(12, "quayTank", 0, 1)) << myLog.Joined();
	ASSERT_NE(Model(11), nullptr);
	ASSERT_NE(Model(12), nullptr);
	const QR_Texture* picture = Model(11)->GetCustomTexture();
	ASSERT_NE(picture, nullptr) << myLog.Joined();
	EXPECT_STREQ(picture->myName.GetText(), base.c_str());
	EXPECT_EQ(Model(12)->GetCustomTexture(), nullptr);

	// No file changes nothing; neither does a name of 256 characters.
	Unit(11)->ApplyPlayerContent(nullptr);
	EXPECT_EQ(Model(11)->GetCustomTexture(), picture);
	const std::string tooLong = folder.Path() + "/" + std::string(256 - folder.Path().size(), 'x');
	ASSERT_EQ(tooLong.size(), 257u);
	Unit(12)->ApplyPlayerContent(tooLong.c_str());
	EXPECT_EQ(Model(12)->GetCustomTexture(), nullptr);
	EXPECT_TRUE(myLog.Contains("the file name of unit 12's picture is too long")) << myLog.Joined();
	Unit(12)->ApplyPlayerContent((base + ".dds").c_str());
	EXPECT_EQ(Model(12)->GetCustomTexture(), picture);
}

TEST_F(PLP_PlayerUnitEventsTest, UnitsAreCreatedInTheirSlotsJoinTheirSquadsAndLeave)
{
	ASSERT_TRUE(Create(10, "pierRifles", 7)) << myLog.Joined();
	ASSERT_TRUE(Create(11, "pierRifles", 7));
	ASSERT_TRUE(Create(12, "breakwaterTank"));
	PLP_Unit* rifles = Unit(10);
	ASSERT_NE(rifles, nullptr);
	EXPECT_EQ(rifles->myOwner, myBuilder->GetMission().GetPlayerTable().GetPlayer(0));
	EXPECT_TRUE(rifles->IsLocalPlayers());
	EXPECT_EQ(rifles->myFireBehaviour, 2);
	EXPECT_EQ(rifles->myHeading, 0.25f);
	const PLP_PredefinedSquad* squad = myView->GetSquads().GetSquad(7);
	ASSERT_NE(squad, nullptr);
	EXPECT_EQ(squad->GetMemberCount(), 2u);
	EXPECT_EQ(squad->myInitialMemberCount, 2);
	EXPECT_EQ(myView->GetSquads().GetSquad(0), nullptr);

	// Ids from 512 and taken slots are refused; nothing else changes.
	EXPECT_FALSE(Create(512, "pierRifles", 7));
	EXPECT_TRUE(myLog.Contains("Failed to create unit 512 (type:")) << myLog.Joined();
	EXPECT_FALSE(Create(10, "breakwaterTank", 7));
	// A type index that names no type.
	EXPECT_FALSE(myView->UnitCreate(0, 0, 1, 13, 9999, 0.0f, 0.0f, 0.0f, 0.0f, 60, 0, 0.0f, 0, 0, 0, 255, false, 0));
	EXPECT_TRUE(myLog.Contains("Failed to create unit 13 (type: 9999)")) << myLog.Joined();
	EXPECT_EQ(Unit(10)->myUnitType, Type("pierRifles"));
	EXPECT_EQ(squad->GetMemberCount(), 2u);
	EXPECT_EQ(myView->GetUnitTable().GetUnitCount(), 3u);

	// The local player's units mark the last event position; another's not.
	EXPECT_EQ(myView->GetLastEventPosition()[0], 500.0f);
	ASSERT_TRUE(Create(14, "pierRifles", 0, 1, 42.0f, 43.0f));
	EXPECT_EQ(myView->GetLastEventPosition()[0], 500.0f);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 1.0f;
	EXPECT_TRUE(myView->UnitFrame(12, 600.0f, 0.0f, 650.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
	EXPECT_TRUE(myView->UnitDestroy(12, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(myView->GetLastEventPosition()[2], 650.0f);
	// A removal for a specialist keeps the emptied squad; a death does not.
	EXPECT_TRUE(myView->UnitRemove(10, true));
	EXPECT_TRUE(myView->UnitDestroy(11, 12, 0, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(myView->GetSquads().GetSquad(7), nullptr);
	EXPECT_FALSE(myView->UnitRemove(10, false));
	EXPECT_TRUE(myLog.Contains("unit '10' did not exist.")) << myLog.Joined();
	EXPECT_EQ(myView->GetUnitTable().GetUnitCount(), 1u);
}

// The loading's animation tables step hands the game data's table to the
// infantry the game creates from then on; vehicles play by name.
TEST_F(PLP_PlayerUnitEventsTest, TheInfantryTheGameCreatesPlaysTheLoadedAnimationTable)
{
	ASSERT_TRUE(myView->InitAnimationTables()) << myLog.Joined();
	ASSERT_TRUE(Create(10, "pierRifles")) << myLog.Joined();
	ASSERT_TRUE(Create(11, "breakwaterTank"));
	ASSERT_TRUE(Unit(10)->HasAnimationTable());
	EXPECT_EQ(Unit(10)->myAnimationTable, &myView->GetInfantryAnimations());
	EXPECT_STREQ(Unit(10)->FindTableAnimation(0, 0, true), "WALK");
	EXPECT_FALSE(Unit(11)->HasAnimationTable());
}

TEST_F(PLP_PlayerUnitEventsTest, FramesMoveTheUnitsAndAreRefusedForUnitsThatDoNotExist)
{
	// A unit without a mover: its frames place its model at once.
	ASSERT_TRUE(Create(20, "lighthouseBeacon"));
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 1.0f;
	// Heading 64 of 256: a quarter turn, by which the shooters turn too
	// (their aim records hold the turrets' own headings); the look pitch
	// and roll are the body's pitch and bank.
	EXPECT_TRUE(myView->UnitFrame(20, 510.0f, 30.0f, 500.0f, 64, 10, 1, 0xFFFF, 2.5f, 6.0f, 0.25f, 0, nullptr));
	const PLP_Unit* beacon = Unit(20);
	EXPECT_EQ(beacon->myPosition, QC_Vector3f(510.0f, 30.0f, 500.0f));
	EXPECT_FLOAT_EQ(beacon->myHeading, 1.5707964f);
	EXPECT_FLOAT_EQ(beacon->myAimHeading, 1.5707964f);
	EXPECT_EQ(beacon->GetPitch(), 6.0f);
	EXPECT_EQ(beacon->GetBank(), 0.25f);
	// Without a mover the model takes the heading alone, level.
	EXPECT_FLOAT_EQ(beacon->GetModelPose().myHeading, 1.5707964f);
	EXPECT_EQ(beacon->GetModelPose().myPitch, 0.0f);
	EXPECT_EQ(beacon->GetModelPose().myBank, 0.0f);
	for (u16 id : { u16(21), u16(600) })
	{
		EXPECT_FALSE(myView->UnitFrame(id, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr)) << id;
		EXPECT_TRUE(myLog.Contains("failed to find unit " + std::to_string(id))) << myLog.Joined();
	}
	// A multiplayer view hands every frame to the replay recorder first.
	EXPECT_EQ(myView->GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("UnitFrame")), 3u);
	// Health and death of a unit the view does not hold are dropped.
	EXPECT_TRUE(myView->UnitHealth(600, 10, 0));
	EXPECT_TRUE(myView->UnitDestroy(21, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f));
	// The line of sight shows the units of its set.
	PLCO_BitArray seen;
	seen.SetBit(20);
	EXPECT_TRUE(myView->UpdateLOS(seen));
	EXPECT_FALSE(Unit(20)->IsHidden());
	EXPECT_TRUE(Unit(20)->IsModelShown());
}

TEST_F(PLP_PlayerUnitEventsTest, OrdersAndMoverReports)
{
	ASSERT_TRUE(Create(30, "pierRifles", 3));
	ASSERT_TRUE(Create(31, "pierRifles", 3));
	PLP_Unit* rifles = Unit(30);
	// Two queued moves, then a move that advances the visible queue.
	EXPECT_TRUE(myView->MoverQueued(30, 1.0f, 0.0f, 1.0f, 0.0f, 4.0f));
	EXPECT_TRUE(myView->MoverQueued(30, 2.0f, 0.0f, 2.0f, 0.0f, 4.0f));
	EXPECT_TRUE(myView->MoverIsMoving(30, 5.0f, 0.0f, 6.0f, 0.0f, true));
	ASSERT_EQ(rifles->GetQueuedOrderCount(), 1u);
	EXPECT_EQ(rifles->GetQueuedOrder(0).myPosition.x, 2.0f);
	EXPECT_EQ(rifles->myMoveTarget, QC_Vector3f(5.0f, 0.0f, 6.0f));
	EXPECT_TRUE(rifles->GetMover()->IsMoving());
	// The squad's leader gives the squad's feedback.
	EXPECT_TRUE(rifles->mySquadFeedbackGivenFlag);
	EXPECT_TRUE(myView->MoverHalted(30));
	EXPECT_EQ(rifles->GetQueuedOrderCount(), 0u);
	// A stop report stops a vehicle's mover; the infantry mover ignores it.
	ASSERT_TRUE(Create(32, "breakwaterTank"));
	EXPECT_TRUE(myView->MoverIsMoving(32, 5.0f, 0.0f, 6.0f, 0.0f, false));
	EXPECT_TRUE(myView->UnitStopped(32));
	EXPECT_FALSE(Unit(32)->GetMover()->IsMoving());
	EXPECT_TRUE(myView->UnitStopped(30));
	EXPECT_TRUE(rifles->GetMover()->IsMoving());
	EXPECT_FALSE(myView->UnitStopped(33));
	EXPECT_FALSE(myView->MoverQueued(40, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(myLog.Contains("Failed: No unit (40)")) << myLog.Joined();
	EXPECT_TRUE(myView->ClearOrderQueue(40));

	// Following: the followed unit is reported first when both are missing.
	EXPECT_FALSE(myView->MoverIsFollowing(41, 42));
	EXPECT_TRUE(myLog.Contains("Target unit '42' did not exist.")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("Mover unit '41' did not exist."));
	EXPECT_FALSE(myView->MoverIsFollowing(41, 31));
	EXPECT_TRUE(myLog.Contains("Mover unit '41' did not exist.")) << myLog.Joined();
	EXPECT_TRUE(myView->MoverIsFollowing(30, 31));

	// The unit check of the feedback events.
	EXPECT_TRUE(myView->MoverCantMove(30, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_FALSE(myView->UnitCantStop(44));
	EXPECT_TRUE(myLog.Contains("failed to find unit 44")) << myLog.Joined();

	// Long moves, owner, team, fire behaviour, experience.
	EXPECT_TRUE(myView->DivizizarLongMove(30, 900.0f, 500.0f));
	EXPECT_TRUE(rifles->myIsLongMoveFlag);
	EXPECT_TRUE(myView->UnitSetOwner(30, 1));
	EXPECT_EQ(rifles->myOwner, myBuilder->GetMission().GetPlayerTable().GetPlayer(1));
	EXPECT_FALSE(rifles->IsLocalPlayers());
	EXPECT_TRUE(myView->UnitSetTeam(30, 2));
	EXPECT_EQ(rifles->GetTeam(), 2);
	EXPECT_TRUE(myView->UnitSetFireBehaviour(30, 3));
	EXPECT_EQ(rifles->myFireBehaviour, 3);
	EXPECT_FALSE(myView->UnitSetFireBehaviour(45, 3));
	EXPECT_TRUE(myView->SetExperienceLevel(30, 9));
	EXPECT_EQ(rifles->myExperienceLevel, 5);
	EXPECT_TRUE(myView->SetExperienceLevel(30, 2));
	EXPECT_EQ(rifles->myExperienceLevel, 2);
	EXPECT_TRUE(myView->SetExperienceLevel(46, 2));
	EXPECT_TRUE(myView->UnitSetMaxSpeedModifier(30, 0.5f));
	EXPECT_EQ(rifles->mySpeedFactor, 0.5f);
	EXPECT_FALSE(myView->UnitSetMaxSpeedModifier(47, 0.5f));
	EXPECT_TRUE(myView->BlinkUnit(30, true, 1.0f, 1.0f));
	EXPECT_TRUE(myView->ResumeDispand(30));
	EXPECT_TRUE(rifles->myBlinkFlag);
	EXPECT_FALSE(myView->ResumeDispand(48));
}

TEST_F(PLP_PlayerUnitEventsTest, StatesFromTheStateManagerAndRefusedUnknownStates)
{
	ASSERT_TRUE(Create(50, "pierRifles"));
	const TVNO_State* state = TVNO_StateManager::GetInstance()->FindState(QC_HashString("InfantryNormal"));
	ASSERT_NE(state, nullptr);
	EXPECT_TRUE(myView->SetState_Unit(50, s32(QC_HashString("InfantryNormal")), 0.5f));
	EXPECT_EQ(Unit(50)->GetState(), state);
	EXPECT_FALSE(myView->SetState_Unit(50, 12345, 0.5f));
	EXPECT_TRUE(myLog.Contains("Failed to find state with id #12345")) << myLog.Joined();
	EXPECT_FALSE(myView->SetState_Unit(51, 12345, 0.5f));
	EXPECT_TRUE(myLog.Contains("Failed to find unit 51")) << myLog.Joined();
	EXPECT_EQ(myView->GetStateChanges(), 3u);
}

TEST_F(PLP_PlayerUnitEventsTest, RelationsNeedBothUnitsAndGoWithTheirUnits)
{
	ASSERT_TRUE(Create(60, "breakwaterTank"));
	ASSERT_TRUE(Create(61, "pierRifles"));
	EXPECT_FALSE(myView->CreateUnitRelation(2, 60, 62));
	EXPECT_TRUE(myView->CreateUnitRelation(2, 60, 61));
	EXPECT_EQ(Unit(61)->GetContainerOf(), Unit(60));
	// A list past the six is dropped.
	EXPECT_TRUE(myView->CreateUnitRelation(6, 60, 61));
	EXPECT_TRUE(myLog.Contains("unit relation list 6 does not exist")) << myLog.Joined();
	EXPECT_TRUE(myView->DestroyUnitRelations(200, 60, 61));
	EXPECT_EQ(Unit(60)->GetContainerOf(), nullptr);
	// A missing unit matches any.
	EXPECT_TRUE(myView->DestroyUnitRelations(2, 63, 61));
	EXPECT_EQ(Unit(61)->GetContainerOf(), nullptr);
	EXPECT_TRUE(myView->CreateUnitRelation(2, 60, 61));
	EXPECT_FALSE(myView->DestroyUnitRelations_Unit(64));
	EXPECT_TRUE(myView->UnitRemove(60, false));
	EXPECT_TRUE(myView->GetUnitRelations().GetList(2).empty());
	// Unit-building relations of a unit the view does not hold are refused.
	EXPECT_FALSE(myView->CreateBuildingRelation(0, 60, 1));
	EXPECT_TRUE(myView->CreateBuildingRelation(0, 61, 1));
}

TEST_F(PLP_PlayerUnitEventsTest, SavedClientStatesAreRestoredOnceIntoAnExistingUnit)
{
	ASSERT_TRUE(Create(70, "pierRifles"));
	ASSERT_TRUE(Create(71, "pierRifles"));
	Unit(70)->myHealth = 33;
	EXPECT_TRUE(myView->SaveClientStateForUnit(70));
	EXPECT_FALSE(myView->SaveClientStateForUnit(72));
	ASSERT_EQ(myView->GetSavedUnitStates().size(), 1u);
	EXPECT_TRUE(myView->RestoreClientStateForUnit(70, 71));
	EXPECT_EQ(Unit(71)->myHealth, 33);
	EXPECT_TRUE(myView->GetSavedUnitStates().empty());
	// Into a unit that does not exist: the record goes all the same.
	EXPECT_TRUE(myView->SaveClientStateForUnit(70));
	EXPECT_FALSE(myView->RestoreClientStateForUnit(70, 75));
	EXPECT_FALSE(myView->RestoreClientStateForUnit(70, 71));
	EXPECT_TRUE(myView->GetSavedUnitStates().empty());
}

TEST_F(PLP_PlayerUnitEventsTest, DirectControlAndTheLineOfSightRecords)
{
	ASSERT_TRUE(Create(80, "pierRifles"));
	EXPECT_FALSE(myView->SetDirectControlMode(0, 81, true));
	EXPECT_TRUE(myLog.Contains("Unit Not Found")) << myLog.Joined();
	EXPECT_TRUE(myView->SetDirectControlMode(0, 80, false));
	EXPECT_FALSE(myView->SetDirectControlMode(0, 80, true));
	EXPECT_TRUE(myLog.Contains("Unit LACKS DFM parasite")) << myLog.Joined();
	EXPECT_TRUE(myView->DirectControlSwitched(0, 81));
	EXPECT_TRUE(myView->DirectControlReset(80));
	const f32 now = QI_Time::ourCurrentTime;
	EXPECT_TRUE(myView->AddLOSArea(4, 1, 10.0f, 20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 1, 5.0f));
	ASSERT_EQ(myView->GetLOSAreas().size(), 1u);
	EXPECT_FLOAT_EQ(myView->GetLOSAreas()[0].myExpiry, now + 30.0f);
	EXPECT_TRUE(myView->SetLOSAreaTimeToDie(4, 2.0f));
	EXPECT_FLOAT_EQ(myView->GetLOSAreas()[0].myExpiry, now + 2.0f);
}

TEST_F(PLP_PlayerUnitEventsTest, ASinglePlayerViewKeepsNoUnitFramesForItsReplay)
{
	MakeView(false);
	ASSERT_TRUE(Create(20, "gullCopter"));
	EXPECT_TRUE(myView->UnitFrame(20, 510.0f, 30.0f, 500.0f, 64, 10, 1, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
	EXPECT_EQ(Unit(20)->myPosition.x, 510.0f);
	EXPECT_EQ(myView->GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("UnitFrame")), 0u);
	EXPECT_EQ(myView->GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("UnitCreate")), 1u);
}

TEST_F(PLP_PlayerUnitEventsTest, TheViewsFrameRunsItsUnitsFrameUnlessPaused)
{
	ASSERT_TRUE(Create(90, "pierRifles"));
	ASSERT_TRUE(Create(91, "pierRifles"));
	EXPECT_EQ(Unit(90)->mySpawnHighlightTime, 6.0f);
	QI_Time::ourElapsedTime = 0.5f;
	(void)myView->Update(true);
	EXPECT_FLOAT_EQ(Unit(90)->mySpawnHighlightTime, 5.5f);
	// A unit frame moves the unit; the view's next frame moves its model.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
	EXPECT_TRUE(myView->UnitFrame(91, 502.0f, 0.0f, 500.0f, 64, 4, 0, 0xFFFF, 1.5707964f, 0.0f, 0.0f, 0, nullptr));
	(void)myView->Update(true);
	EXPECT_EQ(Unit(91)->GetModelPose().myPosition[0], 502.0f);
	EXPECT_TRUE(myView->SetPauseState(true));
	(void)myView->Update(true);
	// Paused: the units stand still.
	EXPECT_FLOAT_EQ(Unit(90)->mySpawnHighlightTime, 5.0f);
}

// An explosion event gives its state input to the view's units within its
// reach (the unit state feed), and no others.
TEST_F(PLP_PlayerUnitEventsTest, AnExplosionReachesTheUnitsNearItThroughTheirStates)
{
	ASSERT_TRUE(Create(20, "pierRifles", 0, 0, 500.0f, 500.0f));
	ASSERT_TRUE(Create(21, "pierRifles", 0, 0, 506.0f, 500.0f));
	ASSERT_TRUE(Create(22, "pierRifles", 0, 0, 540.0f, 500.0f));
	EXPECT_TRUE(myView->SpawnExplosion(500.0f, 0.0f, 500.0f, 8.0f, 1.0f, 50.0f, 0.0f));
	EXPECT_EQ(Unit(20)->myExplosionInputFlag, 1);
	EXPECT_EQ(Unit(21)->myExplosionInputFlag, 1);
	EXPECT_EQ(Unit(22)->myExplosionInputFlag, 0);
	EXPECT_EQ(Unit(20)->myPendingAnimation, 2);
}

// The vote screen's count of the players in the match: the records of slots
// 0 to 15 in use, never the observer's.
TEST(PLP_CountPlayersInUseTest, CountsTheSixteenSlotsInUseAndNotTheObserver)
{
	PLCO_PlayerInfoTable table;
	(void)table.LoadPlayers(nullptr, nullptr, true);
	EXPECT_EQ(PLP_CountPlayersInUse(table), 0);
	for (u32 slot : { 0u, 7u, 15u })
		table.GetPlayer(slot)->myReadyFlag = 1;
	table.GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex)->myReadyFlag = 1;
	EXPECT_EQ(PLP_CountPlayersInUse(table), 3);
}
