// The player view's game-mode objects: the client game mode and the command
// points (gamemodes/), the context they read, their creation with the match
// and their frame.
#include "PLP_Player.h"

#include "Ice.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_Root.h"
#include "TVNP_VisualConfig.h"

namespace
{
	constexpr f32 locGameEventSeconds = 10.0f;

	// A prop of the mission's prop-type table (by the hash of its name) at
	// the position, unturned; null when the type or the world is missing.
	PL3D_Rep* locCreateProp(const PLCO_MissionInfo* aMission, const char* aType, const QC_Vector3f& aPosition)
	{
		PL3D_World* world = PL3D_World::ourInstance;
		const Ice* type = aMission && aType ? aMission->GetPropTypeByHash(QC_HashString(aType)) : nullptr;
		if (!world || !type)
			return nullptr;
		PL3D_ModelDesc desc;
		PL3D_World::ReadPropModelDesc(desc, type);
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		return world->CreateProp(desc, position, QC_Matrix33(), nullptr);
	}
}

void PLP_Player::PrivInitModeObjects()
{
	myModeContext.myTeams = TVNP_Root::GetTeamDefinitions();
	myModeContext.myVisualConfig = &TVNP_VisualConfig::GetInstance();
	myModeContext.myNoMusicFlag = QC_CommandLine::IsPresent("nomusic");
	const PLCO_MissionInfo* mission = myMission;
	myModeContext.myCreateProp = [mission](const char* aType, const QC_Vector3f& aPosition) {
		return locCreateProp(mission, aType, aPosition);
	};
	myModeContext.myPlaySound = [this](const char* aFile) { (void)PLP_2DAudio::PlaySound(myModeSoundSlot, aFile); };
	myModeContext.myPostGameEvent = [this](const char16_t* aText) { myScreens.AddGameEventLine(aText, locGameEventSeconds); };
	myModeContext.myShowMessage = [this](const char16_t* aText, f32 aSeconds) { myScreens.AddGameEventLine(aText, aSeconds); };

	myClientGameMode = std::make_unique<TVNP_GameMode>(myModeContext);
	myModeContext.myGameMode = myClientGameMode.get();
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	if (mission && directory)
	{
		const char* name = mission->GetGameMode();
		name = name && name[0] ? name : "Domination";
		const Ice* texts = Ice::GetMember(directory->GetDataRoot(), "myGameMode", Ice::FAIL_SILENT);
		if (!myClientGameMode->Init(*mission, directory->GetGameModes(), name, myMultiplayerFlag, texts))
			QC_LOG("The game mode '%s' has no settings; the client keeps the defaults", name);
		myModeContext.myTeam1DeploymentDirection = myClientGameMode->myTeam1DeploymentDirection;
		for (s32 i = 0; i < 4; ++i)
			myModeContext.myMapBounds[i] = myClientGameMode->myPlayArea[i];
		myModeContext.myToWLineAngle =
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myToWLineAngleRad", mission->GetMissionStats());
	}
	myClientCommandPoints = std::make_unique<TVNP_CommandPointContainer>(myModeContext);
	RefreshModeContext();
}

void PLP_Player::RefreshModeContext()
{
	myModeContext.myLocalTeam = PrivOwnTeam();
	myModeContext.myReplayFlag = myReplayFlag;
}

bool PLP_Player::PrivUpdateModeObjects(f32 aFrameTime)
{
	RefreshModeContext();
	return !myClientGameMode || myClientGameMode->Update(aFrameTime);
}

void PLP_Player::PrivRefreshPerimeterPoints()
{
	RefreshModeContext();
	if (myClientCommandPoints)
		myClientCommandPoints->UpdatePerimeterPoints();
}
