// The player-side physics over the harbor: the demo mission's map (a fresh
// copy of the demo data as the working folder, the debris descriptions the
// fixtures wrote copied in), the physics world made over it, and frames of
// the player-side physics update on the test's clock.
#pragma once

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_Map.h"
#include "PLP_PhysPart.h"
#include "PLP_PhysRep.h"
#include "PLP_Physics.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "QP_Maths.h"
#include "QP_RigidBody.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

class PLP_PhysicsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* name : {"vehicle_wreck.ice", "ruin_debris.ice", "infantry_ragdoll.ice"})
			std::filesystem::copy_file(std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/" + name,
				myHarbor.myFolder.Path() + "/data/maps/harbor/" + name, std::filesystem::copy_options::overwrite_existing);
		ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(PLCO_Map::Create(myHarbor.myMission)) << myLog.Joined();
		myMap = PLCO_Map::GetInstance();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		QP_SeedRandom(1);
		PLP_PhysPart::ourSoundRequests = 0;
		myPhysics = std::make_unique<PLP_Physics>();
		ASSERT_TRUE(myPhysics->Init(myMap)) << myLog.Joined();
	}
	void TearDown() override
	{
		myPhysics.reset();
		PLCO_Map::Release();
		QC_CommandLine::Destroy();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
	}

	// A test description written by tools/fixtures/make_debris_physics.py.
	static std::string Fixture(const char* aName) { return std::string(TVN_PHYSICS_TEST_FIXTURES) + "/" + aName; }
	// Frames of aStep seconds for aSeconds.
	void Run(f32 aSeconds, f32 aStep = 0.05f)
	{
		for (f32 t = 0.0f; t < aSeconds; t += aStep)
		{
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			myPhysics->Update();
		}
	}
	// The ground height of the map's grid at (aX, aZ).
	f32 Ground(f32 aX, f32 aZ) const
	{
		return PLCO_Map::SampleHeightField(myMap->GetHeightMap(), myMap->GetWidth(), myMap->GetHeight(), aX, aZ);
	}
	// The first grid point from the map's middle going east whose 5 x 5
	// samples around it lie within 0.1 of each other, well above the water.
	QC_Vector3f FindLevelGround() const
	{
		for (s32 z = 256; z < 400; ++z)
			for (s32 x = 256; x < 400; ++x)
			{
				const f32 h = Ground(f32(x) * 3.0f, f32(z) * 3.0f);
				bool levelFlag = h > myMap->GetWaterLevel() + 2.0f;
				for (s32 dz = -2; dz <= 2 && levelFlag; ++dz)
					for (s32 dx = -2; dx <= 2 && levelFlag; ++dx)
						levelFlag = std::fabs(Ground(f32(x + dx) * 3.0f, f32(z + dz) * 3.0f) - h) < 0.1f;
				if (levelFlag)
					return QC_Vector3f(f32(x) * 3.0f, h, f32(z) * 3.0f);
			}
		ADD_FAILURE() << "no level ground on the harbor";
		return QC_Vector3f(768.0f, Ground(768.0f, 768.0f), 768.0f);
	}
	// A model of the demo data standing at aPlace, its bones posed.
	static std::unique_ptr<QR_MainObject> Model(const char* aFile, const QC_Vector3f& aPlace)
	{
		std::unique_ptr<QR_MainObject> model(QR_MainObject::Create(aFile, 0));
		if (!model)
			return model;
		model->myMatrix.m[3][0] = aPlace.x;
		model->myMatrix.m[3][1] = aPlace.y;
		model->myMatrix.m[3][2] = aPlace.z;
		Pose(*model);
		return model;
	}
	// The model's update of a new drawn frame: its bones take their poses.
	static void Pose(QR_MainObject& aModel)
	{
		++QR_MainObject::ourRenderFrame;
		aModel.Update(aModel.myMatrix, false);
	}
	// The lowest point of a box body of half extents aHalf.
	static f32 Bottom(QP_RigidBody& aBody, const QC_Vector3f& aHalf)
	{
		const QC_Matrix44& pose = aBody.GetTransform();
		return pose.m[3][1] - std::fabs(pose.m[0][1]) * aHalf.x - std::fabs(pose.m[1][1]) * aHalf.y - std::fabs(pose.m[2][1]) * aHalf.z;
	}
	// The lowest and highest ground under the box's footprint (its centre
	// and the corners of a square of its largest half extent).
	void GroundRange(QP_RigidBody& aBody, const QC_Vector3f& aHalf, f32& aLow, f32& aHigh) const
	{
		const QC_Vector3f centre = aBody.GetPosition();
		const f32 reach = std::max({aHalf.x, aHalf.y, aHalf.z});
		aLow = aHigh = Ground(centre.x, centre.z);
		for (const f32 dx : {-reach, reach})
			for (const f32 dz : {-reach, reach})
			{
				const f32 h = Ground(centre.x + dx, centre.z + dz);
				aLow = std::min(aLow, h);
				aHigh = std::max(aHigh, h);
			}
	}

	LogCapture myLog;
	PLCO_DemoHarborMission myHarbor;
	PLCO_Map* myMap = nullptr;
	std::unique_ptr<PLP_Physics> myPhysics;
};
