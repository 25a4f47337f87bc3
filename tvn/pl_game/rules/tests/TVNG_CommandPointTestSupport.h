// A harbor match for the command point tests: a game whose mode records the
// command point hooks, a recording script host, two players (slot 0 of
// team 1, slot 2 of team 2) and helpers that add the mission's command
// points and place units.
#pragma once

#include "PLG_GameTestSupport.h"
#include "PLG_Unit.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNG_RecordingScriptHost.h"

#include <string>
#include <vector>

// A game mode that writes the command point hooks as lines ("Owner 7 1").
class RecordingPointMode : public TVNG_GameMode
{
public:
	explicit RecordingPointMode(s32 aModeType, const Ice* aSettings)
		: TVNG_GameMode(aModeType, aSettings)
	{
	}
	bool OnAddCommandPoint(void* /*aCommandPoint*/) override
	{
		myLines.push_back("Add");
		return true;
	}
	bool OnSetCommandPointOwner(s32 aPoint, s32 aValue) override
	{
		myLines.push_back("Owner " + std::to_string(aPoint) + " " + std::to_string(aValue));
		return true;
	}
	s32 GetDefaultCommandPointOwner() override { return myDefaultOwner; }

	std::vector<std::string> myLines;
	s32 myDefaultOwner = 0;
};

class TVNG_CommandPointTest : public PLG_GameTest
{
protected:
	enum : s32
	{
		WAREHOUSE = 7,
		BREAKWATER = 8,
	};

	void SetUp() override
	{
		PLG_GameTest::SetUp();
		LoadUnitTypes();
		PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
		TVNG_Python::ourInstance = &myScript;
		// Timers read 0 as "none": the match starts later.
		QI_Time::ourCurrentTime = 100.0f;
	}
	void TearDown() override
	{
		TVNG_Python::ourInstance = nullptr;
		PLG_GameTest::TearDown();
	}

	// The match (a mode of aModeType) with its two players; true when it
	// runs.
	bool MakeMatch(s32 aModeType = TVNO_GameMode::MODE_DOMINATION)
	{
		PLG_Game::Setup setup;
		setup.myMission = &myMission;
		setup.myUnitTypes = myTypes;
		setup.myGameModeMaker = [this, aModeType](const Ice*) {
			myMode = new RecordingPointMode(aModeType, nullptr);
			return myMode;
		};
		myGame.reset();
		myGame.reset(PLG_Game::Create(setup));
		if (!myGame || !myGame->CreateGameMode())
			return false;
		myPoints = myGame->GetCommandPoints();
		myFirst = &JoinWithLines(0);
		mySecond = &JoinWithLines(2);
		return myPoints && myGame->PlayerJoinTeam(myFirst, 1, false, false) && myGame->PlayerJoinTeam(mySecond, 2, false, false);
	}

	// Saves the match, ends it and makes it again from the save (the
	// players join again); true when all went well.
	bool SaveAndLoad()
	{
		const std::string path = SaveToFile();
		if (path.empty())
			return false;
		myGame.reset();
		myLinePlayers.clear();
		return StartLoadFromFile(path) && MakeMatch() && PLCO_PersistenceManager::FinishLoad();
	}

	// The warehouse point (owned by aTeam) with its north and south
	// perimeter points, 30 units apart.
	TVNG_CommandPoint* AddWarehouse(s32 aTeam = 0)
	{
		if (!myPoints->AddCommandPoint(WAREHOUSE, "cpWarehouse", QC_Vector3f(300.0f, 0.0f, 300.0f), 10.0f, aTeam, "warehouseZone"))
			return nullptr;
		TVNG_CommandPoint* point = myPoints->FindCommandPoint(WAREHOUSE);
		point->AddPerimeterPoint(new TVNG_PerimeterPoint(North(), point, QC_Vector3f(300.0f, 0.0f, 285.0f), 10.0f, point->GetTeam()));
		point->AddPerimeterPoint(new TVNG_PerimeterPoint(South(), point, QC_Vector3f(300.0f, 0.0f, 315.0f), 10.0f, point->GetTeam()));
		return point;
	}
	static s32 North() { return s32(QC_HashString("ppWarehouseNorth")); }
	static s32 South() { return s32(QC_HashString("ppWarehouseSouth")); }

	// A rifle squad of slot aSlot's player standing at (aX, aZ).
	PLG_Unit* Place(u32 aSlot, f32 aX, f32 aZ, const char* aType = nullptr)
	{
		PLG_Unit::CreateArgs args;
		args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
		args.myType = myTypes->GetUnitTypeByName(aType ? aType : aSlot == 0 ? "pierRifles" : "duneRifles");
		args.myPosition.Set(aX, 0.0f, aZ);
		args.myPlacementMode = 0;
		PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		EXPECT_NE(unit, nullptr) << myLog.Joined();
		if (unit)
			unit->SetTeam(aSlot == 0 ? 1 : 2);
		return unit;
	}
	// Moves a unit and lets the unit grid follow it.
	void MoveTo(PLG_Unit* aUnit, f32 aX, f32 aZ)
	{
		aUnit->SetPosition(QC_Vector3f(aX, 0.0f, aZ));
		(void)myGame->GetUnits().Update();
	}

	// Runs the command points for aSeconds of game time, one update per
	// quarter second.
	void Run(f32 aSeconds)
	{
		for (f32 t = 0.0f; t < aSeconds; t += 0.25f)
		{
			QI_Time::ourCurrentTime += 0.25f;
			myPoints->Update();
		}
	}

	// The recorded lines of the script, or of a player without its "[slot
	// N] " mark, that start with aPrefix.
	static std::vector<std::string> Starting(const std::vector<std::string>& someLines, const std::string& aPrefix)
	{
		std::vector<std::string> found;
		for (const std::string& line : someLines)
		{
			const std::size_t mark = line.rfind("] ", line.find('('));
			const std::string event = line.compare(0, 6, "[slot ") == 0 && mark != std::string::npos ? line.substr(mark + 2) : line;
			if (event.compare(0, aPrefix.size(), aPrefix) == 0)
				found.push_back(event);
		}
		return found;
	}
	void ClearRecords()
	{
		myScript.myEvents.clear();
		myMode->myLines.clear();
		myFirst->myLines.clear();
		mySecond->myLines.clear();
	}

	RecordingScriptHost myScript;
	RecordingPointMode* myMode = nullptr;
	TVNG_CommandPointContainer* myPoints = nullptr;
	PLG_RecordingPlayer* myFirst = nullptr;
	PLG_RecordingPlayer* mySecond = nullptr;
};
