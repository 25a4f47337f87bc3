/*
 * Finds the minimap widget among the manager's GUIs, loads it if it is not yet initialised, then
 * refreshes its unit dots and turns a click on it into a camera move. The widget is searched for
 * again on each call, so nothing but the last failure is remembered between frames.
 */
#include "PL_MiniMapFeed.h"

#include "PLP_CameraManager.h"
#include "PLP_Cursor.h"
#include "PLP_MiniMap.h"
#include "PLP_Player.h"
#include "PLP_TvnCamera.h"
#include "TVNP_MiniMapHandler_StandIn.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

#include <cmath>
#include <cstring>

bool PL_FeedMiniMap(QG_Manager* aManager, PLP_Player& aView)
{
	// The last widget whose load failed; it is skipped from then on, so the load and its error do
	// not repeat every frame.
	static PLP_MiniMap* ourFailed = nullptr;
	PLP_MiniMap* widget = nullptr;
	// A GUI of the right name without the widget does not end the search; a null manager skips it.
	for (s32 i = 0; aManager && !widget && i < aManager->GetGuiCount(); ++i)
		if (QG_Gui* gui = aManager->GetGuiAt(i); gui && std::strcmp(gui->myName.GetText(), "MiniMap") == 0)
			widget = gui->GetWidget<PLP_MiniMap>("myMiniMap", true);
	if (!widget || widget == ourFailed)
		return false;
	PL3D_Minimap& minimap = widget->GetMinimap();
	if (!minimap.IsInitialised())
	{
		const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
		const Ice* data = mission ? mission->GetMinimapData() : nullptr;
		const char* picture = data ? Ice::GetMemberValue(data, "myMinimapTexture", Ice::FAIL_SILENT) : nullptr;
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* renderFiles =
			directory ? Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT) : nullptr;
		// Missing mission or directory data arrives here as null, and the result of Load alone
		// decides.
		if (!widget->Load(renderFiles, picture, data))
		{
			QC_ERROR("The minimap could not be loaded (picture '%s')", picture ? picture : "");
			ourFailed = widget;
			return false;
		}
		QC_LOG("The minimap shows '%s'", picture);
	}
	const PLCO_PlayerInfo* own = aView.GetPlayerInfo();
	// Without player info the team passed is 0.
	TVNP_MiniMapHandler_StandIn::FillUnitDots(minimap, aView.GetUnitTable(), own ? own->myTeam : 0);
	// The minimap screen's camera jump: the camera looks at the point from
	// the offset distance behind it along its heading, at its height above
	// the ground, and glides there.
	PLP_CameraManager* cameras = aView.GetCameraManager();
	PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
	f32 point[2] = {0.0f, 0.0f};
	PLP_Cursor* cursor = aView.GetCursor();
	if (camera && cursor
		&& TVNP_MiniMapHandler_StandIn::GetClickedPoint(
			minimap, cursor->WasLeftPressed(), cursor->GetX(), cursor->GetY(), point[0], point[1]))
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		// Without a data directory the offset is 0 and the camera goes right above the point.
		const f32 offset = directory ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT,
										   "myPlayState.myPlayer.myCameraManager.myCameraMiniMapOffsetDistance",
										   directory->GetDataRoot())
									 : 0.0f;
		const f32 heading = camera->GetTargetHeading();
		// With heading 0 (sine 0, cosine 1), offset 30 and a click at (100, 200), the camera is
		// sent to (100, 170) and keeps its y.
		camera->SetPosition(QC_Vector3f(point[0] - std::sin(heading) * offset, camera->GetPosition().y,
								point[1] - std::cos(heading) * offset),
			true, true, false);
		QC_LOG("The minimap moved the camera to (%.1f, %.1f)", double(camera->GetTargetPosition().x),
			double(camera->GetTargetPosition().z));
	}
	// True also when there is no camera or cursor: the dots were still updated.
	return true;
}
