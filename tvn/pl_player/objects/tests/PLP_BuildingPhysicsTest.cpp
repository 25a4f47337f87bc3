// A client building's physical representation on the harbor: the type's
// physics description binds the pieces of its model, which wait while the
// building stands and break away once it is destroyed, then settle on the
// ground.
#include "PLP_Building.h"
#include "PLP_PhysicsTestSupport.h"

#include "PL3D_ExplosionDebris.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_PropSourcesTestSupport.h"

#include <fstream>
#include <regex>

namespace
{
	class PLP_BuildingPhysicsTest : public PLP_PhysicsTest
	{
	protected:
		void SetUp() override
		{
			// The warehouse stands as the ruin model with its pieces'
			// physics description.
			const std::string types = myHarbor.myFolder.Path() + "/data/proptypes.zadiv";
			std::string text = TVNP_ReadTestText(types);
			text = std::regex_replace(text, std::regex("myVisualModel props/warehouse\\.qrb"), "myVisualModel models/ruin.qrb");
			text = std::regex_replace(text, std::regex("myPhysModel maps/harbor/warehouse\\.ice"), "myPhysModel maps/harbor/ruin_debris.ice");
			std::ofstream(types) << text;
			PLP_PhysicsTest::SetUp();
			if (HasFatalFailure())
				return;
			QR_Render::ourRenderer = &myRender;
			PLCO_MissionInfo::SetCurrent(&myHarbor.myMission);
			myWorld = std::make_unique<PL3D_World>();
			ASSERT_TRUE(myWorld->Init(myMap, nullptr, nullptr)) << myLog.Joined();
			myTypes.reset(TVNO_BuildingTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
			ASSERT_NE(myTypes, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myBuilding.reset();
			myTypes.reset();
			myWorld.reset();
			PLCO_MissionInfo::SetCurrent(nullptr);
			QR_Render::ourRenderer = nullptr;
			PLP_PhysicsTest::TearDown();
		}

		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{ &myShaderLog, "NORMAL_MESH" };
		std::unique_ptr<PL3D_World> myWorld;
		std::unique_ptr<TVNO_BuildingTypeSet> myTypes;
		std::unique_ptr<PLP_Building> myBuilding;
	};
}

TEST_F(PLP_BuildingPhysicsTest, ADestroyedBuildingsPiecesBreakAwayAndSettleOnTheGround)
{
	TVNO_BuildingType* type = myTypes->FindBuildingType(QC_HashString("warehouse"));
	ASSERT_NE(type, nullptr);
	const QC_Vector3f place = FindLevelGround();
	const f32 white[3] = { 255.0f, 255.0f, 255.0f };
	myBuilding.reset(PLP_Building::Create(*type, place, QC_Vector3f(0.0f, 0.0f, 0.0f), 77, "ruin", nullptr, white, nullptr));
	ASSERT_NE(myBuilding, nullptr) << myLog.Joined();
	PLP_PhysRep* physics = myBuilding->GetPhysRep();
	ASSERT_NE(physics, nullptr) << myLog.Joined();
	ASSERT_EQ(physics->GetParts().Count(), 4);
	EXPECT_EQ(physics->GetModel(), myBuilding->GetModel()->myModel);

	// Hurt, the pieces wait in their places, out of the collisions, and the
	// world's explosion debris learns of the building's new state.
	PL3D_ExplosionDebris* debris = myWorld->GetExplosionDebris();
	ASSERT_NE(debris, nullptr);
	EXPECT_TRUE(myBuilding->ChangeBuildingVisualRep(PLP_Building::STATE_HURT2, PLP_Building::KIND_VISIBLE));
	EXPECT_EQ(debris->GetChangedHouses(), (std::vector<const PL3D_Rep*>{myBuilding->GetModel()}));
	EXPECT_EQ(physics->GetStateId(), PLP_FourCharacterId("HUR2"));
	const QC_Vector3f roof = physics->GetParts()[3]->GetBody()->GetPosition();
	Run(1.0f);
	for (PLP_PhysPart* part : physics->GetParts())
		EXPECT_EQ(part->GetBody()->GetCollisionLayer(), 0) << part->GetName();
	EXPECT_NEAR((physics->GetParts()[3]->GetBody()->GetPosition() - roof).Length(), 0.0f, 1e-4f);

	// Destroyed, the walls and the roof take part and a blast throws them
	// down; they come to rest on the ground.
	EXPECT_TRUE(myBuilding->ChangeBuildingVisualRep(PLP_Building::STATE_DESTROYED, PLP_Building::KIND_VISIBLE));
	EXPECT_EQ(physics->GetStateId(), PLP_FourCharacterId("HUR3"));
	for (s32 i = 1; i < 4; ++i)
		EXPECT_EQ(physics->GetParts()[i]->GetBody()->GetCollisionLayer(), 1) << physics->GetParts()[i]->GetName();
	myPhysics->AddExplosion(place + QC_Vector3f(0.5f, 0.5f, 0.0f), 100.0f, 8.0f);
	Run(15.0f);
	EXPECT_GT((physics->GetParts()[3]->GetBody()->GetPosition() - roof).Length(), 0.5f);
	for (PLP_PhysPart* part : physics->GetParts())
	{
		QP_RigidBody& body = *part->GetBody();
		EXPECT_LT(body.GetLinearVelocity().Length(), 0.1f) << part->GetName();
		EXPECT_GE(body.GetPosition().y, Ground(body.GetPosition().x, body.GetPosition().z) - 0.1f) << part->GetName();
	}
	EXPECT_TRUE(myBuilding->IsDestroyed());
}
