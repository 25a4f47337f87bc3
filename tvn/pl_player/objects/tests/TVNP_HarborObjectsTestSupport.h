// The harbor's client objects as the player view makes them: the demo
// harbor mission and its map, the mission's prop types, the main and the
// line-of-sight object containers over the view's rectangle (the main one
// with the map's ground and water) and the prop container filled from the
// mission's prop instances. The tests run without a 3D world, so props get
// no representation (the built physics descriptions are copied in) and only their virtual doubles exist. The log of the
// set-up and the test is in myLog.
#pragma once

#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class TVNP_HarborObjectsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QI_Time::ourCurrentTime = 0.0f;
		// The props' physics descriptions are built files: the sources'
		// copy lacks them.
		for (const char* name : { "gatehouse.ice", "fence.ice", "road_bridge.ice", "road_bridge_repaired.ice", "warehouse.ice",
			 "car_wreck.ice", "harbormaster_office.ice", "fish_market.ice" })
			std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/" + name, myHarbor.myFolder.Path() + "/data/maps/harbor/" + name,
				std::filesystem::copy_options::overwrite_existing);
		ASSERT_TRUE(QC_ImageFactory::Create());
		PrepareSources(myHarbor.myFolder.Path() + "/data");
		ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
		ASSERT_TRUE(PLCO_Map::Create(myHarbor.myMission)) << myLog.Joined();
		myMap = PLCO_Map::GetInstance();
		myTypes.reset(TVNO_PropTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
		ASSERT_NE(myTypes, nullptr) << myLog.Joined();
		myMain = MakeContainer();
		myLineOfSight = MakeContainer();
		MakeWorld();
		myMain->InitGroundAndWater(nullptr, *myMap, &myHarbor.myMission);
		myFences = std::make_unique<TVNP_FenceContainer>(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax);
		myProps.reset(TVNP_PropContainer::Create(myMain.get(), myLineOfSight.get(), myHarbor.myMission, *myTypes, myFences.get()));
		ASSERT_NE(myProps, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		myFences.reset();
		myProps.reset();
		myLineOfSight.reset();
		myMain.reset();
		myTypes.reset();
		PLCO_Map::Release();
		QC_ImageFactory::Destroy();
	}
	// A derived fixture changes the copied sources before they load, and
	// makes a 3D world once the map exists.
	virtual void PrepareSources(const std::string& /*aDataFolder*/) {}
	virtual void MakeWorld() {}

	static std::unique_ptr<TVNP_GameObjectContainer> MakeContainer()
	{
		return std::make_unique<TVNP_GameObjectContainer>(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin,
			TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax);
	}

	LogCapture myLog;
	PLCO_DemoHarborMission myHarbor;
	PLCO_Map* myMap = nullptr;
	struct TypeSetDelete
	{
		void operator()(TVNO_PropTypeSet* aSet) const { TVNO_PropTypeSet::Delete(aSet); }
	};
	std::unique_ptr<TVNO_PropTypeSet, TypeSetDelete> myTypes;
	std::unique_ptr<TVNP_GameObjectContainer> myMain;
	std::unique_ptr<TVNP_GameObjectContainer> myLineOfSight;
	std::unique_ptr<TVNP_FenceContainer> myFences;
	std::unique_ptr<TVNP_PropContainer> myProps;
};
