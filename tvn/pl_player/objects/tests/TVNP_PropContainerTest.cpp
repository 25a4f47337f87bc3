// The prop container over the harbor's prop instances with a 3D world: the
// harbor's props drawn with the demo crate model (the power line's poles
// with their own), three instances added at the playfield's widened edge and
// a tree. The same world shows a script model with a sound at its bone.
#include "TVNP_HarborObjectsTestSupport.h"
#include "TVNP_PropSourcesTestSupport.h"

#include "Ice.h"
#include "PL3D_CableContainer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWire.h"
#include "QC_Hash.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Building.h"
#include "PLCO_DataFile.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_UnitTypeSet.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"
#include "TVNP_Deployable.h"
#include "TVNP_CarWreck.h"
#include "TVNP_Fence.h"
#include "TVNP_Bridge.h"
#include "PL3D_Primitives.h"
#include "QG_GuiDrawer.h"
#include "QR_Camera.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_Prop.h"
#include "TVNP_VirtualProp.h"
#include "PLP_Physics.h"
#include "PLP_PhysRep.h"
#include "QP_RigidBody.h"
#include "QR_MainObject.h"
#include "PLP_SoundSources.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_GenericModel.h"
#include "QC_Matrix44.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QS2_MilesEngine.h"

#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

class TVNP_PropContainerTest : public TVNP_HarborObjectsTest
{
protected:
	void PrepareSources(const std::string& aDataFolder) override
	{
		// The props drawn as crates, with fences and wrecks, but for those the
		// power line hangs on (their own models, whose bones the cables name);
		// a pine tree type joins.
		const std::string types = aDataFolder + "/proptypes.zadiv";
		std::string text = TVNP_CrateProps(aDataFolder);
		for (const char* pole : {"lighthouse", "gatehouse"})
		{
			const size_t visual = text.find("myVisualModel", text.find(std::string("PropType ") + pole + "\n"));
			const std::string crate = "myVisualModel models/crate.qrb";
			ASSERT_EQ(text.compare(visual, crate.size(), crate), 0) << pole;
			text.replace(visual, crate.size(), std::string("myVisualModel props/") + pole + ".qrb");
		}
		TVNP_InsertIntoBlock(text, "PropTypeList myPropTypes",
			"\n\tPropType pine\n\t{\n\t\tmyModel trees/pine.SPT\n\t\tmyTemplate TEMPLATE_SMALL\n\t\tmyVisualModel trees/pine.SPT\n\t}\n");
		// The rebuilt bridge's deck is walkable ground (the pier's deck), and
		// so is its ruin (the same model).
		const size_t repaired = text.find("PropType roadBridgeRepaired");
		text.insert(text.find('{', repaired) + 1, "\n\t\tmyGetYModel maps/harbor/pier_gety.lwo\n\t\tmyDeathEffects\n\t\t{\n"
			"\t\t\tDeathEffect\n\t\t\t{\n\t\t\t\tmyGetYFile maps/harbor/pier_gety.lwo\n\t\t\t}\n\t\t}");
		// A destroyed warehouse leaves a crate as its ruin; a standing one
		// hums with the sea's sound.
		const size_t warehouse = text.find("PropType warehouse");
		text.insert(text.find('{', warehouse) + 1, "\n\t\tmyConstantSoundSource.mySound amb_waves\n\t\tmyDeathEffects\n\t\t{\n\t\t\tDeathEffect\n\t\t\t{\n"
			"\t\t\t\tmyFileName models/crate.qrb\n\t\t\t}\n\t\t}");
		// The mooring post names a sound the map does not have.
		const size_t post = text.find("PropType mooringPost");
		text.insert(text.find('{', post) + 1, "\n\t\tmyConstantSoundSource.mySound no_such_sound");
		// The cargo crate takes a physics description of its own model (one
		// loose body, "crate"), the sea's sound and a death model.
		const size_t crate = text.find("PropType cargoCrate");
		text.insert(text.find('{', crate) + 1, std::string("\n\t\tmyPhysModel ") + TVN_PHYSICS_TEST_FIXTURES +
			"/crate_bounces.ice\n\t\tmyConstantSoundSource.mySound amb_waves\n\t\tmyDeathEffects\n\t\t{\n\t\t\tDeathEffect\n\t\t\t{\n\t\t\t\tmyFileName models/crate.qrb\n"
			"\t\t\t\tmyLifeTime 90\n\t\t\t}\n\t\t}\n\t\tmySounds\n\t\t{\n\t\t\tTEXT amb_waves\n\t\t}");
		std::ofstream(types) << text;
		// A fence on the playfield's edge widened by 300 (x 1500 + 300), one
		// just inside it, and a tree; warehouses that start with 30 % and
		// all of their health lost and one on the playfield's edge; the
		// office and the fish market start with half and 70 % lost.
		const std::string map = aDataFolder + "/maps/harbor/harbor.zadiv";
		std::string mapText = TVNP_ReadTestText(map);
		const size_t list = mapText.find("myPropInstances");
		mapText.insert(mapText.find('{', list) + 1,
			"\n\t\t\tPropInstance edgeFenceOut\n\t\t\t{\n\t\t\t\tmyType fence\n\t\t\t\tmyPosition.myX 1800.0\n\t\t\t\tmyPosition.myZ 100.0\n\t\t\t}\n"
			"\t\t\tPropInstance edgeFenceIn\n\t\t\t{\n\t\t\t\tmyType fence\n\t\t\t\tmyPosition.myX 1799.5\n\t\t\t\tmyPosition.myZ 100.0\n\t\t\t}\n"
			"\t\t\tPropInstance roadWreck\n\t\t\t{\n\t\t\t\tmyType carWreck\n\t\t\t\tmyPosition.myX 480.0\n\t\t\t\tmyPosition.myZ 1200.0\n\t\t\t}\n"
			"\t\t\tPropInstance otherWreck\n\t\t\t{\n\t\t\t\tmyType carWreck\n\t\t\t\tmyPosition.myX 500.0\n\t\t\t\tmyPosition.myZ 1200.0\n\t\t\t}\n"
			"\t\t\tPropInstance lakeFence\n\t\t\t{\n\t\t\t\tmyType fence\n\t\t\t\tmyPosition.myX 360.0\n\t\t\t\tmyPosition.myZ 1200.0\n\t\t\t}\n"
			"\t\t\tPropInstance harborPine\n\t\t\t{\n\t\t\t\tmyType pine\n\t\t\t\tmyPosition.myX 500.0\n\t\t\t\tmyPosition.myZ 500.0\n\t\t\t}\n"
			"\t\t\tPropInstance scratchedWarehouse\n\t\t\t{\n\t\t\t\tmyType warehouse\n\t\t\t\tmyPosition.myX 600.0\n\t\t\t\tmyPosition.myZ 600.0\n\t\t\t\tmyHealthLostPercentage 0.3\n\t\t\t}\n"
			"\t\t\tPropInstance ruinedWarehouse\n\t\t\t{\n\t\t\t\tmyType warehouse\n\t\t\t\tmyPosition.myX 700.0\n\t\t\t\tmyPosition.myZ 300.0\n\t\t\t\tmyHealthLostPercentage 1.0\n\t\t\t}\n"
			+ TVNP_PropInstanceText("southCrate", "cargoCrate", 1400.0f, 340.0f) +
			"\t\t\tPropInstance edgeWarehouse\n\t\t\t{\n\t\t\t\tmyType warehouse\n\t\t\t\tmyPosition.myX 1500.0\n\t\t\t\tmyPosition.myZ 600.0\n\t\t\t}\n");
		mapText = std::regex_replace(mapText, std::regex("(PropInstance harborOffice\\s*\\{)"), "$1\n\t\t\t\tmyHealthLostPercentage 0.5");
		mapText = std::regex_replace(mapText, std::regex("(PropInstance fishMarket\\s*\\{)"), "$1\n\t\t\t\tmyHealthLostPercentage 0.7");
		std::ofstream(map) << mapText;
		// The mine deploys as a crate; the decoy's model is missing.
		const std::string agents = aDataFolder + "/maps/harbor/agenttypes.zadiv";
		std::string agentText =
			std::regex_replace(TVNP_ReadTestText(agents), std::regex("myModelFile deployables/mine\\.qrb"), "myModelFile models/crate.qrb");
		agentText = std::regex_replace(agentText, std::regex("myModelFile deployables/decoy\\.qrb"), "myModelFile deployables/missing.qrb");
		// The tank's wreck is walkable ground (the pier's deck).
		agentText = std::regex_replace(agentText, std::regex("(myFileName models/tank_wreck\\.qrb)"), "$1\n\t\t\t\t\tmyGetYFile maps/harbor/pier_gety.lwo");
		std::ofstream(agents) << agentText;
	}
	// A sound engine that mixes on demand, with the sea's loop of the
	// sound types as a managed sound (as the view's sound set-up registers
	// the map's sounds before the props are made).
	void StartSoundEngine()
	{
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
		const Ice* sea = Ice::GetMember(myHarbor.myMission.GetSoundTypes(), "amb_waves", Ice::FAIL_LOG);
		ASSERT_TRUE(QS2_Utility::AddManagedSound(sea, 1)) << myLog.Joined();
	}
	void MakeWorld() override
	{
		QR_Render::ourRenderer = &myRender;
		PLCO_MissionInfo::SetCurrent(&myHarbor.myMission);
		myWorld = std::make_unique<PL3D_World>();
		ASSERT_TRUE(myWorld->Init(myMap, nullptr, nullptr)) << myLog.Joined();
	}
	void TearDown() override
	{
		// The props' models go before their world.
		myProps.reset();
		myWorld.reset();
		QR_Render::ourRenderer = nullptr;
		PLCO_MissionInfo::SetCurrent(nullptr);
		TVNP_HarborObjectsTest::TearDown();
	}
	TVNP_Prop* Find(const char* anInstance) const { return TVNP_FindTestProp(*myProps, anInstance); }
	static bool Listed(const TVNP_GameObject& anObject)
	{
		return const_cast<TVNP_GameObject&>(anObject).GetGridCellRange(TVNP_GameObject::GRID_SLOT_OBJECTS).myLastRow >= 0;
	}

	QR_RecordingRender myRender;
	// The crate's meshes name the normal-mesh vertex shader.
	QR_RecordingLog myShaderLog;
	QR_MeshTestShader myNormalMesh{ &myShaderLog, "NORMAL_MESH" };
	std::unique_ptr<PL3D_World> myWorld;
};

TEST_F(TVNP_PropContainerTest, TheMissionsPropInstancesBecomePropsInTheirListsAndContainers)
{
	// Every prop instance of the map and the cinematics but the buildings
	// and the tree, each with its virtual double; the tree makes nothing.
	const char* const props[] = { "bollard1", "pierEast", "pierSouth", "harborLighthouse", "eastGatehouse", "eastFence", "eastCarWreck",
		"oldGatehouse", "eastBridge", "northCrate", "northPost", "edgeFenceOut", "edgeFenceIn", "lighthouseCamera", "lakeFence", "roadWreck", "otherWreck",
		"southCrate" };
	for (const char* name : props)
	{
		SCOPED_TRACE(name);
		TVNP_Prop* prop = Find(name);
		ASSERT_NE(prop, nullptr) << myLog.Joined();
		EXPECT_NE(prop->GetModel(), nullptr);
		EXPECT_EQ(prop->GetDamageState(), TVNP_Prop::STATE_STANDING);
		EXPECT_EQ(myProps->FindDestroyableProp(prop->GetName()) == prop, prop->GetType().IsDestroyable());
	}
	EXPECT_EQ(Find("harborPine"), nullptr);
	EXPECT_EQ(Find("harborWarehouse"), nullptr);
	EXPECT_EQ(myProps->GetPlainProps().Count() + myProps->GetDestroyableProps().Count(), 21);
	EXPECT_EQ(myProps->GetVirtualProps().Count(), 21);
	// The two crates and the post are the plain props.
	EXPECT_EQ(myProps->GetPlainProps().Count(), 3);
	// Instances of one type in a row look it up once: the map's 28
	// instances (the pier's pair, the edge fences, the two wrecks, the
	// three added warehouses, the second crate between the last two and the
	// three power poles) and the cinematics' lighthouse in 22 runs.
	EXPECT_EQ(myProps->GetTypeLookups(), 22);

	// Only props with bounds strictly inside the widened playfield enter
	// the containers: the fence 300 units beyond the edge does not.
	EXPECT_TRUE(Listed(*Find("eastFence")));
	EXPECT_TRUE(Listed(*Find("edgeFenceIn")));
	EXPECT_FALSE(Listed(*Find("edgeFenceOut")));
	EXPECT_FALSE(Listed(*Find("bollard1")));
	for (const TVNP_VirtualProp* prop : myProps->GetVirtualProps())
		EXPECT_EQ(Listed(*prop), prop->GetName() != s32(QC_HashString("edgeFenceOut")) && prop->GetRadius() > 0.0f);
	// The props' placement: the pier's south instance turned by 90 degrees
	// (in radians with 3.14).
	const QC_Matrix33& turned = *Find("pierSouth")->GetOrientation();
	EXPECT_NEAR(turned.m[0][0], std::cos(90.0f / 180.0f * 3.14f), 1e-6f);
	EXPECT_NEAR(turned.m[2][0], std::sin(90.0f / 180.0f * 3.14f), 1e-6f);
}

TEST_F(TVNP_PropContainerTest, PropDamagedEventsRepeatOnlyTheStandingAndDestroyedStates)
{
	TVNP_Prop& fence = *Find("eastFence");
	const s32 id = fence.GetName();
	struct Step
	{
		s32 myState;
		bool myAppliedFlag;
		s32 myDestroyedIds;
	};
	// A repeated 1 or 2 does nothing; a repeated 0 or 3 is applied again,
	// and each 3 records the id.
	const Step steps[] = { { 1, true, 0 }, { 1, false, 0 }, { 2, true, 0 }, { 2, false, 0 }, { 0, true, 0 }, { 0, true, 0 }, { 3, true, 1 },
		{ 3, true, 2 } };
	f32 now = 10.0f;
	for (const Step& step : steps)
	{
		SCOPED_TRACE(testing::Message() << "state " << step.myState << " at " << now);
		QI_Time::ourCurrentTime = now;
		myProps->OnPropDamaged(id, step.myState, false);
		EXPECT_EQ(fence.GetDamageState(), step.myState);
		EXPECT_EQ(fence.GetModel()->myStateTime == now, step.myAppliedFlag);
		EXPECT_EQ(myProps->GetDestroyedPropIds().size(), size_t(step.myDestroyedIds));
		now += 1.0f;
	}
	// Destroyed, the fence is invisible to segment queries.
	const QC_Vector3f start(870.2f, 43.8f, 810.0f);
	const QC_Vector3f end(870.2f, 43.8f, 890.0f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	EXPECT_FALSE(fence.IntersectSegment(start, end, hit, normal));
	EXPECT_FALSE(fence.IsSegmentBlocked(start, end, 0));
	myProps->OnPropDamaged(id, 0, false);
	EXPECT_TRUE(fence.IntersectSegment(start, end, hit, normal));
	// An id of no prop changes nothing.
	myProps->OnPropDamaged(12345, 3, false);
	EXPECT_EQ(myProps->GetDestroyedPropIds().size(), 2u);
}

TEST_F(TVNP_PropContainerTest, BuildingsStartInTheBandOfTheirLostHealthAndReportTheirDamage)
{
	std::unique_ptr<TVNO_BuildingTypeSet> types(TVNO_BuildingTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr) << myLog.Joined();
	const s32 virtualProps = myProps->GetVirtualProps().Count();
	PLP_BuildingContainer buildings(myMain.get(), myLineOfSight.get(), myProps.get(), myHarbor.myMission);
	EXPECT_EQ(PLP_BuildingContainer::GetInstance(), &buildings);
	ASSERT_TRUE(buildings.Init(*types)) << myLog.Joined();
	// Five buildings; the one on the playfield's edge is not made.
	EXPECT_EQ(buildings.GetBuildings().Count(), 5);
	EXPECT_EQ(buildings.FindBuilding(s32(QC_HashString("edgeWarehouse"))), nullptr);
	EXPECT_EQ(myProps->GetVirtualProps().Count(), virtualProps + 5);
	EXPECT_TRUE(myLog.Contains("5 buildings from a set of")) << myLog.Joined();
	struct Band
	{
		const char* myInstance;
		const char* myState; // "" standing
		s32 myLowQuarters; // the health band in quarters of the maximum
		s32 myHighQuarters;
	};
	const Band bands[] = {
		{ "harborWarehouse", "STND", 4, 4 },
		{ "scratchedWarehouse", "STND", 4, 4 },
		{ "harborOffice", "HUR1", 2, 3 },
		{ "fishMarket", "HUR2", 1, 2 },
		{ "ruinedWarehouse", "HUR3", 0, 0 },
	};
	for (const Band& band : bands)
	{
		SCOPED_TRACE(band.myInstance);
		s32 count = 0;
		PLP_Building* building = buildings.FindBuilding(s32(QC_HashString(band.myInstance)), &count);
		ASSERT_NE(building, nullptr);
		EXPECT_EQ(count, 5);
		EXPECT_EQ(building->GetObjectType(), 2);
		EXPECT_EQ(std::string(building->GetVisualState()), band.myState);
		const s32 maximum = building->GetMaxHealth();
		ASSERT_GT(maximum, 0);
		EXPECT_GE(building->GetHealth(), band.myLowQuarters * maximum / 4);
		EXPECT_LE(building->GetHealth(), band.myHighQuarters * maximum / 4);
	}
	// The ruin blocks nothing: its double in the line-of-sight container
	// neither, and a sight line through the ruin passes.
	PLP_Building& ruin = *buildings.FindBuilding(s32(QC_HashString("ruinedWarehouse")));
	EXPECT_TRUE(ruin.IsDestroyed());
	EXPECT_TRUE(myLog.Contains("Setting HUR3 state on building with phys file maps/harbor/warehouse.ice")) << myLog.Joined();
	const QC_Vector3f across(660.0f, 4.0f, 300.0f);
	const QC_Vector3f beyond(740.0f, 4.0f, 300.0f);
	EXPECT_FALSE(myLineOfSight->IsSegmentObstructed(across, beyond, 0, nullptr));
	EXPECT_TRUE(myLineOfSight->IsSegmentObstructed(QC_Vector3f(560.0f, 4.0f, 600.0f), QC_Vector3f(640.0f, 4.0f, 600.0f), 0, nullptr));
	buildings.RecountDestroyed();
	EXPECT_EQ(buildings.GetDestroyedCount(), 1);

	// Damage reports: the state's health band first, then the event's
	// health, which wins; falling below a quarter of the maximum warns (the
	// band may lift the health above the quarter again first).
	PLP_Building& warehouse = *buildings.FindBuilding(s32(QC_HashString("harborWarehouse")));
	const s32 maximum = warehouse.GetMaxHealth();
	struct Report
	{
		s32 myHealth;
		s32 myState;
		const char* myVisualState;
		s32 myWarnings;
	};
	const Report reports[] = {
		{ maximum, 1, "HUR1", 0 },         // the event's health wins over the band
		{ maximum / 3, 1, "HUR1", 0 },
		{ maximum / 6, 2, "HUR2", 1 },     // below the quarter
		{ maximum / 8, 2, "HUR2", 2 },     // the band lifted it to the quarter first
		{ maximum / 8, 3, "HUR3", 2 },     // destroyed: 0, then the event's value
		{ maximum / 8, 3, "HUR3", 2 },
	};
	for (const Report& report : reports)
	{
		SCOPED_TRACE(report.myHealth);
		EXPECT_TRUE(buildings.ReportState(warehouse.GetName(), report.myHealth, report.myState, true));
		EXPECT_EQ(warehouse.GetHealth(), report.myHealth);
		EXPECT_STREQ(warehouse.GetVisualState(), report.myVisualState);
		EXPECT_EQ(warehouse.GetHealthWarningCount(), report.myWarnings);
	}
	EXPECT_TRUE(warehouse.IsDestroyed());
	// Destroyed with effects once: the ruin's model in the world where the
	// warehouse stood; the ruin that started destroyed shows no model.
	ASSERT_NE(warehouse.GetDeathRep(), nullptr);
	ASSERT_NE(warehouse.GetDeathRep()->myModel, nullptr);
	EXPECT_NEAR(warehouse.GetDeathRep()->myModel->myMatrix.m[3][0], warehouse.GetPosition()->x, 0.01f);
	EXPECT_NEAR(warehouse.GetDeathRep()->myModel->myMatrix.m[3][2], warehouse.GetPosition()->z, 0.01f);
	EXPECT_EQ(ruin.GetDeathRep(), nullptr);
	EXPECT_FALSE(buildings.ReportState(4711, 10, 1, true));
	EXPECT_TRUE(myLog.Contains("PLP_BuildingContainer::ReportState: Failed to find building 4711"));

	// Picking: a standing building along the ray (the warehouse's box is
	// 15 wide); none once its health is 0.
	PLP_Building& scratched = *buildings.FindBuilding(s32(QC_HashString("scratchedWarehouse")));
	QC_Vector3f hit;
	EXPECT_EQ(buildings.PickBuilding(QC_Vector3f(1.0f, 0.0f, 0.0f), QC_Vector3f(560.0f, 4.0f, 600.0f), &hit), &scratched);
	EXPECT_NEAR(hit.x, 592.5f, 0.001f);
	EXPECT_EQ(buildings.PickBuilding(QC_Vector3f(1.0f, 0.0f, 0.0f), across), nullptr);
	// The grid answers the buildings near a point.
	const QC_GrowingArray<PLP_Building*>& near = buildings.GetBuildingsInRadius(140.0f, 700.0f, 30.0f);
	EXPECT_EQ(near.Count(), 2);
}

TEST_F(TVNP_PropContainerTest, ABridgeSwitchesItsDeckAndRuinWithItsStateAndShowsTheRepairingFactionsLook)
{
	TVNP_Prop* prop = Find("eastBridge");
	ASSERT_NE(prop, nullptr);
	ASSERT_EQ(prop->GetObjectType(), 5);
	// The piers (a crane repairs them) are bridges as well.
	ASSERT_EQ(myProps->GetBridges().Count(), 3);
	EXPECT_EQ(Find("pierEast")->GetObjectType(), 5);
	TVNP_Bridge& bridge = *static_cast<TVNP_Bridge*>(prop);
	ASSERT_EQ(bridge.GetVariants().Count(), 2);
	const s32 first = bridge.GetVariants()[0].myFaction;
	const s32 second = bridge.GetVariants()[1].myFaction;
	EXPECT_NE(first, -1);
	EXPECT_NE(second, first);
	EXPECT_EQ(bridge.GetBridgeState(), TVNP_Prop::STATE_DESTROYED);
	EXPECT_EQ(bridge.GetCurrentFaction(), -1);
	EXPECT_GT(bridge.GetMaxHealth(), 0);
	const s32 grounds = myMap->GetGroundObjectCount();
	const QC_Vector3f start(1150.7f, 98.0f, 699.6f);
	const QC_Vector3f end(1150.7f, 18.0f, 699.6f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	// A run of events: (faction, health, state) and what the map holds of
	// the bridge after it: its deck (1), or else its ruin.
	struct Step
	{
		const char* myWhat;
		s32 myFaction;
		s32 myHealth;
		s32 myState;
		s32 myDecks;
		s32 myCurrentFaction;
	};
	const Step steps[] = {
		{ "the first faction builds it", first, 300, 0, 1, first },
		{ "the same state again changes the health only", first, 250, 0, 1, first },
		{ "destroyed: the deck leaves", first, 0, 3, 0, first },
		{ "the other faction rebuilds it with its own deck", second, 400, 0, 1, second },
		{ "hurt: the look changes, the deck stays", second, 200, 2, 1, second },
		{ "destroyed again", second, 0, 3, 0, second },
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myWhat);
		EXPECT_TRUE(myProps->OnRepairablePropDamaged(bridge.GetName(), step.myState, step.myHealth, step.myFaction, false));
		EXPECT_EQ(bridge.GetHealth(), step.myHealth);
		EXPECT_EQ(bridge.GetBridgeState(), step.myState);
		EXPECT_EQ(bridge.GetCurrentFaction(), step.myCurrentFaction);
		EXPECT_EQ(myMap->GetGroundObjectCount(), grounds + 1);
		const TVNP_Bridge::Variant& shown = *bridge.GetCurrentVariant();
		EXPECT_EQ(shown.myIntactRemovedFlag, step.myDecks == 0);
		EXPECT_EQ(shown.myRuinRemovedFlag, step.myDecks == 1);
		EXPECT_EQ(bridge.GetModel(), shown.myRep);
		// The bridge stays hittable whatever its state.
		EXPECT_TRUE(bridge.IntersectSegment(start, end, hit, normal));
	}
	// Never both decks in the map; a faction without a variant takes the
	// first one.
	EXPECT_TRUE(bridge.GetVariants()[0].myIntactRemovedFlag && bridge.GetVariants()[1].myIntactRemovedFlag);
	EXPECT_TRUE(bridge.GetVariants()[0].myRuinRemovedFlag && !bridge.GetVariants()[1].myRuinRemovedFlag);
	bridge.Repair(77);
	EXPECT_EQ(bridge.GetCurrentFaction(), first);
	EXPECT_TRUE(myLog.Contains("Tried to repair bridge with a unknown faction (77)"));
	// Only bridges take repairable-prop events.
	EXPECT_FALSE(myProps->OnRepairablePropDamaged(Find("eastFence")->GetName(), 0, 10, first, false));
}

TEST_F(TVNP_PropContainerTest, ADeployableEntersTheGridOnlyWhenItsModelCanBeMade)
{
	std::unique_ptr<PLCO_GlobalUnitValues> globals(PLCO_GlobalUnitValues::Create(myHarbor.myMission.GetAgentTypesFile()));
	ASSERT_NE(globals, nullptr);
	PLCO_UnitTypeSet* units = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, globals.get(), true);
	ASSERT_NE(units, nullptr) << myLog.Joined();
	QC_GrowingArray<TVNO_DeployableType*> types;
	(void)types.Init(4, 4);
	ASSERT_TRUE(TVNO_CreateDeployableTypes(types, *units));
	const TVNO_DeployableType* mine = nullptr;
	const TVNO_DeployableType* decoy = nullptr;
	for (const TVNO_DeployableType* type : types)
	{
		const std::string model = type->GetModelFile();
		mine = model == "models/crate.qrb" ? type : mine;
		decoy = model == "deployables/missing.qrb" ? type : decoy;
	}
	ASSERT_TRUE(mine && decoy);
	const QC_Vector3f place(700.0f, 20.0f, 700.0f);
	EXPECT_EQ(TVNP_Deployable::Create(place, 7, *decoy, 0.0f, 1, nullptr), nullptr);
	TVNP_Deployable* deployable = TVNP_Deployable::Create(place, 8, *mine, 1.5707964f, 1, nullptr);
	ASSERT_NE(deployable, nullptr);
	EXPECT_EQ(deployable->GetObjectType(), 0);
	EXPECT_NE(deployable->GetModel(), nullptr);
	// Turned by the heading: rows (cos h, 0, -sin h), (0, 1, 0), (sin h, 0, cos h).
	EXPECT_NEAR(deployable->GetOrientation()->m[0][2], -1.0f, 1e-6f);
	EXPECT_NEAR(deployable->GetOrientation()->m[2][0], 1.0f, 1e-6f);
	// In the main container, projectiles hit its sphere (radius 1.5).
	myMain->Add(deployable);
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNP_GameObject* object = nullptr;
	u32 material = 0;
	ASSERT_TRUE(myMain->FindClosestHit(QC_Vector3f(690.0f, 20.0f, 700.0f), QC_Vector3f(710.0f, 20.0f, 700.0f), hit, normal, object, material, 0,
		nullptr));
	EXPECT_EQ(object, deployable);
	EXPECT_NEAR(hit.x, 698.5f, 0.001f);
	myMain->Remove(deployable);
	delete deployable;
	TVNO_DeleteTypeList(types);
	PLCO_UnitTypeSet::Destroy(units);
}

// A unit that dies in view leaves its death model's ground-following
// surface, where it died, among the map's ground objects; a death model
// without one leaves the map's ground alone.
TEST_F(TVNP_PropContainerTest, AUnitsWreckLeavesItsGroundSurfaceOnTheMap)
{
	std::unique_ptr<PLCO_GlobalUnitValues> globals(PLCO_GlobalUnitValues::Create(myHarbor.myMission.GetAgentTypesFile()));
	ASSERT_NE(globals, nullptr);
	PLCO_UnitTypeSet* units = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, globals.get(), true);
	ASSERT_NE(units, nullptr) << myLog.Joined();
	{
		PLP_EffectContainer effects(nullptr);
		ASSERT_TRUE(effects.CreateDeathEffects(units)) << myLog.Joined();
		const PLCO_UnitType* tank = units->GetUnitTypeByName("breakwaterTank");
		const PLCO_UnitType* rifles = units->GetUnitTypeByName("pierRifles");
		ASSERT_TRUE(tank && rifles);
		const QC_Vector3f place(800.0f, myMap->GetGroundY(800.0f, 800.0f, false, false), 800.0f);
		f32 height = 0.0f;
		ASSERT_FALSE(myMap->GetObjectY(place.x, place.z, height));
		const s32 before = myMap->GetGroundObjectCount();
		PL3D_RenderInstance record;
		record.myTransform[3][0] = place.x;
		record.myTransform[3][1] = place.y;
		record.myTransform[3][2] = place.z;
		EXPECT_TRUE(effects.SpawnDeathEffect(*rifles, record));
		EXPECT_EQ(myMap->GetGroundObjectCount(), before);
		EXPECT_TRUE(effects.SpawnDeathEffect(*tank, record));
		EXPECT_EQ(myMap->GetGroundObjectCount(), before + 1) << myLog.Joined();
		EXPECT_TRUE(myMap->GetObjectY(place.x, place.z, height));
	}
	PLCO_UnitTypeSet::Destroy(units);
}

TEST_F(TVNP_PropContainerTest, AFinishedDeepCraterLowersThePropsAroundItUnlessTheyStayUp)
{
	// A crater of the first brush between the northern quay's crate and
	// its mooring post (which does not move down).
	// Both stand on the quay's ground at 10.
	TVNP_Prop& crate = *Find("northCrate");
	TVNP_Prop& post = *Find("northPost");
	ASSERT_FLOAT_EQ(crate.GetPosition()->y, 10.0f);
	PLCO_MapOverlay* brush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(brush, nullptr);
	PLCO_MapOverlay* crater = myMap->GetCrater(30.0f, 0, QC_Vector3f(1403.0f, 10.0f, 300.0f), brush);
	ASSERT_NE(crater, nullptr);
	myMap->AddOverlay(crater);
	myProps->QueueBlast(crater);
	// Not finished: it stays queued and nothing moves.
	myProps->ProcessBlasts();
	EXPECT_EQ(myProps->GetBlastCount(), 1);
	for (s32 step = 0; step < PLCO_MapOverlay::ourStepCount; ++step)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.125f;
		myMap->UpdateDeformations();
	}
	ASSERT_TRUE(crater->myFinishedFlag);
	ASSERT_LT(crater->myDeepestOffset, -15);
	const s32 rect[4] = { crater->myFirstColumn, crater->myFirstRow, crater->myFirstColumn + crater->myWidth - 1,
		crater->myFirstRow + crater->myHeight - 1 };
	const f32 depth = myMap->GetDeformationDepth(*crate.GetPosition(), crate.GetRepRadius(), rect);
	ASSERT_GE(depth, TVNP_Prop::ourMinHeightChange);
	myProps->ProcessBlasts();
	EXPECT_EQ(myProps->GetBlastCount(), 0);
	EXPECT_NEAR(crate.GetPosition()->y, 10.0f - depth, 0.0001f);
	EXPECT_FLOAT_EQ(post.GetPosition()->y, 10.0f);
	// A prop far away is left alone.
	EXPECT_FLOAT_EQ(Find("harborLighthouse")->GetPosition()->y, 20.0f);
	crater->Release();
	brush->Release();
}

// The same crater as the world applies it (an explosion's, through the 3D
// world's crater hook): the landscape's mark sinks the ground, and once the
// sinking has finished the crate by it comes down with it.
TEST_F(TVNP_PropContainerTest, ACraterTheWorldAppliesLowersThePropsAroundItOnceItsGroundHasSunk)
{
	TVNP_Prop& crate = *Find("northCrate");
	TVNP_Prop& post = *Find("northPost");
	ASSERT_FLOAT_EQ(crate.GetPosition()->y, 10.0f);
	PL3D_Crater crater;
	crater.myPosition[0] = 1403.0f;
	crater.myPosition[1] = 10.0f;
	crater.myPosition[2] = 300.0f;
	crater.myRadius = 30.0f;
	crater.myType = 0;
	myWorld->AddCrater(crater);
	ASSERT_EQ(myProps->GetBlastCount(), 1) << myLog.Joined();
	myProps->ProcessBlasts();
	EXPECT_EQ(myProps->GetBlastCount(), 1);
	EXPECT_FLOAT_EQ(crate.GetPosition()->y, 10.0f);
	for (s32 step = 0; step < PLCO_MapOverlay::ourStepCount; ++step)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.125f;
		myMap->UpdateDeformations();
	}
	TV3D_VerletIntegrator::ourWakeCounter = 0;
	myProps->ProcessBlasts();
	EXPECT_EQ(myProps->GetBlastCount(), 0);
	EXPECT_LT(crate.GetPosition()->y, 10.0f - TVNP_Prop::ourMinHeightChange + 0.0001f);
	EXPECT_FLOAT_EQ(post.GetPosition()->y, 10.0f);
	// The wires wake for the next six updates to follow the prop.
	EXPECT_EQ(TV3D_VerletIntegrator::ourWakeCounter, 6);
	TV3D_VerletIntegrator::ourWakeCounter = 0;
	// The same crater again makes no second mark and queues nothing.
	myWorld->AddCrater(crater);
	EXPECT_EQ(myProps->GetBlastCount(), 0);
}

TEST_F(TVNP_PropContainerTest, FencesFallAwayFromABlastAfterTheirDelayAndLieDownOnTheGround)
{
	// Each fence prop inside the widened playfield gets one fence per body:
	// the east fence, the edge fence inside and the lake's fence, two each
	// (a sphere marked as a fence is reported and passed over).
	// (and the three wrecks' parts).
	EXPECT_EQ(myFences->GetStandingCount(), 12);
	EXPECT_GE(myLog.CountContaining("Unknown element type 1, no collision object generated"), 3);
	// A body whose mesh bone the model lacks makes no fence.
	TVNP_Prop& lake = *Find("lakeFence");
	IceOwner noNode(PLCO_LoadDataFile("maps/harbor/fence_nonode.ice"));
	ASSERT_NE(noNode.Get(), nullptr);
	myFences->Parse(noNode.Get(), lake);
	EXPECT_EQ(myFences->GetStandingCount(), 12);

	// A blast 30 units east of the lake's fence: it falls one second later,
	// backwards (pushed across the model's third axis) and rolling left.
	QI_Time::ourCurrentTime = 50.0f;
	myFences->KnockFencesByExplosion(QC_Vector3f(390.0f, 0.0f, 1200.0f), 31.0f, 0.0f);
	ASSERT_EQ(myFences->GetFallingCount(), 2);
	EXPECT_EQ(myFences->GetStandingCount(), 10);
	const TVNP_Fence& fence = *myFences->GetFalling()[0];
	EXPECT_EQ(&fence.GetOwner(), &lake);
	EXPECT_NEAR(fence.GetFallStartTime(), 51.0f, 1e-4f);
	EXPECT_FALSE(fence.FallsForward());
	EXPECT_FALSE(fence.RollsRight());
	const f32 step = 0.05f;
	f32 lowestRoll = 0.0f;
	f32 lastPitch = 0.0f;
	s32 frames = 0;
	while (myFences->GetFallingCount() > 0 && frames < 400)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + step;
		myFences->Update(step);
		// Nothing moves before the delay is over.
		if (QI_Time::ourCurrentTime < 50.99f)
		{
			EXPECT_EQ(fence.GetPitch(), 0.0f);
		}
		if (myFences->GetFallingCount() > 0)
		{
			EXPECT_GE(fence.GetPitch(), lastPitch);
			lastPitch = fence.GetPitch();
			lowestRoll = std::min(lowestRoll, fence.GetRoll());
		}
		++frames;
	}
	EXPECT_EQ(myFences->GetFallenCount(), 2);
	// The developer overlay: a line (four corners) per fence in the colour
	// of its state.
	{
		QR_Camera camera;
		PL3D_Primitives primitives(camera);
		myFences->DrawDebug(primitives);
		std::map<u32, s32> corners;
		for (const PL3D_PrimitiveBatch* batch : primitives.myBatches)
		{
			for (u32 v = 0; v < batch->myVertexCount; ++v)
				++corners[batch->myVertices[v].myColor];
		}
		EXPECT_EQ(corners[TVNP_FenceContainer::ourStandingColor], 4 * myFences->GetStandingCount());
		EXPECT_EQ(corners[TVNP_FenceContainer::ourFallenColor], 4 * 2);
		EXPECT_EQ(corners[TVNP_FenceContainer::ourFallingColor], 0);
	}
	EXPECT_GT(lastPitch, 1.2f);
	EXPECT_LT(lowestRoll, -0.4f);
	EXPECT_GE(lowestRoll, -0.5f);

	// Pushed from behind along the model's third axis, a fence falls forward.
	TVNP_Fence* east = nullptr;
	for (TVNP_Fence* candidate : myFences->GetAll())
		east = &candidate->GetOwner() == Find("edgeFenceIn") ? candidate : east;
	ASSERT_NE(east, nullptr);
	east->KnockOver(east->GetPosition() - QC_Vector3f(0.0f, 0.0f, 10.0f), 1.0f, 0.0f);
	EXPECT_TRUE(east->FallsForward());
	EXPECT_TRUE(east->UpdateFall(step));
	EXPECT_LT(east->GetPitch(), 0.0f);
}

TEST_F(TVNP_PropContainerTest, ACrushedWreckPassesItsTwoHurtStatesAndGoesAStruckOneAtOnce)
{
	myFences->SetPropDamaged([this](s32 anId, s32 aState, bool anEffectsFlag) { myProps->OnPropDamaged(anId, aState, anEffectsFlag); });
	ASSERT_EQ(myFences->GetWrecks().size(), 3u);
	TVNP_CarWreck& road = *myFences->GetWrecks()[0];
	TVNP_CarWreck& other = *myFences->GetWrecks()[1];
	ASSERT_EQ(road.GetProp(), Find("roadWreck"));
	ASSERT_EQ(road.GetParts().size(), 2u);
	const s32 standing = myFences->GetStandingCount();
	// A blast only detaches a part: the wreck does not start.
	TVNP_CarWreckPart* blasted = road.GetParts()[1];
	blasted->KnockOverByBlast(QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0.0f);
	EXPECT_TRUE(blasted->IsDetached());
	EXPECT_FALSE(road.IsStarted());
	EXPECT_EQ(road.GetParts().size(), 1u);
	// A vehicle over the other part starts the collapse: state 2 after two
	// seconds, state 3 after five; then the wreck goes.
	QI_Time::ourCurrentTime = 100.0f;
	road.GetParts()[0]->KnockOver(QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0.0f);
	EXPECT_TRUE(road.IsStarted());
	EXPECT_TRUE(road.GetParts().empty());
	struct Frame
	{
		f32 myTime;
		s32 myState;
		size_t myWrecks;
	};
	// (The harbor's own wreck by the eastern gatehouse stays.)
	const Frame frames[] = { { 101.0f, 0, 3 }, { 102.5f, 2, 3 }, { 104.0f, 2, 3 }, { 105.5f, 3, 2 } };
	for (const Frame& frame : frames)
	{
		QI_Time::ourCurrentTime = frame.myTime;
		myFences->Update(0.1f);
		EXPECT_EQ(Find("roadWreck")->GetDamageState(), frame.myState) << frame.myTime;
		EXPECT_EQ(myFences->GetWrecks().size(), frame.myWrecks) << frame.myTime;
	}
	// Struck before it was crushed, a wreck is destroyed at once and goes at
	// the next update, its two standing parts with it.
	other.Notify();
	EXPECT_EQ(Find("otherWreck")->GetDamageState(), 3);
	EXPECT_TRUE(other.IsFinished());
	myFences->Update(0.1f);
	ASSERT_EQ(myFences->GetWrecks().size(), 1u);
	EXPECT_EQ(myFences->GetWrecks()[0]->GetProp(), Find("eastCarWreck"));
	EXPECT_EQ(myFences->GetStandingCount(), standing - 2);
}

// --- Cables: the harbor's power line on the props that export an attach
// point (the lighthouse and the gatehouses, whose models' bones the cable
// data name) ---

TEST_F(TVNP_PropContainerTest, TheHarborsPowerLineHangsOnItsPropsUntilTheyGo)
{
	PL3D_CableContainer* cables = myWorld->GetCableContainer();
	TV3D_VerletIntegrator* wires = myWorld->GetVerletIntegrator();
	ASSERT_TRUE(cables && wires);
	// Every cable's props registered as the container made them: the
	// gatehouses' cable and the power line hang, each end on its prop's
	// model at the bone's place (the poles drawn as crates hang it on their
	// first bone).
	EXPECT_EQ(cables->GetPendingCount(), 0);
	ASSERT_EQ(wires->GetWireCount(), 2);
	EXPECT_FALSE(myLog.Contains("Couldnt find wire connection WireID " + std::to_string(s32(QC_HashString("gatehouseLine")))))
		<< myLog.Joined();
	const QR_MainObject* east = Find("eastGatehouse")->GetModel()->myModel;
	auto endsOn = [wires](const QR_MainObject* aModel) {
		s32 count = 0;
		for (s32 i = 0; i < wires->GetWireSlotCount(); ++i)
			if (const TV3D_VerletWire* wire = wires->GetWire(i))
				for (const TV3D_VerletPoint& point : wire->myPoints)
					count += point.myAttachment && point.myAttachment->myModel == aModel ? 1 : 0;
		return count;
	};
	EXPECT_EQ(endsOn(east), 1);
	EXPECT_EQ(endsOn(Find("harborLighthouse")->GetModel()->myModel), 0);
	EXPECT_EQ(endsOn(Find("powerPole2")->GetModel()->myModel), 1);
	EXPECT_EQ(endsOn(Find("oldGatehouse")->GetModel()->myModel), 1);
	EXPECT_EQ(endsOn(Find("eastFence")->GetModel()->myModel), 0) << "a fence exports nothing";

	// Destroyed, the gatehouse lets its ends fall free; a prop thrown away
	// by a crater does too before its model fades out.
	Find("eastGatehouse")->SetDamageState(TVNP_Prop::STATE_DESTROYED, false);
	EXPECT_EQ(endsOn(east), 0);
	const QR_MainObject* old = Find("oldGatehouse")->GetModel()->myModel;
	Find("oldGatehouse")->RemoveFromPlay();
	EXPECT_EQ(endsOn(old), 0);
	EXPECT_EQ(endsOn(Find("powerPole1")->GetModel()->myModel), 1);
}

TEST_F(TVNP_PropContainerTest, ACraterThrowsAwayTheLoosePropsInItAndADestroyedPropLeavesItsDeathModel)
{
	// Without the physical-props switch the crates' models have no physics
	// parts, so no prop has a physical representation.
	TVNP_Prop* north = Find("northCrate");
	ASSERT_NE(north, nullptr);
	EXPECT_EQ(north->GetPhysRep(), nullptr);
	ASSERT_NE(north->GetDeathEffect(), nullptr);

	// With a physics world and the switch on, the crates made again get their
	// loose body (waiting to be hit, fixed until then).
	PLP_Physics physics;
	ASSERT_TRUE(physics.Init(myMap)) << myLog.Joined();
	TVNP_Prop::ourPhysicalPropsFlag = true;
	ASSERT_TRUE(myProps->ReloadProps());
	TVNP_Prop::ourPhysicalPropsFlag = false;
	north = Find("northCrate");
	TVNP_Prop* south = Find("southCrate");
	TVNP_Prop* post = Find("northPost");
	ASSERT_NE(north, nullptr);
	ASSERT_NE(south, nullptr);
	ASSERT_NE(post, nullptr);
	for (TVNP_Prop* crate : {north, south})
	{
		ASSERT_NE(crate->GetPhysRep(), nullptr) << myLog.Joined();
		ASSERT_NE(crate->GetPhysRep()->GetMainBody(), nullptr);
		EXPECT_TRUE(crate->GetPhysRep()->GetMainBody()->IsFixedUntilHit());
	}
	EXPECT_EQ(post->GetPhysRep(), nullptr);

	// A crater of radius 12 around the north crate (1400, 300): it goes (its
	// representation fading out), the south crate 40 away and the post stay.
	PL3D_Crater crater;
	crater.myPosition[0] = 1400.0f;
	crater.myPosition[1] = north->GetPosition()->y;
	crater.myPosition[2] = 302.0f;
	crater.myRadius = 12.0f;
	const QC_Vector3f postAt = *post->GetPosition();
	myWorld->AddCrater(crater);
	EXPECT_EQ(north->GetModel(), nullptr);
	EXPECT_EQ(north->GetPhysRep(), nullptr);
	EXPECT_NE(south->GetModel(), nullptr);
	EXPECT_NE(south->GetPhysRep(), nullptr);
	EXPECT_NE(post->GetModel(), nullptr);
	// A crater on the post (which has no physical representation) leaves it.
	crater.myPosition[0] = postAt.x;
	crater.myPosition[2] = postAt.z;
	myWorld->AddCrater(crater);
	EXPECT_NE(post->GetModel(), nullptr);

	// The south crate destroyed with effects leaves its death model in the
	// world for 90 seconds (the camera near it: far away a death model
	// lives shorter); destroyed without, nothing.
	QR_Camera camera;
	camera.myWorldMatrix.m[3][0] = 1400.0f;
	camera.myWorldMatrix.m[3][1] = 60.0f;
	camera.myWorldMatrix.m[3][2] = 300.0f;
	myWorld->SetCamera(camera);
	myWorld->UpdateDeathObjects();
	const s32 before = myWorld->GetDeathObjects().Count();
	myProps->OnPropDamaged(south->GetName(), TVNP_Prop::STATE_DESTROYED, false);
	myWorld->UpdateDeathObjects();
	EXPECT_EQ(myWorld->GetDeathObjects().Count(), before);
	myProps->OnPropDamaged(south->GetName(), TVNP_Prop::STATE_DESTROYED, true);
	myWorld->UpdateDeathObjects();
	ASSERT_EQ(myWorld->GetDeathObjects().Count(), before + 1) << myLog.Joined();
	const PL3D_DeathObject* death = myWorld->GetDeathObjects()[before];
	ASSERT_NE(death->myModel, nullptr);
	EXPECT_NEAR(death->myModel->myMatrix.m[3][0], south->GetPosition()->x, 0.01f);
	EXPECT_NEAR(death->myEndTime - death->myStartTime, 90.0f, 0.01f);

	// The props go before the physics world their bodies are in.
	myProps.reset();
}

TEST_F(TVNP_PropContainerTest, ABridgesHealthBarShowsWhileItStaysActiveInItsTeamsColour)
{
	TVNP_Bridge* bridge = static_cast<TVNP_Bridge*>(Find("eastBridge"));
	ASSERT_NE(bridge, nullptr);
	ASSERT_GT(bridge->GetMaxHealth(), 0);
	// The camera straight above the bridge.
	QR_Camera camera;
	const f32 rows[3][3] = { { 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f }, { 0.0f, -1.0f, 0.0f } };
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			camera.myWorldMatrix.m[r][c] = rows[r][c];
	camera.myWorldMatrix.m[3][0] = bridge->GetPosition()->x;
	camera.myWorldMatrix.m[3][1] = 300.0f;
	camera.myWorldMatrix.m[3][2] = bridge->GetPosition()->z;
	camera.myFieldOfView = 1.2f;
	camera.SetViewport(0, 0, 640, 480, 0.0f);
	myWorld->SetCamera(camera);
	const s32 faction = bridge->GetVariants()[0].myFaction;
	const s32 half = bridge->GetMaxHealth() / 2;

	// Frames a sixteenth of a second apart (exact in floats); the bridge's
	// health is reported in some of them.
	struct Frame
	{
		f32 myTime;
		bool myReportFlag;
		bool myShownFlag;
	};
	const Frame frames[] = {
		{ 10.0f, true, false },
		{ 10.0625f, true, false },
		{ 10.125f, true, false },
		{ 10.1875f, true, true }, // active for 0.15 s and more, and now
		{ 10.25f, false, true },
		{ 10.375f, false, true }, // the last report under 0.2 s old
		{ 10.4375f, false, false }, // older: the delay starts again
		{ 10.5f, true, false },
		{ 10.6875f, false, false }, // 0.15 s on, but not active now
		{ 10.75f, true, true },
	};
	for (const Frame& f : frames)
	{
		SCOPED_TRACE(f.myTime);
		QI_Time::ourCurrentTime = f.myTime;
		if (f.myReportFlag)
		{
			ASSERT_TRUE(myProps->OnRepairablePropDamaged(bridge->GetName(), TVNP_Prop::STATE_STANDING, half, faction, false));
		}
		QG_GuiDrawer drawer;
		myProps->DrawBridgeHealthBars(drawer, *myWorld, 1);
		const std::vector<QG_DrawCommand>& commands = drawer.GetQueuedCommands(false);
		ASSERT_EQ(commands.size(), f.myShownFlag ? 2u : 0u);
		if (!f.myShownFlag)
			continue;
		// The back, then the bar half filled in the neutral colour (the
		// bridge has no team), centred on the bridge.
		const QG_DrawCommand& back = commands[0];
		const QG_DrawCommand& bar = commands[1];
		EXPECT_NEAR(back.myRect[2] - back.myRect[0], TVNP_PropContainer::ourBarWidth, 1e-5f);
		EXPECT_NEAR(bar.myRect[2] - bar.myRect[0], TVNP_PropContainer::ourBarWidth * f32(half) / f32(bridge->GetMaxHealth()), 1e-5f);
		EXPECT_NEAR(0.5f * (back.myRect[0] + back.myRect[2]), 0.5f, 0.01f);
		EXPECT_EQ(bar.myColor, TVNP_PropContainer::ourNeutralBarColour);
	}
	// Seen by a player of no team, a bridge of no team is the local one's.
	QI_Time::ourCurrentTime = 10.8125f;
	ASSERT_TRUE(myProps->OnRepairablePropDamaged(bridge->GetName(), TVNP_Prop::STATE_STANDING, 3 * bridge->GetMaxHealth(), faction, false));
	QG_GuiDrawer drawer;
	myProps->DrawBridgeHealthBars(drawer, *myWorld, 0);
	ASSERT_EQ(drawer.GetQueuedCommands(false).size(), 2u);
	EXPECT_EQ(drawer.GetQueuedCommands(false)[1].myColor, TVNP_PropContainer::ourLocalBarColour);
	// Health above the maximum fills the bar, no more.
	EXPECT_NEAR(drawer.GetQueuedCommands(false)[1].myRect[2] - drawer.GetQueuedCommands(false)[1].myRect[0], TVNP_PropContainer::ourBarWidth, 1e-5f);
	// With the HUD's single bar the bar is the HUD's: at the bridge, full,
	// in the local colour.
	std::vector<std::pair<f32, u32>> bars;
	myProps->myDrawSingleBar = [&bars, bridge](const QC_Vector3f& aPosition, f32 aFraction, u32 aColor) {
		EXPECT_EQ(aPosition.x, bridge->GetPosition()->x);
		bars.emplace_back(aFraction, aColor);
		return true;
	};
	QG_GuiDrawer hud;
	myProps->DrawBridgeHealthBars(hud, *myWorld, 0);
	myProps->myDrawSingleBar = nullptr;
	EXPECT_TRUE(hud.GetQueuedCommands(false).empty());
	EXPECT_EQ(bars, (std::vector<std::pair<f32, u32>>{ { 1.0f, TVNP_PropContainer::ourLocalBarColour } }));
}

TEST_F(TVNP_PropContainerTest, AWireThroughANodeTheModelLacksIsNotMadeButThePropStillTakesCables)
{
	// The bridges are drawn as crates here: the crate has none of the rail
	// cable's nodes.
	TVNP_Prop* bridge = Find("eastBridge");
	ASSERT_NE(bridge, nullptr);
	ASSERT_NE(myWorld->GetCableContainer(), nullptr);
	EXPECT_TRUE(myLog.Contains("Wires not ok: models/crate.qrb")) << myLog.Joined();
	EXPECT_TRUE(bridge->HasExternalAttachPoints());
	const TV3D_VerletIntegrator* wires = myWorld->GetVerletIntegrator();
	for (s32 i = 0; i < wires->GetWireSlotCount(); ++i)
		if (const TV3D_VerletWire* wire = wires->GetWire(i))
			EXPECT_NE(wire->myOwnerProp, bridge);
	// A prop type without wire data has neither.
	TVNP_Prop* crate = Find("northCrate");
	ASSERT_NE(crate, nullptr);
	EXPECT_FALSE(crate->HasExternalAttachPoints());
	EXPECT_FALSE(crate->HasInternalWires());
}

TEST_F(TVNP_PropContainerTest, APropsConstantSoundLoopsWhereItStandsUntilItIsDestroyedOrThrownAway)
{
	// Without a sound engine every prop holds a silent sound.
	ASSERT_NE(Find("northCrate"), nullptr);
	ASSERT_NE(Find("northCrate")->GetConstantSound(), nullptr);
	EXPECT_EQ(Find("northCrate")->GetConstantSound()->GetInstance(), nullptr);

	// A sound engine and the map's managed sounds (the sea's loop among
	// them), registered before the props are made.
	StartSoundEngine();
	myLog.Clear();
	ASSERT_TRUE(myProps->ReloadProps());
	TVNP_Prop* north = Find("northCrate");
	TVNP_Prop* south = Find("southCrate");
	ASSERT_NE(north, nullptr);
	ASSERT_NE(south, nullptr);
	for (TVNP_Prop* crate : {north, south})
	{
		const PLP_ConstantPropSoundSource* sound = crate->GetConstantSound();
		ASSERT_NE(sound, nullptr) << myLog.Joined();
		EXPECT_EQ(sound->GetDescription().mySound, QC_HashString("amb_waves"));
		const QS2_SoundInstance* instance = sound->GetInstance();
		ASSERT_NE(instance, nullptr);
		EXPECT_EQ(instance->mySound, QS2_Utility::GetFirstInstance(s32(QC_HashString("amb_waves")))->mySound);
		EXPECT_EQ(instance->myX, crate->GetPosition()->x);
		EXPECT_EQ(instance->myY, crate->GetPosition()->y);
		EXPECT_EQ(instance->myZ, crate->GetPosition()->z);
		EXPECT_TRUE(instance->IsPlaying());
		EXPECT_EQ(instance->myLoopCount, 0u);
	}
	// A type without one has none; a sound the map lacks is logged and
	// gives none.
	EXPECT_EQ(Find("lakeFence")->GetConstantSound(), nullptr);
	EXPECT_EQ(Find("northPost")->GetConstantSound(), nullptr);
	EXPECT_TRUE(myLog.Contains(
		"Failed to get sound " + std::to_string(s32(QC_HashString("myConstantSoundSource"))) + " (mySound)")) << myLog.Joined();
	// A ruined building is silent from the start; a standing one plays.
	std::unique_ptr<TVNO_BuildingTypeSet> types(TVNO_BuildingTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr);
	{
		PLP_BuildingContainer buildings(myMain.get(), myLineOfSight.get(), myProps.get(), myHarbor.myMission);
		ASSERT_TRUE(buildings.Init(*types)) << myLog.Joined();
		for (const auto& [name, playingFlag] : {std::pair{"scratchedWarehouse", true}, std::pair{"ruinedWarehouse", false}})
		{
			const PLP_Building* building = buildings.FindBuilding(s32(QC_HashString(name)));
			ASSERT_NE(building, nullptr) << name;
			ASSERT_NE(building->GetConstantSound(), nullptr) << name;
			EXPECT_EQ(building->GetConstantSound()->GetInstance()->IsPlaying(), playingFlag) << name;
		}
	}
	// Destroyed or thrown away by a crater, the crate falls silent; its
	// death model plays its death sound where it stood.
	const QS2_SoundInstance* waves = QS2_Utility::GetFirstInstance(s32(QC_HashString("amb_waves")));
	ASSERT_NE(waves, nullptr);
	EXPECT_FALSE(waves->IsPlaying());
	// The listener beside the north crate (a death beyond hearing plays nothing).
	QS2_Engine::ourEngine->SetListener(north->GetPosition()->x + 5.0f, north->GetPosition()->y, north->GetPosition()->z, 0.0f);
	myProps->OnPropDamaged(north->GetName(), TVNP_Prop::STATE_DESTROYED, true);
	EXPECT_FALSE(north->GetConstantSound()->GetInstance()->IsPlaying());
	// The world makes the death model, and plays its sound, in its update
	// (the camera near it: far away a death model is not made).
	QR_Camera camera;
	camera.myWorldMatrix.m[3][0] = north->GetPosition()->x;
	camera.myWorldMatrix.m[3][1] = 60.0f;
	camera.myWorldMatrix.m[3][2] = north->GetPosition()->z;
	myWorld->SetCamera(camera);
	myWorld->UpdateDeathObjects();
	EXPECT_TRUE(waves->IsPlaying());
	EXPECT_EQ(waves->myX, north->GetPosition()->x);
	EXPECT_EQ(waves->myZ, north->GetPosition()->z);
	south->RemoveFromPlay();
	EXPECT_FALSE(south->GetConstantSound()->GetInstance()->IsPlaying());

	myProps.reset();
	QS2_Utility::DestroyAll();
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}

// A script model of the world with a sound bound to its bone: the sound plays
// at the bone and follows it as the model moves, is refused for a bone or a
// sound that is not there, and goes with the model.
TEST_F(TVNP_PropContainerTest, ASoundBoundToAScriptModelsBonePlaysThereAndFollowsTheBone)
{
	StartSoundEngine();
	ASSERT_TRUE(myProps->ReloadProps());
	ASSERT_NE(QS2_Utility::GetFirstInstance(s32(QC_HashString("amb_waves"))), nullptr);
	PLP_EffectWorld3D effectWorld(myWorld.get());
	PLP_EffectContainer effects(nullptr);
	effects.GetContext().myWorld = &effectWorld;
	PLP_GenericModel* model = effects.CreateGenericModel("models/crate.qrb", QC_Vector3f(640.0f, 2.0f, 720.0f), 0.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), nullptr, nullptr, 5);
	ASSERT_NE(model, nullptr) << myLog.Joined();
	QR_MainObject* object = model->GetRep() ? model->GetRep()->myModel : nullptr;
	ASSERT_NE(object, nullptr);
	const s32 bone = object->GetBoneIndex("crate");
	ASSERT_GE(bone, 0);
	// The world poses its models each frame; here the test does.
	const bool forcedFlag = QR_MainObject::ourForceUpdateFlag;
	QR_MainObject::ourForceUpdateFlag = true;
	const auto pose = [&]() {
		object->Update(object->myMatrix, false);
		QC_Matrix44 matrix;
		EXPECT_TRUE(object->GetBoneMatrix(bone, matrix));
		return QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
	};
	const QC_Vector3f start = pose();

	EXPECT_TRUE(effects.BindSoundToGenericModel(5, "crate", "amb_waves")) << myLog.Joined();
	ASSERT_EQ(model->GetBoneSoundCount(), 1u);
	const QS2_SoundInstance* sound = model->GetBoneSound(0);
	EXPECT_TRUE(sound->IsPlaying());
	EXPECT_EQ(QC_Vector3f(sound->myX, sound->myY, sound->myZ), start);
	// The model is carried 50 units east: the sound follows its bone.
	object->myMatrix.m[3][0] += 50.0f;
	const QC_Vector3f moved = pose();
	EXPECT_FLOAT_EQ(moved.x, start.x + 50.0f);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
	effects.Update();
	EXPECT_EQ(QC_Vector3f(sound->myX, sound->myY, sound->myZ), moved);

	// Nothing is bound for a bone or a sound that is not there, or for a
	// model id no model has.
	const struct
	{
		s32 myId;
		const char* myBone;
		const char* mySound;
		const char* myLine;
	} refused[] = {
		{5, "mast", "amb_waves", "Failed to find bone mast on generic model."},
		{5, "crate", "no_such_sound", "from sound name no_such_sound"},
		{77, "crate", "amb_waves", nullptr},
	};
	for (const auto& test : refused)
	{
		myLog.Clear();
		EXPECT_FALSE(effects.BindSoundToGenericModel(test.myId, test.myBone, test.mySound)) << test.myBone;
		if (test.myLine)
		{
			EXPECT_TRUE(myLog.Contains(test.myLine)) << myLog.Joined();
		}
	}
	EXPECT_EQ(model->GetBoneSoundCount(), 1u);

	// The sound goes with its model.
	const s32 instances = QS2_Engine::ourEngine->my3DList.Count();
	effects.DeleteGenericModel(5);
	EXPECT_EQ(QS2_Engine::ourEngine->my3DList.Count(), instances - 1);

	QR_MainObject::ourForceUpdateFlag = forcedFlag;
	myProps.reset();
	QS2_Utility::DestroyAll();
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}
