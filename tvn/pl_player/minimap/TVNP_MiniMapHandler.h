// TVNP_MiniMapHandler: the screen of the GUI "MiniMap", the small map in the
// corner of the combat screen with its row of buttons. Every frame it fills
// the minimap widget ("myMiniMap") with a dot for every unit the local team
// sees (a hidden unit gets none) and every flying projectile, and with the
// map markers of the view's one marker list (PLP_MapMarkerList), which it
// updates: they blink and expire only while it runs. The markers keep their
// own persistent records (saved with the game, taken over after a load).
//
// A left press on the map turns the camera to look at that point from
// "myCameraMiniMapOffsetDistance" behind it; a right press moves the
// selected squads there. In the landing-zone modes (13, 14) a left press
// places the spawner there, and only when the payload could be configured;
// a right press leaves the mode. The buttons open the objective browser,
// turn the camera to the own drop zone (before the player is in the match),
// toggle the selection's formation (its plate shows the formation's
// picture), disband the selection and let a spectator ask to join (layout
// request 7).
//
// Support items spawned with a delay blink on the map for their type's
// time (AddSupportPing); before the players are in the match their drop
// zones show the map's landing-zone picture ("myMinimapLandingZoneTexture",
// the team-mates' blue, the own green).
//
// Activate binds the seven buttons, five plates and the map once; a missing
// one is logged "Failed to find widget '%s'" and the GUI does not open.
// Made by the view's screen set-up; main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QG_Handler.h"

#include <functional>
#include <string>
#include <vector>

class PL3D_Minimap;
class PLCO_PlayerInfo;
class PLP_MapMarkerList;
class PLP_MiniMap;
class PLP_UnitContainer;
class PLP_Player;
class QG_Button;
class QG_Widget;

class TVNP_MiniMapHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MiniMap";
	static constexpr f32 ourBlinkPeriod = 0.5f;
	static constexpr f32 ourProjectileDotSize = 0.25f;
	// The minimap size of a unit type without one of its own.
	static constexpr f32 ourDefaultDotSize = 6.0f;

	// aView: the view the screen shows (its units, camera, selection,
	// markers, UI handler and game).
	TVNP_MiniMapHandler(QG_Manager* aManager, PLP_Player& aView);
	~TVNP_MiniMapHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The screen may show: no strategic map, no team or role choice.
	bool CanShow() const;

	// The landing-zone modes' payload: hands the reinforcement list to the
	// spawner for a drop at (x, z); false when it cannot be configured (no
	// spawn is sent then). None: nothing can be configured.
	std::function<bool(f32 anX, f32 aZ)> myConfigureSpawner;

	// A blinking marker of a support item spawned with a delay (its type's
	// minimap icon, for the type's blink time, blinking at its blinks per
	// second; the first toggle after half a period); nothing for a type
	// without a minimap icon.
	void AddSupportPing(u32 aSupportId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	// The drop-zone button and its plate blink red for 3 s (the player's
	// spawner started spawning).
	void BlinkGoToDropZone();

	// What the last Update asked the map to draw besides dots and markers
	// (the support pings and landing zones), drawn or not by the widget.
	struct MapIcon
	{
		std::string myTexture;
		f32 myX, myZ, myWidth, myHeight, myAngle;
		u32 myColor;
	};
	const std::vector<MapIcon>& GetMapIcons() const { return myMapIcons; }
	u32 GetSupportPingCount() const { return u32(mySupportPings.size()); }

	// A press on the map at the screen point (aScreenX, aScreenY) with the
	// buttons that went down (the event's work, for the tests too).
	void OnMapPress(f32 aScreenX, f32 aScreenY, bool aLeftFlag, bool aRightFlag);
	// The world point (x, z) under a screen point; false off the map or for
	// a map widget of no size.
	bool ScreenToWorld(f32 aScreenX, f32 aScreenY, f32& aWorldX, f32& aWorldZ) const;

	// What the unit dots read besides the units.
	struct DotContext
	{
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		s32 myLocalTeam = 0;
		// The blink phase in which the selected squads' dots are shown.
		bool myBlinkFlag = true;
		std::function<bool(s32 aSquadId)> myIsSquadSelected;
		// The own unit drawn highlighted (-1 none).
		s32 myHoveredUnit = -1;
	};
	// One dot for each unit of aUnits the local team sees and that stands
	// on the map's playable rectangle, in its owner's highlight colour (the
	// attacked colour at three times the size while it is hit, the
	// highlight colour and a larger size for the hovered own unit); the
	// number of dots.
	static u32 AddUnitDots(PL3D_Minimap& aMinimap, const PLP_UnitContainer& aUnits, const DotContext& aContext);

	// Read access for the tests.
	PLP_MiniMap* GetMiniMap() const { return myMiniMap; }
	PLP_MapMarkerList& GetMapMarkers() const { return myMapMarkers; }
	bool IsBlinkOn() const { return myBlinkFlag; }
	u32 GetUnitDotCount() const { return myUnitDotCount; }

private:
	bool PrivBind();
	bool PrivSetUpMap();
	void PrivUnitDots();
	void PrivProjectileDots();
	void PrivMarkers();
	void PrivFormationPlate();
	void PrivLandingZones();
	void PrivSupportPings();
	void PrivAddMapIcon(const char* aTexture, f32 anX, f32 aZ, f32 aWidth, f32 aHeight, u32 aColor, f32 anAngle);
	void PrivButtons(const QG_Event& anEvent);
	void PrivGoToDropZone();
	void PrivMoveCamera(f32 anX, f32 aZ);
	void PrivMoveSelection(f32 anX, f32 aZ);

	PLP_Player& myView;
	PLP_MapMarkerList& myMapMarkers;
	QG_Button* myBlueButton = nullptr;
	QG_Button* mySwapGroupButton = nullptr;
	QG_Button* myGoToDropZoneButton = nullptr;
	QG_Button* myToggleFormationButton = nullptr;
	QG_Button* myDisbandButton = nullptr;
	QG_Button* myMegaMapButton = nullptr;
	QG_Button* myPlayButton = nullptr;
	QG_Widget* myBlueButtonBG = nullptr;
	QG_Widget* myBlueButtonPlate = nullptr;
	QG_Widget* mySwapGroupPlate = nullptr;
	QG_Widget* myGoToDropZonePlate = nullptr;
	QG_Widget* myToggleFormationPlate = nullptr;
	PLP_MiniMap* myMiniMap = nullptr;
	bool myInitialisedFlag = false;
	bool myPressHandledFlag = true;
	f32 myCameraOffset = 0.0f;
	f32 myBlinkClock = 0.0f;
	bool myBlinkFlag = false;
	u32 myUnitDotCount = 0;
	// Marker icons the minimap had no picture for.
	std::vector<std::string> myRefusedIcons;
	std::string myLandingZoneTexture;
	std::string myFormationPrefabs[2]; // box, line
	struct SupportPing
	{
		u32 mySupportId;
		f32 myEndTime;
		f32 myPeriod;
		f32 myNextToggleTime;
		bool myVisibleFlag;
		QC_Vector3f myPosition;
		QC_Vector3f myDirection;
	};
	std::vector<SupportPing> mySupportPings;
	std::vector<MapIcon> myMapIcons;
};
