// The harbor's power line in the loaded world: hung on its three poles'
// models (the cable data's "powerLine", the poles where the map places them)
// it sags as the reference of tools/fixtures/verlet_reference.py computes from
// its constants, an explosion through the world pushes it, and the pole at
// its end going (as a destroyed prop detaches its model) lets that end fall
// to the ground.
#include "PL3D_CableContainer.h"

#include "PL3D_ScriptVerdict.h"
#include "PL3D_WorldTestSupport.h"
#include "PLCO_Map.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"
#include "TestTempFolder.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWire.h"
#include "TV3D_VerletWireDesc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
	// The poles of the harbor's power line, as the map data place them.
	const char* const locPoles[] = {"powerPole1", "powerPole2", "powerPole3"};
	constexpr f32 locFrame = 0.04f; // two steps a frame
	constexpr s32 locFrames = 75; // three seconds

	class PL3D_WorldVerletTest : public PL3D_WorldTest
	{
	protected:
		void TearDown() override
		{
			myWorld.reset();
			for (QR_MainObject* model : myPoles)
				delete model;
			PL3D_WorldTest::TearDown();
		}
		// The pole's model standing where the map places the prop, its
		// bones laid out.
		QR_MainObject* Pole(const char* aName)
		{
			const Ice* node = nullptr;
			for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS && !node; ++layer)
				node = Ice::GetMember(ourMission->GetPropInstances(layer), aName, Ice::FAIL_SILENT);
			EXPECT_NE(node, nullptr) << aName;
			QR_MainObject* model = QR_MainObject::Create("props/power_pole.qrb", QR_LOADFLAG_ALL);
			EXPECT_NE(model, nullptr) << myLog.Joined();
			if (!model || !node)
				return model;
			const QC_Vector3f at = Ice::GetVector3(Ice::GetMember(node, "myPosition", Ice::FAIL_SILENT));
			model->myMatrix.m[3][0] = at.x;
			model->myMatrix.m[3][1] = at.y;
			model->myMatrix.m[3][2] = at.z;
			model->Update(model->myMatrix, false);
			myPoles.push_back(model);
			return model;
		}

		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::vector<QR_MainObject*> myPoles;
	};
}

TEST_F(PL3D_WorldVerletTest, TheHarborsPowerLineSagsAsTheReferenceSwingsInABlastAndFallsWithItsPole)
{
	PL3D_World& world = LoadWorld();
	PL3D_CableContainer* cables = world.GetCableContainer();
	TV3D_VerletIntegrator* integrator = world.GetVerletIntegrator();
	ASSERT_TRUE(cables && integrator);
	// The data's constants as they are: the middle wires quality.
	cables->SetWiresQuality(1);
	const TV3D_VerletWireDesc* line = nullptr;
	for (s32 c = 0; c < cables->GetPendingCount(); ++c)
		if (cables->GetPending(c).GetPointCount() == 3)
			line = &cables->GetPending(c);
	ASSERT_NE(line, nullptr);
	TestTempFolder folder;
	{
		FILE* scene = std::fopen((folder.Path() + "/scene.txt").c_str(), "w");
		ASSERT_NE(scene, nullptr);
		std::fprintf(scene, "wire %.9g %.9g %.9g %.9g\nframes %d %.9g\n", line->myStiffness, line->mySegmentLength,
			line->myInteriorMass, line->myElasticLimit, locFrames, locFrame);
		for (const char* name : locPoles)
		{
			QR_MainObject* pole = Pole(name);
			ASSERT_NE(pole, nullptr);
			QC_Matrix44 top;
			ASSERT_TRUE(pole->GetBoneMatrix(pole->GetBoneIndex("wire_top"), top));
			std::fprintf(scene, "point %.9g %.9g %.9g 0\n", top.m[3][0], top.m[3][1], top.m[3][2]);
			cables->UpdateAttachments(0, name, pole);
		}
		std::fclose(scene);
	}
	EXPECT_EQ(cables->GetPendingCount(), 1) << "the gatehouses' line waits";
	EXPECT_FALSE(myLog.Contains("Couldnt find wire connection")) << myLog.Joined();
	ASSERT_EQ(integrator->GetWireCount(), 1);
	TV3D_VerletWire& wire = *integrator->GetWire(0);
	// Laid a point a unit over the two 35-unit spans, clear of the ground.
	ASSERT_EQ(wire.myPoints.size(), 71u);
	EXPECT_TRUE(wire.myEnabledFlag) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("Wire dipping into ground")) << myLog.Joined();

	for (s32 frame = 0; frame < locFrames; ++frame)
		integrator->UpdateBy(locFrame);
	{
		FILE* points = std::fopen((folder.Path() + "/points.txt").c_str(), "w");
		ASSERT_NE(points, nullptr);
		for (const TV3D_VerletPoint& point : wire.myPoints)
			std::fprintf(points, "%.9g %.9g %.9g\n", point.myPosition.x, point.myPosition.y, point.myPosition.z);
		std::fclose(points);
	}
	const std::string verdict =
		PL3D_ScriptVerdict(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_VERLET_REFERENCE + " check '" + folder.Path() + "'");
	EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict;
	// Mid-span the line hangs well below its poles' tops.
	const f32 chord = 0.5f * (wire.myPoints[0].myPosition.y + wire.myPoints[35].myPosition.y);
	EXPECT_GT(chord - wire.myPoints[17].myPosition.y, 1.5f);

	// A blast under the first span (the world's explosion of radius 12)
	// throws that span up; the next frames it swings back.
	const QC_Vector3f below = wire.myPoints[17].myPosition - QC_Vector3f(0.0f, 3.0f, 0.0f);
	const f32 hung = wire.myPoints[17].myPosition.y;
	const f32 otherSpan = wire.myPoints[52].myPosition.y;
	const f32 centre[3] = {below.x, below.y, below.z};
	world.AddExplosion(centre, 12.0f, 1000.0f);
	world.AddExplosion(centre, 0.5f, 1000.0f); // too small to push
	EXPECT_EQ(integrator->GetPushCount(), 1);
	for (s32 frame = 0; frame < 5; ++frame)
		integrator->UpdateBy(locFrame);
	EXPECT_GT(wire.myPoints[17].myPosition.y, hung + 0.5f);
	EXPECT_NEAR(wire.myPoints[52].myPosition.y, otherSpan, 0.5f) << "the blast's reach ends before the second span";
	for (s32 frame = 0; frame < 50; ++frame)
		integrator->UpdateBy(locFrame);
	EXPECT_LT(wire.myPoints[17].myPosition.y, hung + 0.5f);

	// The north pole goes: its end falls and lies on the ground below it.
	cables->DetachModel(myPoles[2]);
	EXPECT_FLOAT_EQ(wire.myPoints.back().myMass, 5.0f);
	for (s32 frame = 0; frame < 150; ++frame)
		integrator->UpdateBy(locFrame);
	const QC_Vector3f end = wire.myPoints.back().myPosition;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const f32 ground = map->GetY(map->GetHeightMap(), end.x, end.z, true, true);
	// (The ground pass lifts both ends of a constraint to the height under
	// its first point, and the relaxation after it pulls a little.)
	EXPECT_NEAR(end.y, ground, 0.25f);
	EXPECT_EQ(wire.myConstraints.size(), 70u) << "fallen, not torn";
}
