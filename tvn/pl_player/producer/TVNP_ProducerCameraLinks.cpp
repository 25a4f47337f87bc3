/*
 * Fills a table of callbacks through which the producer's cameras reach the player, the strategic
 * map, the producer screen and the button bar. The callbacks capture nothing and look their
 * objects up on each call, so the table holds no pointer that could go stale. Where an object is
 * absent they give a plain fallback or do nothing. The one state they share is the strategic-map
 * backup, which ties the begin and end of a map render together.
 */
#include "TVNP_ProducerCameraLinks.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamPair.h"
#include "PLP_CameraManager.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_SupportCameraPose.h"
#include "PLP_TvnCamera.h"
#include "PLP_UnitFeedback.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_PSL_Teams.h"
#include "TVNP_ProducerButtonBar.h"
#include "TVNP_ProducerButtonBarHandler.h"
#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerSupportEvent.h"

#include <algorithm>
#include "QG_GuiDrawer.h"

namespace
{
	// Null without a current player; the helpers below pass a missing link on in the same way, so
	// callers test only the final pointer.
	PLP_CameraManager* locCameraManager()
	{
		PLP_Player* player = PLP_Player::GetCurrent();
		return player ? player->GetCameraManager() : nullptr;
	}

	PLP_TvnCamera* locPlayerMainCamera()
	{
		PLP_CameraManager* manager = locCameraManager();
		return manager ? manager->GetMainCamera() : nullptr;
	}

	PLP_MegaMapState* locMegaMap()
	{
		PLP_Player* player = PLP_Player::GetCurrent();
		return player ? player->GetMegaMap() : nullptr;
	}

	PL3D_World* locWorld()
	{
		PL3D_Render* render = PL3D_Render::GetInstance();
		return render ? render->GetWorld() : nullptr;
	}

	// What a render of the other strategic-map state changed, to give back.
	struct MegamapRenderBackup
	{
		bool myActiveFlag = false;
		bool myWorldFlag = false;
		bool myMiniFlag = false;
		bool myMiniVisibleFlag = false;
	};
	// There is a single backup, so begin and end must come in pairs and not nest: a second begin
	// would save the state forced by the first.
	MegamapRenderBackup ourMegamapBackup;
}

TVNP_ProducerCameraLinks TVNP_ProducerCameraLinks::MakeFromPlayer()
{
	TVNP_ProducerCameraLinks links;
	links.myCameraManager = [] { return locCameraManager(); };
	links.myCameraFloor = [](f32 anX, f32 aZ) {
		const PLP_TvnCamera* camera = locPlayerMainCamera();
		// Without a main camera the floor is at height 0.
		return camera ? camera->GetGround(anX, aZ) : 0.0f;
	};
	links.myIsMegamapShown = [] {
		const PLP_MegaMapState* state = locMegaMap();
		return state && state->IsShown();
	};
	links.myToggleMegamap = [](bool anOpenFlag, f32 aBlendTime) {
		// The call is a toggle, so it is made only when the open state differs from the wanted
		// one. Asking twice for the same state does nothing the second time.
		if (PLP_MegaMapState* state = locMegaMap(); state && state->IsOpen() != anOpenFlag)
			PLP_ToggleMegaMap(state, anOpenFlag, aBlendTime, false);
	};
	links.myBeginMegamapRender = [](bool anOnFlag) {
		MegamapRenderBackup& backup = ourMegamapBackup;
		backup.myActiveFlag = true;
		if (PL3D_World* world = locWorld())
		{
			// Read before the setter below overwrites it.
			backup.myWorldFlag = world->myMegamap3DFlag;
			world->SetMegamap3DState(anOnFlag);
		}
		if (PLP_MegaMapState* state = locMegaMap())
		{
			// Both values must be saved before SetMini replaces them; the end callback hands them
			// back in this order.
			backup.myMiniFlag = state->IsMini();
			backup.myMiniVisibleFlag = state->IsShown();
			state->SetMini(true, anOnFlag);
		}
	};
	links.myEndMegamapRender = [] {
		MegamapRenderBackup& backup = ourMegamapBackup;
		// An end without a begin, or a second end, must not put old values back over the current
		// state.
		if (!backup.myActiveFlag)
			return;
		backup.myActiveFlag = false;
		if (PL3D_World* world = locWorld())
			world->SetMegamap3DState(backup.myWorldFlag);
		if (PLP_MegaMapState* state = locMegaMap())
			state->SetMini(backup.myMiniFlag, backup.myMiniVisibleFlag);
	};
	links.myTeamIdInSlot = [](s32 aSlot) {
		const PLP_Player* player = PLP_Player::GetCurrent();
		// With no player, slots 0 and 1 stand for teams 1 and 2.
		if (!player)
			return aSlot + 1;
		const PLCO_TeamPair& teams = player->GetPlayingTeams();
		return aSlot == 0 ? teams.myFirstTeam : teams.mySecondTeam;
	};
	links.myBlueTeamSlot = [] { return TVNP_ProducerGuiHandler::GetBlueTeamSlot(); };
	// Kind 0 is red and kind 1 blue; any other kind gets white.
	links.myTeamColourOf = [](s32 aKind) {
		return aKind == 0 ? TVNP_ProducerGuiHandler::RED_TEAM_COLOUR
			: aKind == 1 ? TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR
						 : 0xFFFFFFFFu;
	};
	links.myTeamName = [](s32 aSlot) {
		// The names as the producer screen last updated the line.
		const TVNP_PSL_Teams* teams = TVNP_PSL_Teams::Peek();
		if (!teams)
			return std::u16string();
		// Slot 0 is the left name, any other slot the right one. The text is returned as a copy,
		// so the caller does not depend on the line's lifetime.
		return aSlot == 0 ? teams->myLeftValue : teams->myRightValue;
	};
	links.myIsRecording = [] {
		const TVNP_ProducerGuiHandler* screen = TVNP_ProducerGuiHandler::GetInstance();
		return screen && screen->IsRecording();
	};
	links.myClearCanvas = [] {
		if (TVNP_ProducerGuiHandler* screen = TVNP_ProducerGuiHandler::GetInstance())
			screen->ClearCanvas();
	};
	// The settings are read on each call, here and in the two callbacks below, so a change takes
	// effect without rebuilding the links.
	links.myPlayDeploySounds = [] { return TVNP_ProducerGuiHandler::GetSettings().myPlayDeploySoundsFlag; };
	links.myAutoRotateFrequency = [] { return TVNP_ProducerGuiHandler::GetSettings().myAutoRotateFrequency; };
	links.myAutoRotateMinHeight = [] { return TVNP_ProducerGuiHandler::GetSettings().myAutoRotateMinHeight; };
	links.myFocusButtonSize = [](f32& aWidthOut, f32& aHeightOut) {
		const TVNP_ProducerButtonBarHandler* screen = TVNP_ProducerButtonBarHandler::GetInstance();
		const TVNP_ProducerButtonBar* bar = screen ? screen->GetBar() : nullptr;
		const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		// On false both outputs are left untouched. A bar whose image gave no button size counts
		// as no bar.
		if (!bar || !drawer || bar->GetButtonWidth() <= 0 || bar->GetButtonHeight() <= 0)
			return false;
		// Pixels to screen fractions: a 32 pixel button on a 1280 pixel screen gives 0.025. The
		// lower limit of 1 prevents a division by zero.
		aWidthOut = f32(bar->GetButtonWidth()) / f32(std::max(drawer->GetScreenWidth(), 1));
		aHeightOut = f32(bar->GetButtonHeight()) / f32(std::max(drawer->GetScreenHeight(), 1));
		return true;
	};
	links.myDrawFocusButton = [](const f32 (&aRect)[4], bool anActiveFlag) {
		const TVNP_ProducerButtonBarHandler* screen = TVNP_ProducerButtonBarHandler::GetInstance();
		if (TVNP_ProducerButtonBar* bar = screen ? screen->GetBar() : nullptr)
			bar->DrawIcon(aRect, anActiveFlag);
	};
	// Appends to the caller's list without emptying it, and adds nothing when there is no player
	// or container.
	links.myCommandPoints = [](std::vector<TVNP_CommandPoint*>& aPoints) {
		PLP_Player* player = PLP_Player::GetCurrent();
		const TVNP_CommandPointContainer* container = player ? player->GetClientCommandPoints() : nullptr;
		if (!container)
			return;
		for (s32 i = 0; i < container->Count(); ++i)
			aPoints.push_back(container->Get(i));
	};
	links.myAnnounceSupport = [](const PLCO_SupportThing& aType) {
		if (PLP_Player* player = PLP_Player::GetCurrent())
			(void)player->GetUnitFeedback().PlayDeployedFeedback(aType);
	};
	// Works out a camera state for a support event without moving the main camera. When it returns
	// false, aStateOut has not been changed.
	links.mySupportTrackingCamera = [](const TVNP_ProducerSupportEvent& anEvent, TVNP_ProducerCameraState& aStateOut) {
		if (!anEvent.mySupportType)
			return false;
		QC_Vector3f position;
		f32 angles[2];
		if (!PLP_GetSupportCameraPose(*anEvent.mySupportType, anEvent.myEndTime, anEvent.myTarget, anEvent.myStrikeDirection,
				position, angles))
			return false;
		aStateOut.myPosition = position;
		aStateOut.myPitch = angles[0];
		aStateOut.myHeading = angles[1];
		// The field of view depends on the main camera; without one the caller's value stays and
		// the result is still true.
		if (const PLP_TvnCamera* camera = locPlayerMainCamera())
			aStateOut.myFov = camera->GetFovForHeight(position, false);
		return true;
	};
	// Uses the same four event values as the callback above, but here the main camera itself
	// starts to track. An event without a support type is ignored.
	links.myTrackSupport = [](const TVNP_ProducerSupportEvent& anEvent) {
		if (PLP_TvnCamera* camera = locPlayerMainCamera(); camera && anEvent.mySupportType)
			camera->StartTracking(*anEvent.mySupportType, anEvent.myEndTime, anEvent.myTarget, anEvent.myStrikeDirection);
	};
	return links;
}
