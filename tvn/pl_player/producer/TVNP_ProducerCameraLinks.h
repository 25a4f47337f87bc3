// TVNP_ProducerCameraLinks: what the producer's camera widgets and camera
// array ask of the player view, the producer screen and the button bar (the
// device work is TVNP_ProducerViewRenderer's). Every hook may be empty; an empty hook answers as a view with
// nothing to say (no camera, no points, no aids, nothing shown, no button
// bar), so the array works in a unit test without a match.
//
// MakeFromPlayer fills the hooks from the running view (PLP_Player::GetCurrent,
// its camera manager, strategic map and command points), the producer screen
// (TVNP_ProducerGuiHandler: recording, canvas, blue team slot, the teams
// heading line's names) and the button bar's icons; each hook looks its
// object up when called, so the links stay valid while those objects come
// and go. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <string>
#include <vector>

class PLCO_SupportThing;
class PLP_CameraManager;
class PLP_TvnCamera;
class TVNP_CommandPoint;
struct TVNP_ProducerCameraState;
struct TVNP_ProducerSupportEvent;

struct TVNP_ProducerCameraLinks
{
	// The player's camera manager (stored positions, the main and the
	// current camera); null: none.
	std::function<PLP_CameraManager*()> myCameraManager;
	// The camera floor of the map at (x, z) (PLCO_Map::GetCameraMinY); 0
	// without a map.
	std::function<f32(f32, f32)> myCameraFloor;
	// The strategic map is shown (its forced state when one is set).
	std::function<bool()> myIsMegamapShown;
	// Opens or closes the strategic map with the transition (PLP_ToggleMegaMap).
	std::function<void(bool, f32)> myToggleMegamap;
	// Switches the world's strategic-map 3D state and forces the strategic
	// map's state to match for one render, and gives both back after it.
	std::function<void(bool)> myBeginMegamapRender;
	std::function<void()> myEndMegamapRender;
	// The producer screen records a video.
	std::function<bool()> myIsRecording;
	// Clears the producer's canvas and its drawing flags.
	std::function<void()> myClearCanvas;
	// The team id in slot 0 or 1 of the match, and the blue team slot of the
	// producer screen (0 or 1).
	std::function<s32(s32)> myTeamIdInSlot;
	std::function<s32()> myBlueTeamSlot;
	// The red, blue and neutral team colours (ARGB).
	std::function<u32(s32)> myTeamColourOf; // 0 red, 1 blue, 2 neutral
	// The two team names of the teams heading line (slot 0 or 1).
	std::function<std::u16string(s32)> myTeamName;
	// The command points the player knows, in its order.
	std::function<void(std::vector<TVNP_CommandPoint*>&)> myCommandPoints;
	// The active tactical aids the in-game UI keeps, as events.
	std::function<void(std::vector<TVNP_ProducerSupportEvent>&)> myActiveSupportEvents;
	// The player's voice feedback announces an aid.
	std::function<void(const PLCO_SupportThing&)> myAnnounceSupport;
	// The tracking camera of an aid's delivery (false while none applies).
	std::function<bool(const TVNP_ProducerSupportEvent&, TVNP_ProducerCameraState&)> mySupportTrackingCamera;
	// Makes the main camera track an aid until its end time, looking at the
	// target.
	std::function<void(const TVNP_ProducerSupportEvent&)> myTrackSupport;
	// The settings of the producer screen: "Producer.PlayDeploySounds" and
	// "Producer.AutoRotateFrequency".
	std::function<bool()> myPlayDeploySounds;
	std::function<f32()> myAutoRotateFrequency;
	// "Producer.AutoRotateMinHeight", the main camera's lowest height while
	// it orbits or tracks.
	std::function<f32()> myAutoRotateMinHeight;
	// The pointer's position (screen fractions); false without a pointer.
	std::function<bool(f32&, f32&)> myCursor;
	// The size of one button of the button bar (screen fractions); false
	// without a button bar.
	std::function<bool(f32&, f32&)> myFocusButtonSize;
	// Draws the button bar's icon of button 5 over the rectangle (screen
	// fractions x0, y0, x1, y1), in the active row or the normal one.
	std::function<void(const f32 (&)[4], bool)> myDrawFocusButton;

	// The links of the running view and producer screen.
	static TVNP_ProducerCameraLinks MakeFromPlayer();
};
