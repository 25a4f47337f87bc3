#include "TVNP_Root.h"

#include "AutoProp.h"
#include "PL3D_Render.h"
#include "TVNP_VisualConfig.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_DellLightFX.h"
#include "QP_Engine.h"
#include "QT_Thread.h"
#include "TVNO_FortificationTypes.h"

#include "PLP_GroundColor.h"
#include "PLP_Mover.h"
#include "PLP_DemoStream.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "TV3D_VideoRecorder.h"
#include "TV3D_WorldCameras.h"
#include "TVNP_GameMode.h"

#include "QC_StrConvert.h"

namespace
{
	PLCO_IPlayer* locRootLocalPlayer()
	{
		return PLP_Player::GetCurrent();
	}

	// The local view's client unit aUnitId, or null.
	const PLP_Unit* locRootClientUnit(s32 aUnitId)
	{
		const PLP_Player* player = PLP_Player::GetCurrent();
		if (!player || aUnitId < 0 || aUnitId >= s32(PLP_UnitContainer::NUM_SLOTS))
			return nullptr;
		return player->GetUnitTable().GetUnit(u16(aUnitId));
	}

	bool locRootUnitPosition(s32 aUnitId, f32 (&aPositionOut)[3])
	{
		const PLP_Unit* unit = locRootClientUnit(aUnitId);
		if (!unit)
			return false;
		const QC_Vector3f* position = unit->GetPosition();
		aPositionOut[0] = position->x;
		aPositionOut[1] = position->y;
		aPositionOut[2] = position->z;
		return true;
	}

	bool locRootScriptUnit(s32 aUnitId, QC_Vector3f& aPositionOut, QC_Vector3f& aVelocityOut)
	{
		const PLP_Unit* unit = locRootClientUnit(aUnitId);
		if (!unit)
			return false;
		aPositionOut = *unit->GetPosition();
		aVelocityOut = unit->GetMover() ? unit->GetMover()->GetVelocity() : QC_Vector3f();
		return true;
	}

	// The replay's match stream started playing at its start time: a camera
	// path over the replay starts its own clock from it.
	bool locRootReplayStartGameTime(f32& aTimeOut)
	{
		const PLP_DemoStream* stream = PLP_DemoStream::GetMatchStream();
		if (!stream)
			return false;
		aTimeOut = stream->GetStartTime();
		return true;
	}

	// The local player's game-mode value number 1 (its client game mode's
	// time value), where the editor starts a new path.
	f32 locRootGameModeStartTime()
	{
		const PLP_Player* player = PLP_Player::GetCurrent();
		const TVNP_GameMode* mode = player ? player->GetClientGameMode() : nullptr;
		return mode ? mode->myTimeValue : 0.0f;
	}

	// The cinematic camera's and the video recorder's messages: the local
	// player's game events for 10 seconds.
	void locRootCinematicMessage(const char* aText)
	{
		PLP_Player* player = PLP_Player::GetCurrent();
		if (!player)
			return;
		QC_Str<char16_t> line;
		QC_Utf8ToWide(line, aText ? aText : "");
		player->PostGameEvent(line.GetText() ? line.GetText() : u"", 10.0f);
	}
}

namespace
{
	// The scripted camera's letterbox bars on the renderer owner's main
	// camera (each bar aSize of the height).
	void locRootSetLetterbox(bool anOnFlag, f32 aSize)
	{
		PL3D_Render* render = PL3D_Render::GetInstance();
		if (!render)
			return;
		render->myLetterboxFlag = anOnFlag;
		if (anOnFlag)
			render->myLetterboxSize = aSize;
	}

	// The scripted camera hides its jumps behind the renderer owner's
	// near-black overlay (red 10, green 10, blue 16), drawn over everything.
	constexpr s32 locScriptCameraOverlay = 0x1007;
	void locRootOverlayFadeIn(f32 aSeconds)
	{
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->OverlayFadeIn(locScriptCameraOverlay, 0x000A0A10u, aSeconds, true);
	}
	void locRootOverlayFadeOut(f32 aSeconds)
	{
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->OverlayFadeOut(locScriptCameraOverlay, aSeconds);
	}
}

TVNP_Root* TVNP_Root::ourInstance = nullptr;
std::atomic<bool> TVNP_Root::ourPhysicsThreadingFlag{true};
std::unique_ptr<PLCO_TeamDefinitions> TVNP_Root::ourTeamDefinitions;
std::unique_ptr<TVNO_FortificationTypes> TVNP_Root::ourFortificationTypes;

TVNP_Root* TVNP_Root::Create()
{
	if (!ourInstance)
	{
		auto* root = new TVNP_Root();
		if (root->PrivInit())
		{
			ourInstance = root;
			// Every world from now on has its cinematic and scripted camera.
			TV3D_InstallWorldCameras();
			TV3D_CinematicCamera::ourLinks.myLocalPlayer = &locRootLocalPlayer;
			TV3D_CinematicCamera::ourLinks.myMessage = &locRootCinematicMessage;
			TV3D_VideoRecorder::ourMessageHandler = &locRootCinematicMessage;
			TV3D_CinematicCamera::ourLinks.myUnitPosition = &locRootUnitPosition;
			TV3D_CinematicCamera::ourLinks.myReplayStartGameTime = &locRootReplayStartGameTime;
			TV3D_CinematicCamera::ourLinks.myGameModeStartTime = &locRootGameModeStartTime;
			TVNP_ScriptCamera::ourLinks.myUnit = &locRootScriptUnit;
			TVNP_ScriptCamera::ourLinks.mySetLetterbox = &locRootSetLetterbox;
			TVNP_ScriptCamera::ourLinks.myOverlayFadeIn = &locRootOverlayFadeIn;
			TVNP_ScriptCamera::ourLinks.myOverlayFadeOut = &locRootOverlayFadeOut;
			AutoProp::ourGroundColour = &PLP_GetGroundColor;
		}
		else
			delete root;
		// The player side's colours and marker sizes, read as it starts.
		if (ourInstance)
			(void)TVNP_VisualConfig::GetInstance().Reload();
	}
	PrivReloadFortificationTypes();
	return ourInstance;
}

void TVNP_Root::Destroy()
{
	if (ourInstance)
	{
		QP_Engine::QuitMemory();
		TV3D_RemoveWorldCameras();
		TV3D_CinematicCamera::ourLinks = TV3D_CinematicLinks();
		TVNP_ScriptCamera::ourLinks = TVNP_ScriptCameraLinks();
		TV3D_VideoRecorder::ourMessageHandler = nullptr;
		AutoProp::ourGroundColour = nullptr;
	}
	delete ourInstance;
	ourInstance = nullptr;
	ourTeamDefinitions.reset();
	ourFortificationTypes.reset();
	ourPhysicsThreadingFlag = true;
}

bool TVNP_Root::PrivInit()
{
	// The physics kit's memory, the main thread entered with its stack area.
	QP_Engine::InitMemory();
	if (QC_CommandLine::IsPresent("nophysthreading") || QT_IsSingleCore())
		ourPhysicsThreadingFlag = false;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ourTeamDefinitions.reset(PLCO_TeamDefinitions::Create(directory ? directory->GetTeams() : nullptr));
	if (QC_CommandLine::IsPresent("nodelllightfx"))
		QC_LOG("LightFX not initialized.");
	else
		(void)QC_DellLightFX::Init();
	return true;
}

void TVNP_Root::PrivReloadFortificationTypes()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ourFortificationTypes = std::make_unique<TVNO_FortificationTypes>();
	if (directory)
		(void)ourFortificationTypes->Init(directory->GetDataRoot());
}
