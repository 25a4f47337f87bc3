// A tank of the harbor's built match driven through a fence and over a car
// wreck: the frame's road of the fences (the units that moved knock the
// fences their shape touches, then the falls and the wrecks run). The
// harbor's props are drawn with the demo crate (their own models are not
// there yet); the fence and the wreck are the fence fixtures' bodies.
#include "PLP_UnitHarborTestSupport.h"
#include "TVNP_PropSourcesTestSupport.h"

#include "PL3D_World.h"
#include "PLP_MapDrawer.h"
#include "PLP_SpringManager.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QC_Hash.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_CarWreck.h"
#include "TVNP_Fence.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_Prop.h"
#include "TVNP_PropContainer.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

class TVNP_FenceCrushMatchTest : public PLP_HarborMatchTest
{
protected:
	void SetUp() override
	{
		PLP_HarborMatchTest::SetUp();
		if (HasFatalFailure())
			return;
		PrepareSources(myFolder.Path() + "/data");
		ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
		QI_Time::ourElapsedTime = 0.1f;
		myOwner = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
		myTable = std::make_unique<PLP_UnitContainer>(myRelations, mySquads, myOwner);
		// The tank's spring suspension on the map's ground, as the view makes it.
		ASSERT_TRUE(PLP_SpringManager::Create([](f32 anX, f32 aZ, f32) { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }));
		QR_Render::ourRenderer = &myRender;
		PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
		myWorld = std::make_unique<PL3D_World>();
		ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
		myTypes.reset(TVNO_PropTypeSet::Create(&myBuilder->GetMission(), PLCO_DataDirectory::GetInstance()->GetDataRoot()));
		ASSERT_NE(myTypes, nullptr) << myLog.Joined();
		myFences->SetPropDamaged([this](s32 anId, s32 aState, bool anEffectsFlag) { myProps->OnPropDamaged(anId, aState, anEffectsFlag); });
		myProps.reset(TVNP_PropContainer::Create(myMain.get(), myLineOfSight.get(), myBuilder->GetMission(), *myTypes, myFences.get()));
		ASSERT_NE(myProps, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		myTable.reset();
		PLP_SpringManager::Destroy();
		mySquadsOwned.reset();
		myFences.reset();
		myProps.reset();
		myTypes.reset();
		myWorld.reset();
		QR_Render::ourRenderer = nullptr;
		PLCO_MissionInfo::SetCurrent(nullptr);
		PLP_HarborMatchTest::TearDown();
	}
	// Every prop model becomes the crate; the lake gets a fence and a
	// wrecked car whose bodies are the fence fixtures'.
	static void PrepareSources(const std::string& aDataFolder)
	{
		const std::string types = aDataFolder + "/proptypes.zadiv";
		const std::string text = TVNP_CrateProps(aDataFolder);
		std::ofstream(types) << text;
		const std::string map = aDataFolder + "/maps/harbor/harbor.zadiv";
		std::string mapText = TVNP_ReadTestText(map);
		TVNP_InsertIntoBlock(mapText, "myPropInstances",
			TVNP_PropInstanceText("lakeFence", "fence", 360.0f, 1200.0f) + TVNP_PropInstanceText("lakeWreck", "carWreck", 420.0f, 1200.0f));
		std::ofstream(map) << mapText;
		// The match's set-up compiled them already, maybe within the same
		// second: they compile again from the changed sources.
		std::error_code ignored;
		std::filesystem::remove(aDataFolder + "/proptypes.ice", ignored);
		std::filesystem::remove(aDataFolder + "/maps/harbor/harbor.ice", ignored);
	}
	TVNP_Prop* Find(const char* anInstance) const { return TVNP_FindTestProp(*myProps, anInstance); }
	// One frame of the view's fence road: the tank's step, then the falls.
	void Drive(PLP_Unit& aUnit, const QC_Vector3f& aTo, f32 aStep)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + aStep;
		aUnit.myPreviousPosition = aUnit.myPosition;
		aUnit.myPosition = aTo;
		myFences->KnockFencesByUnit(aUnit, aUnit.myPosition - aUnit.myPreviousPosition);
		myFences->Update(aStep);
	}

	const PLCO_PlayerInfo* myOwner = nullptr;
	PLP_UnitRelations myRelations;
	// Saved with save games like the view's, so gone before the match's
	// persistent types shut down (TearDown).
	std::unique_ptr<PLP_SquadContainer> mySquadsOwned = std::make_unique<PLP_SquadContainer>();
	PLP_SquadContainer& mySquads = *mySquadsOwned;
	std::unique_ptr<PLP_UnitContainer> myTable;
	QR_RecordingRender myRender;
	QR_RecordingLog myShaderLog;
	QR_MeshTestShader myNormalMesh{ &myShaderLog, "NORMAL_MESH" };
	std::unique_ptr<PL3D_World> myWorld;
	std::unique_ptr<TVNO_PropTypeSet> myTypes;
	std::unique_ptr<TVNP_GameObjectContainer> myMain = std::make_unique<TVNP_GameObjectContainer>(
		TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax,
		TVNP_GameObjectContainer::ourWorldMax);
	std::unique_ptr<TVNP_GameObjectContainer> myLineOfSight = std::make_unique<TVNP_GameObjectContainer>(
		TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax,
		TVNP_GameObjectContainer::ourWorldMax);
	std::unique_ptr<TVNP_FenceContainer> myFences =
		std::make_unique<TVNP_FenceContainer>(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax);
	std::unique_ptr<TVNP_PropContainer> myProps;
};

TEST_F(TVNP_FenceCrushMatchTest, ATankDrivenThroughAFenceKnocksItOverAndCrushesAWreckThroughItsTwoHurtStates)
{
	TVNP_Prop* fence = Find("lakeFence");
	TVNP_Prop* wreck = Find("lakeWreck");
	ASSERT_TRUE(fence && wreck) << myLog.Joined();
	// The lake's wreck and the harbor's own by the eastern gatehouse.
	ASSERT_EQ(myFences->GetWrecks().size(), 2u);
	const s32 standing = myFences->GetStandingCount();
	PLP_UnitContainer::CreateInfo info;
	info.myId = 5;
	info.myOwner = myOwner;
	info.myTeam = 1;
	info.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("quayTank");
	ASSERT_NE(info.myType, nullptr);
	ASSERT_NE(info.myType->GetCollision().GetObject(), nullptr);
	info.myPosition = QC_Vector3f(330.0f, 0.0f, 1200.0f);
	info.myHealth = info.myType->GetHealth();
	PLP_Unit* tank = myTable->CreateUnit(info);
	ASSERT_NE(tank, nullptr);
	QI_Time::ourCurrentTime = 10.0f;
	// East along the lake at 2 units a frame of 0.1 s: through the fence at
	// x 360, then onto the wreck at x 420, where it stops.
	f32 fenceFallen = -1.0f;
	for (f32 x = 332.0f; x <= 420.0f; x += 2.0f)
	{
		Drive(*tank, QC_Vector3f(x, 0.0f, 1200.0f), 0.1f);
		if (fenceFallen < 0.0f && myFences->GetFallenCount() >= 2 && myFences->GetFallingCount() == 0)
			fenceFallen = QI_Time::ourCurrentTime;
	}
	// The fence's two bodies fell and lie on the ground.
	EXPECT_GT(fenceFallen, 0.0f);
	EXPECT_EQ(fence->GetDamageState(), 0);
	// The wreck was crushed: its parts left it, it runs through state 2
	// after two seconds and state 3 after five, and goes.
	ASSERT_EQ(myFences->GetWrecks().size(), 2u);
	EXPECT_TRUE(myFences->GetWrecks()[0]->IsStarted());
	EXPECT_EQ(myFences->GetStandingCount(), standing - 4);
	const f32 crushed = QI_Time::ourCurrentTime;
	s32 state2At = -1;
	for (s32 frame = 1; frame <= 60; ++frame)
	{
		Drive(*tank, QC_Vector3f(420.0f, 0.0f, 1200.0f), 0.1f);
		if (state2At < 0 && wreck->GetDamageState() == 2)
			state2At = frame;
	}
	EXPECT_NEAR(f32(state2At) * 0.1f, 2.0f, 0.45f) << crushed;
	EXPECT_EQ(wreck->GetDamageState(), 3);
	ASSERT_EQ(myFences->GetWrecks().size(), 1u);
	EXPECT_FALSE(myFences->GetWrecks()[0]->IsStarted());
	(void)myTable->RemoveUnit(5);
}
