#include "PL3D_WorldTestSupport.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTemplate.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"

#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// Props of the harbor's demo content made by a loaded world: the hut
	// (models/hut.qrb) has a wreck part, a bound wreck part, a door slot and
	// an add-on position; its models name the normal-mesh vertex shader.
	class PL3D_WorldPropsTest : public PL3D_WorldTest
	{
	protected:
		void TearDown() override
		{
			for (PL3D_Rep* rep : myReps)
				delete rep;
			myReps.clear();
			myWorld.reset();
			PL3D_WorldTest::TearDown();
		}
		static PL3D_ModelDesc Desc(const char* aFile, s32 aClass = 0)
		{
			PL3D_ModelDesc desc;
			std::strncpy(desc.myModelFile, aFile, sizeof(desc.myModelFile) - 1);
			desc.myClass = aClass;
			desc.myDataFlag = true;
			return desc;
		}
		PL3D_Rep* Prop(PL3D_World& aWorld, const char* aFile, const f32 (&aPosition)[3], f32 aHeading = 0.0f,
			const Ice* anAddons = nullptr, s32 aClass = 0)
		{
			f32 rows[3][3];
			PL3D_HPBRotation(aHeading, 0.0f, 0.0f, rows);
			const QC_Matrix33 rotation(rows[0][0], rows[0][1], rows[0][2], rows[1][0], rows[1][1], rows[1][2], rows[2][0],
				rows[2][1], rows[2][2]);
			PL3D_Rep* rep = aWorld.CreateProp(Desc(aFile, aClass), aPosition, rotation, anAddons);
			if (rep)
				myReps.push_back(rep);
			return rep;
		}
		static bool Holds(const QC_GrowingArray<PL3D_Rep*>& aList, const PL3D_Rep* aRep)
		{
			return std::find(aList.begin(), aList.end(), aRep) != aList.end();
		}
		static std::array<f32, 3> PositionOf(const PL3D_Rep* aRep)
		{
			const QC_Matrix44& m = aRep->myModel->myMatrix;
			return {m.m[3][0], m.m[3][1], m.m[3][2]};
		}
		// The harbor's add-on placements of the hut: a crate on its roof.
		const Ice* HutAddons()
		{
			myAddonFile.Reset(Ice::Create("maps/harbor/harbor_addons.ice"));
			return Ice::GetMember(myAddonFile.Get(), "hutPlacements", Ice::FAIL_LOG);
		}

		// The hut with its wreck parts (wreck effects on); null without them.
		PL3D_Rep* WreckableHut(PL3D_World& aWorld, const f32 (&aPosition)[3])
		{
			aWorld.myWreckFxFlag = true;
			PL3D_Rep* hut = Prop(aWorld, "models/hut.qrb", aPosition, 0.0f, HutAddons());
			return hut && hut->myWreckParts ? hut : nullptr;
		}

		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::vector<PL3D_Rep*> myReps;
		IceOwner myAddonFile;
	};
}

TEST_F(PL3D_WorldPropsTest, AHutGetsItsWreckPartsSlotAndAddonPlacedByItsRotation)
{
	PL3D_World& world = LoadWorld();
	world.myWreckFxFlag = true;
	const f32 position[3] = {600.0f, 20.0f, 900.0f};
	PL3D_Rep* hut = Prop(world, "models/hut.qrb", position, 1.5707964f, HutAddons());
	ASSERT_NE(hut, nullptr) << myLog.Joined();
	EXPECT_EQ(hut->myKind, PL3D_Rep::KIND_PROP);
	// Wreck parts: the roof 2.5 above the hut, the mast bound to the hut's
	// bone.
	ASSERT_NE(hut->myWreckParts, nullptr);
	ASSERT_EQ(hut->myWreckParts->myParts.size(), 2u) << myLog.Joined();
	const PL3D_WreckFx& roof = *hut->myWreckParts->myParts[0];
	EXPECT_EQ(roof.myPhysGroupName, "hutRoof");
	EXPECT_EQ(roof.mySpawnState, 3);
	EXPECT_FALSE(roof.myAttachedFlag);
	const std::array<f32, 3> roofAt = PositionOf(roof.myRep);
	EXPECT_NEAR(roofAt[0], 600.0f, 1e-4f);
	EXPECT_NEAR(roofAt[1], 22.5f, 1e-4f);
	EXPECT_NEAR(roofAt[2], 900.0f, 1e-4f);
	const PL3D_WreckFx& mast = *hut->myWreckParts->myParts[1];
	EXPECT_TRUE(mast.myAttachedFlag);
	EXPECT_EQ(mast.myBoneIndex, 0);
	EXPECT_EQ(mast.mySpawnState, 4);
	// The door slot 1.6 in front of the hut: turned a quarter, along +x.
	ASSERT_NE(hut->mySlots, nullptr);
	ASSERT_EQ(hut->mySlots->myParts.size(), 1u);
	const std::array<f32, 3> doorAt = PositionOf(hut->mySlots->myParts[0].myRep);
	EXPECT_NEAR(doorAt[0], 601.6f, 0.11f);
	EXPECT_NEAR(doorAt[2], 900.0f, 0.11f);
	// The add-on crate on the roof.
	ASSERT_NE(hut->myAddons, nullptr);
	ASSERT_EQ(hut->myAddons->myEntries.size(), 1u);
	const std::array<f32, 3> crateAt = PositionOf(hut->myAddons->myEntries[0].myRep);
	EXPECT_NEAR(crateAt[1], 22.6f, 1e-4f);
	// Listed in the cell of its position.
	const s32 cell = world.GetCellIndex(position);
	ASSERT_GE(cell, 0);
	EXPECT_TRUE(Holds(world.GetCells()[cell].myReps, hut));
}

// A precached hut keeps its wreck parts' models (the roof's and the
// mast's of the wreck table) when wreck effects are on, and only itself
// when they are off; each model is read once.
TEST_F(PL3D_WorldPropsTest, APrecachedModelKeepsItsWreckPartsModelsWhileWreckEffectsAreOn)
{
	const struct
	{
		bool myWreckFxFlag;
		s32 myKept;
	} cases[] = { { true, 3 }, { false, 1 } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myWreckFxFlag);
		PL3D_World& world = LoadWorld();
		world.myWreckFxFlag = c.myWreckFxFlag;
		ASSERT_TRUE(world.PrecacheQRB("models/hut.qrb")) << myLog.Joined();
		ASSERT_TRUE(world.PrecacheQRB("models/hut.qrb"));
		EXPECT_EQ(world.GetPrecachedCount(), c.myKept);
		EXPECT_EQ(world.GetModelReads(), u32(c.myKept));
		EXPECT_EQ(QR_TemplateObject::FindCached("models/wreck.qrb") != nullptr, c.myWreckFxFlag);
		myWorld.reset();
	}
}

TEST_F(PL3D_WorldPropsTest, WithoutWreckEffectsOnlySlotsAndAddonsAreMade)
{
	PL3D_World& world = LoadWorld();
	world.myWreckFxFlag = false;
	const f32 position[3] = {600.0f, 20.0f, 900.0f};
	PL3D_Rep* hut = Prop(world, "models/hut.qrb", position, 0.0f, HutAddons());
	ASSERT_NE(hut, nullptr);
	EXPECT_EQ(hut->myWreckParts, nullptr);
	ASSERT_NE(hut->mySlots, nullptr);
	EXPECT_EQ(hut->mySlots->myParts.size(), 1u);
	ASSERT_NE(hut->myAddons, nullptr);
	EXPECT_EQ(hut->myAddons->myEntries.size(), 1u);
}

TEST_F(PL3D_WorldPropsTest, PropsAreListedByClassAndSize)
{
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {300.0f, 10.0f, 300.0f};
	PL3D_Rep* explosive = Prop(world, "models/crate.qrb", position, 0.0f, nullptr, 10);
	ASSERT_NE(explosive, nullptr);
	EXPECT_EQ(explosive->myKind, PL3D_Rep::KIND_EXPLOSION_PROP);
	EXPECT_TRUE(Holds(world.GetExplosionReps(), explosive));
	PL3D_Rep* crate = Prop(world, "models/crate.qrb", position);
	ASSERT_NE(crate, nullptr);
	EXPECT_TRUE(Holds(world.GetCells()[world.GetCellIndex(position)].myReps, crate));
	EXPECT_FALSE(Holds(world.GetPropReps(), crate));
	// A model path holding "/dontdraw/" in capitals makes a hidden prop.
	std::filesystem::create_directories("models/DONTDRAW");
	std::filesystem::copy_file("models/crate.qrb", "models/DONTDRAW/crate.qrb",
		std::filesystem::copy_options::overwrite_existing);
	PL3D_Rep* hidden = Prop(world, "models/DONTDRAW/crate.qrb", position);
	ASSERT_NE(hidden, nullptr);
	EXPECT_FALSE(hidden->IsVisibleFlag());
	EXPECT_EQ(Prop(world, "models/none.qrb", position), nullptr);
}

// A prop's and a unit's shadow is the one their type's data names; a type
// that names none (empty or "<empty>") takes its model's own ".sdw" file; a
// named file that is not there gives no shadow and says so.
TEST_F(PL3D_WorldPropsTest, AShadowIsTheOneTheTypeNamesElseTheModelsOwn)
{
	PL3D_World& world = LoadWorld();
	const s32 savedMode = TV3D_ShadowManager::ourShadowMode;
	TV3D_ShadowManager::ourShadowMode = 1;
	const f32 position[3] = {300.0f, 10.0f, 300.0f};
	// The crate's model again, without a shadow file beside it.
	std::filesystem::create_directories("models/copies");
	std::filesystem::copy_file("models/crate.qrb", "models/copies/box.qrb",
		std::filesystem::copy_options::overwrite_existing);
	const struct
	{
		const char* myModel;
		const char* myShadowFile;
		const char* myExpected; // null: no shadow
	} cases[] = {
		{"models/copies/box.qrb", "models/crate.sdw", "models/crate.sdw"},
		{"models/copies/box.qrb", "", nullptr},
		{"models/crate.qrb", "", "models/crate.sdw"},
		{"models/crate.qrb", "<empty>", "models/crate.sdw"},
		{"models/crate.qrb", "models/missing.sdw", nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.myModel) + " " + c.myShadowFile);
		PL3D_ModelDesc desc = Desc(c.myModel);
		std::strcpy(desc.myShadowFile, c.myShadowFile);
		PL3D_Rep* prop = world.CreateProp(desc, position, QC_Matrix33(), nullptr);
		ASSERT_NE(prop, nullptr) << myLog.Joined();
		myReps.push_back(prop);
		PL3D_Rep* unit = world.CreateUnit(desc, position, 0.0f, 0.0f, 0.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		myReps.push_back(unit);
		for (const PL3D_Rep* rep : {prop, unit})
		{
			if (!c.myExpected)
			{
				EXPECT_EQ(rep->myShadowInstance, nullptr);
				continue;
			}
			ASSERT_NE(rep->myShadowInstance, nullptr) << myLog.Joined();
			EXPECT_STREQ(rep->myShadowInstance->GetTemplate()->GetName(), c.myExpected);
		}
	}
	EXPECT_NE(myLog.Joined().find("ARTTEAM: Shadow file missing: 'models/missing.sdw'"), std::string::npos)
		<< myLog.Joined();
	TV3D_ShadowManager::ourShadowMode = savedMode;
}

TEST_F(PL3D_WorldPropsTest, DestroyingAHutDrivesItsWreckPartsAndClosesItsDoor)
{
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {600.0f, 20.0f, 900.0f};
	PL3D_Rep* hut = WreckableHut(world, position);
	ASSERT_NE(hut, nullptr) << myLog.Joined();
	PL3D_WreckPartList& wrecks = *hut->myWreckParts;
	// Before the first "HUR1" the parts sleep; an explosion changes nothing
	// while the list state is "STND".
	PL3D_SetAnimationState(*hut, "HUR3", 1.0f);
	EXPECT_EQ(wrecks.myParts[0]->myValue, 0);
	PL3D_ApplyExplosion(*hut, {600.0f, 22.5f, 900.0f}, 10.0f, 1.0f);
	EXPECT_EQ(wrecks.myParts[0]->myValue, 0);
	// "HUR1" wakes them; destroyed ("HUR3") they reach state 4.
	PL3D_SetAnimationState(*hut, "HUR1", 2.0f);
	EXPECT_TRUE(wrecks.myFlag);
	EXPECT_EQ(wrecks.myParts[0]->myValue, 2);
	PL3D_SetAnimationState(*hut, "STND", 3.0f);
	EXPECT_EQ(wrecks.myState, 2);
	PL3D_SetAnimationState(*hut, "HUR3", 4.0f);
	EXPECT_EQ(wrecks.myState, 4);
	EXPECT_FLOAT_EQ(wrecks.myTime, 4.0f);
	for (const PL3D_WreckFx* part : wrecks.myParts)
		EXPECT_EQ(part->myValue, 4);
	// The mast spawns at "HUR3", its spawn state; the roof jumped past
	// "HUR2" and never spawns.
	EXPECT_TRUE(wrecks.myParts[1]->myFlag);
	EXPECT_FALSE(wrecks.myParts[0]->myFlag);
	// A prop's part never goes back.
	PL3D_SetAnimationState(*hut, "HUR1", 5.0f);
	EXPECT_EQ(wrecks.myParts[0]->myValue, 4);
	// The add-on fades out with the destruction.
	ASSERT_NE(hut->myAddons, nullptr);
	EXPECT_EQ(hut->myAddons->myEntries[0].myValue, 4);
	EXPECT_LT(hut->myAddons->myEntries[0].myRep->myFadeSpeed, 0.0f);
}

TEST_F(PL3D_WorldPropsTest, ASlotOpenedTwiceNeedsTwoClosings)
{
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {600.0f, 20.0f, 900.0f};
	PL3D_Rep* hut = Prop(world, "models/hut.qrb", position);
	ASSERT_NE(hut, nullptr);
	ASSERT_NE(hut->mySlots, nullptr);
	PL3D_SlotPart& door = hut->mySlots->myParts[0];
	PL3D_SetSlotState(*hut, 0, "OPEN", 1.0f);
	PL3D_SetSlotState(*hut, 0, "OPEN", 1.0f);
	EXPECT_TRUE(door.myActiveFlag);
	EXPECT_TRUE(hut->mySlots->myFlag);
	PL3D_SetSlotState(*hut, 0, "CLOS", 2.0f);
	EXPECT_FALSE(door.myTimedFlag);
	PL3D_SetSlotState(*hut, 0, "CLOS", 3.0f);
	EXPECT_TRUE(door.myTimedFlag);
	EXPECT_FLOAT_EQ(door.myStartTime, 3.0f);
	PL3D_SetSlotState(*hut, 5, "OPEN", 4.0f); // no such slot: nothing
}

TEST_F(PL3D_WorldPropsTest, APropMovedAcrossACellBorderChangesCellsAndTheOldCellShrinksBack)
{
	PL3D_World& world = LoadWorld();
	const f32 size = world.GetCellSizeX();
	// At the east edge of cell (1, 1): its bounds grow past the cell.
	const f32 start[3] = {2.0f * size - 0.5f, 10.0f, 1.5f * size};
	PL3D_Rep* crate = Prop(world, "models/crate.qrb", start);
	ASSERT_NE(crate, nullptr);
	const s32 first = world.GetCellIndex(start);
	ASSERT_TRUE(Holds(world.GetCells()[first].myReps, crate));
	EXPECT_GT(world.GetCells()[first].myRects[0][2], 2.0f * size);
	// Within the cell: the cell grows.
	crate->SetPosition({2.0f * size - 0.2f, 10.0f, 1.5f * size});
	EXPECT_TRUE(Holds(world.GetCells()[first].myReps, crate));
	// Across the border: out of the old cell, whose bounds shrink back, into
	// the new one.
	const f32 next[3] = {2.0f * size + 0.3f, 10.0f, 1.5f * size};
	crate->SetPosition(next);
	const s32 second = world.GetCellIndex(next);
	ASSERT_NE(second, first);
	EXPECT_FALSE(Holds(world.GetCells()[first].myReps, crate));
	EXPECT_TRUE(Holds(world.GetCells()[second].myReps, crate));
	EXPECT_FLOAT_EQ(world.GetCells()[first].myRects[0][2], 2.0f * size);
	EXPECT_LT(world.GetCells()[second].myRects[0][0], 2.0f * size);
}

// The roof's physics group ("hutRoof": one plank) breaks off at its spawn
// state, queued where the roof stands; the mast's group has no table and
// queues nothing, yet counts as spawned. The queue keeps its own copy of
// the part, so the plank is made (through the view's physics hook) after the
// hut is gone.
TEST_F(PL3D_WorldPropsTest, AWreckPartReachingItsSpawnStateQueuesAPartOfItsTableWhichTheFrameMakes)
{
	PL3D_World& world = LoadWorld();
	// Near the camera, so that the plank lives its whole time.
	const f32 position[3] = {10.0f, 0.0f, 20.0f};
	PL3D_Rep* hut = WreckableHut(world, position);
	ASSERT_NE(hut, nullptr) << myLog.Joined();
	PL3D_WreckPartList& wrecks = *hut->myWreckParts;
	PL3D_SetAnimationState(*hut, "HUR1", 1.0f);
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 0);
	PL3D_SetAnimationState(*hut, "HUR2", 2.0f);
	EXPECT_TRUE(wrecks.myParts[0]->myFlag);
	ASSERT_EQ(world.GetPendingDeathObjectCount(), 1) << myLog.Joined();
	const PL3D_RenderInstance& record = world.GetPendingDeathObject(0);
	EXPECT_EQ(record.myDeathKind, PL3D_RENDER_INSTANCE_PHYS_PART);
	ASSERT_NE(record.myPart, nullptr);
	EXPECT_EQ(record.myPart->myModelFile, "models\\crate.qrb");
	EXPECT_EQ(record.myPart->myPhysFile, "models\\crate.qrb");
	EXPECT_FLOAT_EQ(record.myPart->myLifeTime, 8.0f);
	EXPECT_FALSE(record.myPart->myStatesDependOnHitDirectionFlag);
	EXPECT_FALSE(record.myPart->myHasRagdollFlag);
	EXPECT_EQ(record.myDeathSound, 0) << "\"<empty>\" names no sound";
	const std::array<f32, 3> roofAt = PositionOf(wrecks.myParts[0]->myRep);
	for (s32 k = 0; k < 3; ++k)
		EXPECT_FLOAT_EQ(record.myTransform[3][k], roofAt[size_t(k)]);
	// The mast's table is missing: nothing more, but the mast has spawned.
	PL3D_SetAnimationState(*hut, "HUR3", 3.0f);
	EXPECT_TRUE(wrecks.myParts[1]->myFlag);
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 1);
	// The hut goes; the frame makes the plank with the physics of its file.
	myReps.erase(std::find(myReps.begin(), myReps.end(), hut));
	delete hut;
	static std::vector<std::string> physFiles;
	physFiles.clear();
	static s32 representation = 0;
	PL3D_DeathEffectHooks::ourCreate = [](s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest) -> void* {
		EXPECT_EQ(aKind, 0);
		EXPECT_NE(*aModelSlot, nullptr);
		physFiles.push_back(aRequest.myPart ? aRequest.myPart->myPhysFile : std::string());
		return &representation;
	};
	PL3D_DeathEffectHooks::ourDestroy = [](void*) {};
	world.UpdateDeathObjects();
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 0);
	ASSERT_EQ(world.GetDeathObjects().Count(), 1) << myLog.Joined();
	const PL3D_DeathObject& plank = *world.GetDeathObjects()[0];
	EXPECT_FLOAT_EQ(plank.myEndTime - plank.myStartTime, 8.0f);
	EXPECT_EQ(plank.myPhysRep, &representation);
	EXPECT_EQ(physFiles, std::vector<std::string>{"models\\crate.qrb"});
	myWorld.reset();
	PL3D_DeathEffectHooks::ourCreate = nullptr;
	PL3D_DeathEffectHooks::ourDestroy = nullptr;
}
