// PLP_CameraManager: the game cameras of the player view during a match.
// It owns the main strategy camera (PLP_TvnCamera) and the direct-control
// camera (PLP_DirectControlCamera), records the current (active) camera and
// the one before the last switch, keeps the ten stored camera positions of
// the map with their file, the glide time to the landing zone, the render
// camera the current camera drives, and the action-camera set-up
// (TVNP_ActionCam).
//
// The player view creates it while a match loads (Create), runs Update and
// then the current camera's Update every frame, hands the render camera to
// the 3D world, and deletes it with the match. Other cameras (scripted,
// cinematic) are PLP_TvnCamera objects too and are made current with
// SetActiveCamera. Main thread only.
//
// The stored positions file: "camera_positions-<mission name>.txt" in the
// user's game folder under the documents folder, one line per valid slot,
// "camera %d: %f %f %f %f %f %f" (slot; position x, y, z; pitch; heading;
// field of view in degrees), lines ended by CR LF. Reading refuses a line
// that does not give all seven values or whose slot (read as unsigned) is
// above 9, and keeps the others.
#pragma once

#include "PLP_TvnCamera.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QR_Camera.h"

#include <functional>

class Ice;
class PLCO_IGame;
class PLCO_IPlayer;
class PLP_DirectControlCamera;
class TVNP_ActionCam;

class PLP_CameraManager
{
public:
	enum : s32
	{
		NUM_STORED_POSITIONS = 10,
		// Slots with a store and a restore action (the last one has none).
		NUM_KEYED_POSITIONS = 9,
	};

	struct StoredPosition
	{
		f32 myPosition[3];
		f32 myPitch;   // radians
		f32 myHeading; // radians
		f32 myFov;     // degrees
		bool myValidFlag;
	};

	// What the manager and its cameras ask of the player view and the game;
	// empty hooks answer as a view with nothing to say.
	struct ViewLinks
	{
		PLCO_IGame* myGame = nullptr;
		PLCO_IPlayer* myLocalPlayer = nullptr;
		// A multiplayer match: the maximum height is the user's option.
		bool myMultiplayerFlag = false;
		// The pause picture is shown: the manager does nothing at all.
		std::function<bool()> myIsPausePictureOn;
		// The strategic map is open (as the map or for a drop zone).
		std::function<bool()> myIsStrategicMapOpen;
		// The camera-sweep flag and its notification (the view's
		// SetCameraSweep(false) while the flag is set).
		std::function<bool()> myIsCameraSweepOn;
		std::function<void()> myCameraSweep;
		// The point of the world under a screen position; false for none.
		std::function<bool(f32, f32, QC_Vector3f&)> myScreenToWorld;
		// A point chosen on the strategic map; false for none.
		std::function<bool(QC_Vector3f&)> myStrategicMapPoint;
		// The producer's canvas is cleared before a stored position returns.
		std::function<void()> myClearProducerCanvas;
		// The render target's width / height (the strategic-map bounds, the
		// crosshair's vertical lines).
		std::function<f32()> myRenderTargetAspect;
		// The world's projection of a point: its screen position (0 .. 1
		// over the render target, origin top left); false when it is not
		// on screen.
		std::function<bool(const QC_Vector3f&, f32 (&)[2])> myWorldToScreen;
		// The view's colour of a progress (0 .. 1): the direct-control
		// camera's aim marks.
		std::function<u32(f32)> myProgressColor;
		// The client buildings listed in the building grid's cells within
		// aRadius of (x, z), into the camera's list (emptied first); none:
		// the view has no buildings.
		std::function<void(f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<PLP_CameraObstacle*>& aListOut)> myCollectBuildings;
	};

	// Constructs the manager (the stored positions read from
	// aPositionsFile; empty: none) and runs Init with aSettings; null, with
	// the manager deleted, when Init fails.
	[[nodiscard]] static PLP_CameraManager* Create(const Ice* aSettings, const PLP_TvnCamera::Context& aContext,
		const ViewLinks& aLinks, const char* aPositionsFile);
	PLP_CameraManager(const PLP_TvnCamera::Context& aContext, const ViewLinks& aLinks, const char* aPositionsFile);
	~PLP_CameraManager();
	PLP_CameraManager(const PLP_CameraManager&) = delete;
	PLP_CameraManager& operator=(const PLP_CameraManager&) = delete;

	// Creates the two cameras ("myTvnCamera", and the direct-control
	// camera's three settings nodes), makes the main camera current, reads
	// "myLerpToLandigZoneTime" and loads "myActionCamSetup". False, logged,
	// when a camera cannot be made.
	[[nodiscard]] bool Init(const Ice* aSettings);
	// Per frame: the stored-position keys, then the current camera's input.
	void Update();
	// The current camera's Update, after the view set myCameraUpdatedFlag.
	void UpdateCurrentCamera();
	// The current camera's overlay through the GUI drawer, each frame of
	// the view's drawing (only the direct-control camera draws one).
	void DrawOverlay();
	void SetActiveCamera(PLP_TvnCamera* aCamera);
	void ReturnToPreviousCamera();
	// The in-game input's start of direct control of unit aUnit.
	void TakeDirectControl(s32 aUnit);
	bool IsDirectControlActive() const;

	// Stored positions.
	void RestorePosition(s32 aSlot);
	// The current camera's pose into slot aSlot (0 .. 9), made valid.
	void StorePosition(s32 aSlot);
	// False for a slot that is not valid (or out of range).
	bool GetStoredPosition(s32 aSlot, StoredPosition& aOut) const;
	const StoredPosition& GetStoredSlot(s32 aSlot) const { return myStoredPositions[aSlot]; }
	// The file: read (all slots cleared first; a missing file leaves them
	// clear), written (valid slots in slot order; false when it cannot be
	// written), cleared (all slots invalid, then written).
	void LoadCameraPositions();
	bool SaveCameraPositions() const;
	bool ClearCameraPositions();
	const char* GetPositionsFile() const { return myPositionsFile.GetText(); }
	// One line of the file: false when it does not give the slot and six
	// values, or the slot (as unsigned) is above 9.
	static bool ParsePositionLine(const char* aLine, u32& aSlotOut, f32 (&aValuesOut)[6]);
	// "camera_positions-<aMissionName>.txt" in the user's game folder.
	static void GetPositionsFilePath(const char* aMissionName, QC_Str<char>& aOut);

	PLP_TvnCamera* GetCurrentCamera() const { return myCurrentCamera; }
	PLP_TvnCamera* GetPreviousCamera() const { return myPreviousCamera; }
	PLP_TvnCamera* GetMainCamera() const { return myMainCamera; }
	PLP_DirectControlCamera* GetDirectControlCamera() const { return myDirectControlCamera; }
	f32 GetLerpToLandingZoneTime() const { return myLerpToLandigZoneTime; }
	const ViewLinks& GetLinks() const { return myLinks; }
	ViewLinks& GetLinks() { return myLinks; }
	const PLP_TvnCamera::Context& GetContext() const { return myContext; }
	// The render camera the current camera drives: the renderer set-up's
	// main camera (PL3D_Render) when there is one, else the manager's own
	// (headless runs and tests), which the view hands to the 3D world.
	QR_Camera& GetRenderCamera();
	const QR_Camera& GetRenderCamera() const;
	QC_Vector3f GetRenderCameraPosition() const;

	// Set by the player view before each camera update; the world draws
	// nothing before it is set.
	bool myCameraUpdatedFlag = false;

private:
	PLP_TvnCamera* myCurrentCamera = nullptr;
	PLP_TvnCamera* myPreviousCamera = nullptr;
	PLP_TvnCamera* myMainCamera = nullptr;
	PLP_DirectControlCamera* myDirectControlCamera = nullptr;
	PLP_TvnCamera::Context myContext;
	ViewLinks myLinks;
	StoredPosition myStoredPositions[NUM_STORED_POSITIONS] = {};
	f32 myLerpToLandigZoneTime = 0.0f;
	TVNP_ActionCam* myActionCam = nullptr;
	QC_Str<char> myPositionsFile;
	QR_Camera myRenderCamera;
};
