// A game of the harbor mission on the demo map's navigation data (no map
// ground: heights are 0 and the whole grid is playable), with the match's
// path store, for the path following tests. Unit makes a unit (infantry
// unless named otherwise) standing at a point; Follower stands in for the mover side of a detour.
#pragma once

#include "PLG_PathHandler.h"
#include "PLG_PathStoreQueries.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_NavMeshManager.h"

#include "PLG_GameTestSupport.h"

#include <string>
#include <vector>

class PLG_PathTest : public PLG_GameTest
{
protected:
	// Open ground on every layer but 4 (steep there).
	static constexpr f32 ourOpenX = 800.0f;
	static constexpr f32 ourOpenZ = 800.0f;

	void SetUp() override
	{
		PLG_GameTest::SetUp();
		LoadUnitTypes();
		ASSERT_TRUE(QC_ImageFactory::Create());
		const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
		ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
		ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
		ASSERT_NE(TVNG_PathManager::ourInstance, nullptr);
	}
	void TearDown() override
	{
		myGame.reset();
		TVNO_NavMeshManager::Destroy();
		QC_ImageFactory::Destroy();
		PLG_GameTest::TearDown();
	}

	TVNG_PathManager& Store() const { return *TVNG_PathManager::ourInstance; }

	PLG_Unit* Unit(f32 aX, f32 aZ, const char* aType = "pierRifles", f32 aHeading = 0.0f)
	{
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName(aType);
		EXPECT_NE(args.myType, nullptr) << aType;
		args.myPosition.Set(aX, 0.0f, aZ);
		PLG_Unit* unit = args.myType ? myGame->GetUnits().CreateUnit(args) : nullptr;
		EXPECT_NE(unit, nullptr) << myLog.Joined();
		if (unit)
		{
			unit->SetPosition(QC_Vector3f(aX, 0.0f, aZ));
			unit->SetBodyHeading(aHeading);
		}
		return unit;
	}

	// A stored path holding exactly the points (final first, next last).
	s32 StorePath(const std::vector<QC_Vector2f>& somePoints, s32 aLayer = 0)
	{
		const s32 id = Store().CreatePath(QC_Vector2f(ourOpenX, ourOpenZ), QC_Vector2f(ourOpenX + 10.0f, ourOpenZ), aLayer);
		TVNAI_Path* path = Store().GetPath(id);
		EXPECT_NE(path, nullptr);
		if (!path)
			return -1;
		path->RemoveLastWaypoints(path->GetWaypointCount());
		for (const QC_Vector2f& point : somePoints)
			path->AddWaypoint(point);
		return id;
	}
	std::vector<QC_Vector2f> Points(s32 aPathId) const
	{
		std::vector<QC_Vector2f> points;
		const TVNAI_Path* path = Store().GetPath(aPathId);
		for (s32 i = 0; path && i < path->GetWaypointCount(); ++i)
			points.push_back(path->GetWaypoint(i));
		return points;
	}

	// The mover side of a detour: its predicted state is set by the test;
	// advancing takes the path's next point as the real mover does.
	class Follower : public PLG_PathHandler::Follower
	{
	public:
		explicit Follower(PLG_PathHandler& aHandler)
			: myHandler(aHandler)
		{
		}
		QC_Vector3f GetPredictedPosition() const override { return myPredictedPosition; }
		QC_Vector2f GetPredictedWaypoint() const override { return myPredictedWaypoint; }
		void AdvanceWaypoint() override
		{
			myWaypoint = PLG_PathStore::PopNextPathPoint(*TVNG_PathManager::ourInstance, myHandler.GetPathId(), myWaypoint);
			++myAdvances;
		}
		void SetWaypoint(const QC_Vector2f& aWaypoint) override { myWaypoint = aWaypoint; }
		void SetDetourWaypoint(const QC_Vector2f& aWaypoint) override
		{
			myWaypoint = aWaypoint;
			myDetourWaypoints.push_back(aWaypoint);
		}

		PLG_PathHandler& myHandler;
		QC_Vector3f myPredictedPosition{0.0f, 0.0f, 0.0f};
		QC_Vector2f myPredictedWaypoint{0.0f, 0.0f};
		QC_Vector2f myWaypoint{0.0f, 0.0f};
		s32 myAdvances = 0;
		std::vector<QC_Vector2f> myDetourWaypoints;
	};
};
