// The game's static world: the destroyable objects, the props, the weather
// and what a player who has loaded learns of them, of the craters, the
// clouds and of the navigation mesh changes.
#include "PLG_Game.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLG_CloudContainer.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_PropContainer.h"

namespace
{
	// A weather factor the data leaves out, or gives as zero or less, is 1.
	f32 locWeatherFactor(const Ice* aWeather, const char* aName)
	{
		const f32 factor = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aWeather);
		return factor > 0.0f ? factor : 1.0f;
	}
}

bool PLG_Game::PrivCreateWorld()
{
	(void)mySpeedTrees.Load(myMissionInfo->GetMapText("mySpeedTreeForest"));
	if (myBuildingTypes)
	{
		myBuildings = new TVNG_BuildingContainer(&myBuildingRelations, &myAgents);
		if (!myBuildings->Init(*myMissionInfo, *myBuildingTypes))
		{
			QC_ERROR("failed to create building container");
			return false;
		}
	}
	if (!myPropTypes)
		return true;
	myDestroyables = TVNG_GameObject_DestroyableContainer::Create(*myMissionInfo, *myPropTypes, &myObjectGrid);
	if (!myDestroyables)
	{
		QC_ERROR("PLG_Game::Init(): the destroyable objects could not be made");
		return false;
	}
	myProps = std::make_unique<TVNG_PropContainer>(*myMissionInfo, *myPropTypes, &myObjectGrid);
	myNukeGroundEffects.SetPropContainer(myProps.get());
	if (!myProps->Init())
	{
		QC_ERROR("PLG_Game::Init(): the props could not be made");
		return false;
	}
	return true;
}

bool PLG_Game::PrivSendWorldState(PLCO_IPlayer& aPlayer)
{
	if (myDestroyables && !myDestroyables->SendStateTo(aPlayer))
	{
		QC_ERROR("PLG_Game: myDestroyables.SendStateTo() failed");
		return false;
	}
	if (myClouds && !myClouds->SendCloudsToPlayer(aPlayer))
	{
		myPlayers.RemovePlayer(&aPlayer, false, "CreateCloud() failed");
		return false;
	}
	(void)myNukeGroundEffects.SendToPlayer(aPlayer);
	if (myBuildings && !myBuildings->ReportCreation(aPlayer))
	{
		QC_ERROR("myBuildings.ReportCreation() failed");
		return false;
	}
	// A player who loads into a running match learns the units already in
	// it, and after them what binds them to each other and to buildings.
	for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
	{
		const PLG_Unit* unit = myUnits.GetUnit(id);
		if (unit && !unit->SendUnitCreate(&aPlayer))
		{
			QC_ERROR("myUnits.ReportCreation() failed");
			return false;
		}
	}
	(void)mySpeedTrees.SendChangedDataToPlayer(aPlayer);
	const char* weather = myWeather.GetCurrentWeather();
	if (weather && weather[0] && !aPlayer.SetWeatherEffect(weather))
		return false;
	if (!myUnitRelations.SendToPlayer(aPlayer) || !myBuildingRelations.SendToPlayer(aPlayer))
		return false;
	if (!myNavMeshManager.SendToPlayer(aPlayer))
		return false;
	if (!aPlayer.Reserved197())
	{
		QC_ERROR("RemotePlayerReady() failed");
		return false;
	}
	// The player is ready: it learns how much of the map the match has
	// destroyed so far.
	myPlayers.SendDestructionGrid(&aPlayer);
	return true;
}

bool PLG_Game::SetWeather(const char* aName)
{
	if (!aName || !aName[0])
		return false;
	const Ice* weather = myMissionInfo->GetWeather(aName);
	if (!weather)
	{
		QC_LOG("PLG_Game::SetWeather failed. Not a valid weather effect (%s).", aName);
		return false;
	}
	myWeather.SetViewRangeFactor(locWeatherFactor(weather, "myViewRangeFactor"), aName);
	myWeather.SetWeaponRangeFactor(locWeatherFactor(weather, "myWeaponRangeFactor"), aName);
	myPlayers.SetWeatherType(aName);
	return true;
}
