// The prop container over the harbor's prop instances with a 3D world: the
// harbor's props drawn with the demo crate model (the harbor's own prop
// models are not there yet), three instances added at the playfield's
// widened edge and a tree.
#include "TVNP_HarborObjectsTestSupport.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "QC_Hash.h"
#include "PLCO_MissionInfo.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "TVNP_Prop.h"
#include "TVNP_VirtualProp.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
	std::string locRead(const std::string& aPath)
	{
		std::ifstream in(aPath);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	void locWrite(const std::string& aPath, const std::string& aText)
	{
		std::ofstream(aPath) << aText;
	}
}

class TVNP_PropContainerTest : public TVNP_HarborObjectsTest
{
protected:
	void PrepareSources(const std::string& aDataFolder) override
	{
		// Every prop model becomes the crate; a pine tree type joins.
		const std::string types = aDataFolder + "/proptypes.zadiv";
		std::string text = std::regex_replace(locRead(types), std::regex("myVisualModel props/[a-z_]+\\.lwo"), "myVisualModel models/crate.qrb");
		const size_t open = text.find("PropTypeList myPropTypes") + std::string("PropTypeList myPropTypes").size();
		text.insert(text.find('{', open) + 1,
			"\n\tPropType pine\n\t{\n\t\tmyModel trees/pine.SPT\n\t\tmyTemplate TEMPLATE_SMALL\n\t\tmyVisualModel trees/pine.SPT\n\t}\n");
		locWrite(types, text);
		// A fence on the playfield's edge widened by 300 (x 1500 + 300), one
		// just inside it, and a tree.
		const std::string map = aDataFolder + "/maps/harbor/harbor.zadiv";
		std::string mapText = locRead(map);
		const size_t list = mapText.find("myPropInstances");
		mapText.insert(mapText.find('{', list) + 1,
			"\n\t\t\tPropInstance edgeFenceOut\n\t\t\t{\n\t\t\t\tmyType fence\n\t\t\t\tmyPosition.myX 1800.0\n\t\t\t\tmyPosition.myZ 100.0\n\t\t\t}\n"
			"\t\t\tPropInstance edgeFenceIn\n\t\t\t{\n\t\t\t\tmyType fence\n\t\t\t\tmyPosition.myX 1799.5\n\t\t\t\tmyPosition.myZ 100.0\n\t\t\t}\n"
			"\t\t\tPropInstance harborPine\n\t\t\t{\n\t\t\t\tmyType pine\n\t\t\t\tmyPosition.myX 500.0\n\t\t\t\tmyPosition.myZ 500.0\n\t\t\t}\n");
		locWrite(map, mapText);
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
	TVNP_Prop* Find(const char* anInstance) const
	{
		const s32 id = s32(QC_HashString(anInstance));
		for (const QC_GrowingArray<TVNP_Prop*>* list : { &myProps->GetPlainProps(), &myProps->GetDestroyableProps() })
		{
			for (TVNP_Prop* prop : *list)
			{
				if (prop->GetName() == id)
					return prop;
			}
		}
		return nullptr;
	}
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
	const char* const props[] = { "bollard1", "pierEast", "pierSouth", "harborLighthouse", "eastGatehouse", "eastFence", "oldGatehouse",
		"eastBridge", "northCrate", "northPost", "edgeFenceOut", "edgeFenceIn", "lighthouseCamera" };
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
	EXPECT_EQ(myProps->GetPlainProps().Count() + myProps->GetDestroyableProps().Count(), 13);
	EXPECT_EQ(myProps->GetVirtualProps().Count(), 13);
	// The crate and the post are the plain props.
	EXPECT_EQ(myProps->GetPlainProps().Count(), 2);
	// Two instances of one type in a row look it up once: the map's 17
	// instances (the pier's and the edge fences' pairs) and the cinematics'
	// lighthouse in 15 runs of one type.
	EXPECT_EQ(myProps->GetTypeLookups(), 15);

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
	const QC_Vector3f start(870.2f, 1.0f, 810.0f);
	const QC_Vector3f end(870.2f, 1.0f, 890.0f);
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
