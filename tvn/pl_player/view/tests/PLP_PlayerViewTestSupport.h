// The player view's loading and frame tests: the demo harbor loaded as the
// game loads it (the common game data's DemoMap fixture), the harbor mission
// made current, the game data read from the demo's data root, the recording
// renderer in place, and a view of slot 0 in a fresh player table
// (MakeView), deleted in TearDown before the map goes.
#pragma once

#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QF_File.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"

#include "PLCO_DemoMapFixture.h"

#include <memory>
#include <string>

// Runs a console line; what the console printed for it, its lines joined.
inline std::string PLP_RunConsoleLine(QR_Console& aConsole, const std::string& aLine)
{
	aConsole.ClearOutput();
	aConsole.ExecCommand(aLine.c_str(), false);
	std::string printed;
	for (s32 i = 0; i < aConsole.GetOutputLineCount(); ++i)
		printed += (i ? "\n" : "") + std::string(aConsole.GetOutputLine(i));
	return printed;
}

class PLP_PlayerViewTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		PLCO_MissionInfo::SetCurrent(ourMission);
		QR_Render::ourRenderer = &myRender;
		// The view's effects (or a GUI file's skin) make the process's GUI
		// drawer when there is none.
		myOwnDrawerFlag = QG_GuiDrawer::GetInstance() == nullptr;
		ASSERT_NE(PLCO_DataDirectory::GetInstance(), nullptr);
		QI_Time::ourCurrentTime = 100.0f;
		QI_Time::ourElapsedTime = 0.25f;
	}
	void TearDown() override
	{
		myView.reset();
		// A drawer left behind would keep its textures listed for the next
		// test's renderer to reload, from a data folder that is gone.
		if (myOwnDrawerFlag)
			QG_GuiDrawer::Destroy();
		PLP_Player::ourCallRecord = nullptr;
		PLP_Player::ourLoadingProgress = nullptr;
		PLP_Player::ourMapCycleFlag = false;
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		PLCO_DataDirectory::Destroy();
		QR_Render::ourRenderer = nullptr;
		PLCO_MissionInfo::SetCurrent(nullptr);
		DemoMap::TearDown();
	}

	// A view of slot 0 in a fresh table for the harbor; aNetworkFlag: a
	// network match (multiplayer too), else single player; with the game's
	// unit types when given.
	PLP_Player& MakeView(bool aNetworkFlag, bool aWindFlag = false, const PLCO_MissionInfo* aMission = nullptr,
		const PLCO_UnitTypeSet* aUnitTypes = nullptr)
	{
		myView.reset();
		myTable = std::make_unique<PLCO_PlayerInfoTable>();
		myTeams.myFirstTeam = 1;
		myTeams.mySecondTeam = 2;
		PLP_Player::Setup setup;
		setup.myPlayerTable = myTable.get();
		setup.myPlayingTeams = &myTeams;
		setup.mySlot = 0;
		setup.myNetworkPlayFlag = aNetworkFlag;
		setup.myMultiplayerFlag = aNetworkFlag;
		setup.myMission = aMission ? aMission : ourMission;
		setup.myUnitTypes = aUnitTypes;
		setup.myWindFlag = aWindFlag;
		setup.myDeveloperFlag = myDeveloperFlag;
		setup.myControllerOptions = myViewControls;
		myView = std::make_unique<PLP_Player>(setup);
		return *myView;
	}
	// A view loaded for the harbor: loaded as multiplayer and then made
	// single player when asked.
	PLP_Player& LoadView(bool aNetworkFlag, bool aWindFlag = false)
	{
		PLP_Player& view = MakeView(aNetworkFlag, aWindFlag);
		EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
		PLP_PlayerTestAccess::SetMultiplayer(view, aNetworkFlag);
		return view;
	}
	// Saves the persistent objects into aPath, drops the view and starts
	// loading the save again: the caller makes the view anew and finishes
	// the load (PLCO_PersistenceManager::FinishLoad).
	void SaveDropViewAndStartLoad(const std::string& aPath)
	{
		{
			QF_File file;
			ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_WRITE));
			ASSERT_TRUE(PLCO_PersistenceManager::Save(aPath.c_str(), file)) << myLog.Joined();
			ASSERT_TRUE(file.Close());
		}
		myView.reset();
		QF_File file;
		ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_READ));
		ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(aPath.c_str(), file)) << myLog.Joined();
		file.Close();
	}
	// The data root's player data ("myPlayState.myPlayer").
	static const Ice* PlayerData()
	{
		return Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
	}

	QR_RecordingRender myRender;
	bool myOwnDrawerFlag = false;
	// The models the view loads (the environment's sky among them) take the
	// renderer's mesh shader, the warehouse's walls its normal-map shader.
	QR_RecordingLog myShaderLog;
	QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
	QR_MeshTestShader myNormalMap{&myShaderLog, "NORMAL_MAP"};
	// The views MakeView makes run in developer mode ("dev").
	bool myDeveloperFlag = false;
	// The key bindings the views MakeView makes read (null: none).
	PLCO_ControllerOptions* myViewControls = nullptr;
	PLCO_TeamPair myTeams;
	std::unique_ptr<PLCO_PlayerInfoTable> myTable;
	std::unique_ptr<PLP_Player> myView;
};
