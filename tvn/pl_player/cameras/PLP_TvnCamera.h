// PLP_TvnCamera: the free strategy camera of the player view. The user flies
// it over the map with keys, the mouse wheel, the screen edges and
// mouse-look (UpdateInput, PLP_TvnCameraInput.cpp); timed flights, unit
// following, spline tracks, orbit and the strategic-map view move it too
// (PLP_TvnCameraMotion.cpp); each frame Update turns its state into the
// render camera, the sound listener and the game's reports. By its
// collision mode it passes through the client buildings (0), rises over
// them (1) or fades those in front of it (2, the default); the view hands
// it the buildings near it (PLP_CameraObstacle).
//
// Conventions: positions in world units (x east, y up, z north); angles in
// radians; pitch positive looking down (0 horizontal); heading 0 looks along
// +z and grows towards +x. The forward vector is (cos p sin h, -sin p,
// cos p cos h). A vector in the heading frame (+z forward, +x right) turns
// into the world by x' = x cos h + z sin h, z' = z cos h - x sin h. The
// ground at a point is the map's GetCameraMinY there with the camera's
// maximum height and minimum clearance. dt is QI_Time::ourRealElapsedTime
// (motion, smoothing, rotation, ramps); game dt is QI_Time::ourElapsedTime
// (collision descent, unit following, statistics, the click timer).
//
// Owned by the camera manager (PLP_CameraManager), which hands every
// reference at construction; none is owned. Main thread only. The camera
// takes part in persistence (an instance id) but saves nothing.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLCO_SupportThing;
class PLP_CameraManager;
class PLP_CameraObstacle;
class PLP_CameraUnitTable;
class PLP_Cursor;
class TVNO_SplinePath;

class PLP_TvnCamera : public PLCO_Persistent<PLP_TvnCamera>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_TvnCamera";

	enum : s32
	{
		FLY_NONE = 0,
		FLY_TO_POSE = 4,
		FLY_TO_UNIT = 5,
		COLLISION_NONE = 0,
		COLLISION_BUILDINGS = 1,
		COLLISION_FADE = 2,
		// Spline track types of SplineFormFile.
		TRACK_FULL = 0,
		TRACK_POSITION = 1,
		TRACK_ORIENTATION = 2,
		TRACK_LOOK_AT = 3,
	};

	// The map's centre and side of the strategic-map view.
	static constexpr f32 ourMegamapCentre = 768.0f;
	static constexpr f32 ourMegamapSide = 1536.0f;

	// An orbit group: the swing around a point ahead of the camera while it
	// turns (edges) or mouse-looks.
	struct FocusOrbit
	{
		bool myEnableFlag;
		f32 myMinDist;
		f32 myMaxDist;
		f32 myDistScale;
	};

	// One camera-usage statistic.
	struct Statistic
	{
		f32 myTotal = 0.0f;
		f32 myMeanAmount = 0.0f;
		f32 myMeanDuration = 0.0f;
		s32 myRunCount = 0;
		f32 myRunAmount = 0.0f;
		f32 myRunDuration = 0.0f;
		bool myActiveLastFrameFlag = false;
		bool myActiveFlag = false;
	};
	// CameraStatistics: the record sent once per match.
	struct CameraStatistics
	{
		Statistic myMouseLook;
		Statistic myEdgeRotation;
		Statistic myKeyMove;
		f32 myMeanPitch = 0.0f;
		s32 myPitchSamples = 0;
		f32 myMeanHeight = 0.0f;
		s32 myHeightSamples = 0;
	};

	// What the camera reads of its surroundings each frame; the camera
	// manager fills it and the player view keeps it current.
	struct Context
	{
		PLCO_ControllerOptions* myControllerOptions = nullptr;
		const PLCO_GameOptions* myGameOptions = nullptr;
		PLP_CameraManager* myManager = nullptr;
		PLP_Cursor* myCursor = nullptr;
		const PLP_CameraUnitTable* myUnits = nullptr;
		// The map's corners (x, z), copied into the bounds.
		f32 myMapMin[2] = {0.0f, 0.0f};
		f32 myMapMax[2] = {0.0f, 0.0f};
	};

	// Constructs the camera, runs ReadSettings; null when that fails. With
	// an empty prefix the console variables and commands are registered
	// (removed again by the destructor).
	[[nodiscard]] static PLP_TvnCamera* Create(const Context& aContext, const Ice* aSettings, const char* aPrefix = "");
	~PLP_TvnCamera() override;
	PLP_TvnCamera(const PLP_TvnCamera&) = delete;
	PLP_TvnCamera& operator=(const PLP_TvnCamera&) = delete;

	// --- The virtual operations of the strategy camera.
	// Places the camera at aPoint (keep height: the height above ground
	// stays; target only: only the target moves; no clamp: no clearance
	// or height limits).
	virtual void SetPosition(const QC_Vector3f& aPoint, bool aKeepHeightFlag, bool aTargetOnlyFlag, bool aNoClampFlag);
	virtual void UpdateInput();
	virtual void FollowUnit(s32 aUnit);
	virtual void Activate() {}
	// The buildings the camera faded get their full opacity back: no other
	// camera would give it them.
	virtual void Deactivate();
	virtual void DrawOverlay() {}
	virtual void UpdateMotion();
	[[nodiscard]] virtual bool ReadSettings(const Ice* aSettings);
	virtual void MoveRelative(const QC_Vector3f& aDelta);

	// The per-frame update after input.
	void Update();
	void SetPitchAndHeading(f32 aPitch, f32 aHeading);
	void SetCollisionMode(s32 aMode);
	void KeepAboveGround(QC_Vector3f& aPoint) const;
	void ClampToBounds();
	void LerpOrientation(f32 aSpeed);
	// The buildings the fade made see-through this frame (given their full
	// opacity back at the start of the next one, and by SetCollisionMode).
	const QC_GrowingArray<PLP_CameraObstacle*>& GetFadedObjects() const { return myFadedObjects; }
	// The building leaves every camera's lists (it is going away).
	static void ForgetObstacle(const PLP_CameraObstacle& anObstacle);
	// The reach of the building queries: the collision mode's and the
	// fade's.
	static constexpr f32 ourCollisionReach = 100.0f;
	static constexpr f32 ourFadeReach = 80.0f;
	// The ground at (aX, aZ) (GetCameraMinY with this camera's limits); 0
	// without a map.
	f32 GetGround(f32 aX, f32 aZ) const;
	// The pitch limits the update gives at a chosen height above the ground
	// (up limit first).
	void GetPitchLimits(f32 aHeightAboveGround, f32& aMinOut, f32& aMaxOut) const;

	// --- Input (PLP_TvnCameraInput.cpp).
	void MoveForward(f32 aFactor);
	void MoveBack(f32 aFactor);
	void MoveLeft(f32 aFactor);
	void MoveRight(f32 aFactor);
	f32 GetMoveSpeed() const;
	void ZoomIn();
	void ZoomOut();
	void Zoom(f32 anAmount, f32 aDirection);
	void RotateLeft(f32 aFactor);
	void RotateRight(f32 aFactor);
	void RotateUp(f32 aFactor);
	void RotateDown(f32 aFactor);
	QC_Vector3f ComputeOrbitPosition(const FocusOrbit& aGroup, const QC_Vector3f& aTarget, f32 anOldPitch, f32 anOldHeading,
		f32 aNewPitch, f32 aNewHeading) const;
	void GoToPoint(const QC_Vector3f& aPoint);
	void UpdateStatistics(f32 aPitch, f32 aHeight);
	// Once per match; never for a camera made during a saved-game load.
	void SendCameraStatistics();
	// The speed table of the game options' modifiers (index 0 .. 9).
	static f32 GetSpeedFactor(u32 aModifier);
	// The process-wide half-speed toggle of GetMoveSpeed (on at start).
	static bool ourHalfSpeedToggleFlag;

	// --- Motions and the strategic-map view (PLP_TvnCameraMotion.cpp).
	void StartFlyTo(const QC_Vector3f& aPosition, const f32 (&anAngles)[2], f32 aDuration);
	[[nodiscard]] bool StartFlyToUnit(s32 aUnit, const QC_Vector3f& aPosition, const f32 (&anOffsets)[2], f32 aDuration);
	void UpdateFlyTo();
	bool IsFlyToDone() const;
	void SetMegamapView(bool anOnFlag, f32 aDuration);
	bool IsMegamapView() const { return myMegamapFlag; }
	[[nodiscard]] bool SplineFormFile(const char* aPath, s32 aType, f32 aDuration, f32 aFov, const QC_Vector3f& anOrigin,
		const QC_Vector3f& aDirection);
	// False when no spline track, path or orbit is active.
	bool UpdateScriptedMotion();
	// anActivation: 0 no orbit; else the orbit's owner (the producer's
	// camera widget id that started it).
	void StartOrbit(const QC_Vector3f& aCentre, const QC_Vector3f& aStartPoint, f32 anAngularSpeed, s32 anActivation);
	// Follows a tactical aid's delivery until anEndTime (frame-clock
	// seconds) from where PLP_GetSupportCameraPose puts a camera, looking at
	// the target; the moments without a pose keep the camera where it is.
	// Ended by StopScriptedMotion, like the orbit.
	void StartTracking(const PLCO_SupportThing& aSupport, f32 anEndTime, const QC_Vector3f& aTarget,
		const QC_Vector3f& aDirection);
	bool IsTracking() const { return myTrackedSupport != nullptr; }
	// The lowest height above the ground while the camera orbits or tracks
	// an aid (the producer's "Producer.AutoRotateMinHeight").
	static inline f32 ourOrbitMinHeight = 25.0f;
	bool IsOrbiting() const { return myOrbitFlag; }
	s32 GetOrbitOwner() const { return myOrbitOwner; }
	const QC_Vector3f& GetOrbitCentre() const { return myOrbitCentre; }
	void StopScriptedMotion(bool aKeepFlag);
	void StopFollowing();
	void LookAt(const QC_Vector3f& aPoint);
	void StepTowardsLookingAt(const QC_Vector3f& aPoint, const QC_Vector3f& aLookAt, bool aNoClampFlag);
	void FramePoint(const QC_Vector3f& aPoint);
	void SetPositionAndAngles(const QC_Vector3f& aPosition, const f32 (&anAngles)[2]);
	f32 GetFovForHeight(const QC_Vector3f& aPosition, bool aMegamapFlag) const;
	// Where the camera stands and how it looks.
	struct Pose
	{
		QC_Vector3f myPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
		f32 myPitch = 0.0f;
		f32 myHeading = 0.0f;
	};
	// The height above the ground a match opens with: half the maximum.
	f32 GetOpeningHeight() const { return myMaxHeight * 0.5f; }
	// The pose from which the camera looks at the ground point (aX, aZ)
	// keeping its heading: at its chosen height above the ground there (at
	// least aLeastHeight and its clearance) and its pitch (one near the
	// horizon takes the shallowest that still meets the ground, 0.2; at
	// most 1.5), standing back along the heading by the distance at which
	// that pitch meets the ground at the point.
	Pose GetPoseLookingAt(f32 aX, f32 aZ, f32 aLeastHeight) const;

	// --- Read access.
	const QC_Vector3f& GetPosition() const { return myPosition; }
	const QC_Vector3f& GetTargetPosition() const { return myTargetPosition; }
	f32 GetPitch() const { return myPitch; }
	f32 GetHeading() const { return myHeading; }
	f32 GetRoll() const { return myRoll; }
	f32 GetTargetPitch() const { return myTargetPitch; }
	f32 GetTargetHeading() const { return myTargetHeading; }
	f32 GetHeightAboveGround() const { return myHeightAboveGround; }
	f32 GetFov() const { return myFov; }
	f32 GetMaxHeight() const { return myMaxHeight; }
	f32 GetMinimumSurfaceClearance() const { return myMinimumSurfaceClearance; }
	f32 GetPitchMin() const { return myPitchMin; }
	f32 GetPitchMax() const { return myPitchMax; }
	f32 GetMoveSpeedNow() const { return myMoveSpeed; }
	f32 GetKeyMoveRamp() const { return myKeyMoveRamp; }
	f32 GetEdgeRotateRamp() const { return myEdgeRotateRamp; }
	s32 GetFollowedUnit() const { return myFollowedUnit; }
	s32 GetCollisionMode() const { return myCollisionMode; }
	s32 GetFlyMode() const { return myFlyMode; }
	bool IsMouseLooking() const { return myMouseLookFlag; }
	const CameraStatistics& GetStatistics() const { return myStatistics; }
	void GetBounds(f32 (&aMin)[2], f32 (&aMax)[2]) const;
	// The map-border warning's last start (game seconds), -1 before any.
	f32 GetBorderWarningStart() const { return myBorderWarningStart; }

protected:
	PLP_TvnCamera(const Context& aContext);

	f32 PrivGameDt() const;
	f32 PrivRealDt() const;
	// The camera-sweep notification that each move, turn and zoom runs first.
	void PrivCameraSweep();
	void PrivUpdateHeightFactor();
	void PrivUpdateCollision();
	// Collision mode 1: a raised camera sinks towards its chosen height
	// where the buildings leave room.
	void PrivSinkPastBuildings();
	// Collision mode 2: the buildings between the camera and their own
	// position fade.
	void PrivFadeBuildings();
	void PrivRestoreFaded();
	// The view's buildings near the camera's position into myNearbyObjects.
	void PrivCollectBuildings(f32 aRadius);
	void PrivApplyToRenderCamera();
	void PrivReportToGame();
	void PrivBorderWarning();
	void PrivFollowUnitMotion();
	void PrivEndPathAndOrbit();
	void PrivDeleteTracks();
	void PrivMouseLook(bool& aSkipRestFlag);
	void PrivKeyMoves();
	// A turn's step (the sweep notification and the statistic first), and
	// the heading turned by it with the nudge orbit.
	f32 PrivRotateStep(f32 aSpeed, f32 aFactor);
	void PrivTurnHeading(f32 aStep);
	void PrivScreenEdges();
	void PrivRegisterConsole();
	void PrivRemoveConsole();
	void PrivClampAxis(f32& aTarget, f32& aPosition, f32 aMin, f32 aMax);
	void PrivStatisticFrame(Statistic& aStatistic, f32 anAmount);
	static void PrivFoldRun(Statistic& aStatistic, bool aDurationOnlyFlag);
	void PrivReadFocusOrbit(const Ice* aSettings, const char* aName, FocusOrbit& aGroup, const FocusOrbit& aDefault);
	// The unit's pose, following its carrier; null when it is gone.
	const void* PrivFindUnit(s32 aUnit) const;

	Context myContext;
	QC_Str<char> myPrefix;
	bool myConsoleRegisteredFlag = false;

public:
	// --- Settings (ReadSettings).
	f32 myLowMoveSpeed = 0.0f, myHighMoveSpeed = 0.0f;
	f32 myLowRotateSpeedX = 0.0f, myHighRotateSpeedX = 0.0f;
	f32 myLowRotateSpeedY = 0.0f, myHighRotateSpeedY = 0.0f;
	f32 myLowFov = 0.0f, myHighFov = 0.0f;
	f32 myLowPitchDownLimit = 0.0f, myHighPitchDownLimit = 0.0f;
	f32 myLowPitchUpLimit = 0.0f, myHighPitchUpLimit = 0.0f;
	f32 myLowMoveAccelerationSpeed = 0.0f, myHighMoveAccelerationSpeed = 0.0f;
	f32 myLowMoveDecaySpeed = 0.0f, myHighMoveDecaySpeed = 0.0f;
	f32 myRotationAccelerationSpeed = 0.0f, myRotationDecaySpeed = 0.0f;
	f32 myHeightSpeed = 0.0f;
	f32 myPositionLerpSpeed = 0.0f, myOrientationLerpSpeed = 0.0f;
	f32 myMinimumSurfaceClearance = 0.0f;
	f32 myFollowCameraMinimumDistanceToUnit = 0.0f;
	f32 myFollowCameraAngleAboveUnit = 0.0f;
	f32 myFollowCameraCameraAngleModifier = 0.0f;
	f32 myFloatingLimit = 0.0f;
	f32 myFovLerpSpeed = 0.0f;
	f32 myHeightInterpolationMiddleModifier = 0.5f;
	FocusOrbit myFocusOrbitNudgeConfig = {true, 2.0f, 60.0f, 0.6f};
	FocusOrbit myFocusOrbitMLookConfig = {true, 2.0f, 50.0f, 0.5f};
	f32 myMegaMapMinimumSurfaceClearance = 0.0f;
	f32 myMegaMapMaximumHeight = 0.0f;
	f32 myMegaMapFov = 0.0f;
	f32 myMegaMapLowMoveSpeed = 0.0f, myMegaMapHighMoveSpeed = 0.0f;

protected:
	// --- State.
	QC_Vector3f myPosition = QC_Vector3f(200.0f, 400.0f, 200.0f);
	QC_Vector3f myTargetPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myPitch = 0.0f, myHeading = 0.0f;
	f32 myTargetPitch = 0.0f, myTargetHeading = 0.0f;
	f32 myRoll = 0.0f;
	f32 myHeightAboveGround = 0.0f;
	f32 myReferenceHeight = 0.0f;
	bool myHeightChangedFlag = false;
	f32 myMaxHeight = 60.0f;
	f32 myMinX = 0.0f, myMinZ = 0.0f, myMaxX = 0.0f, myMaxZ = 0.0f;
	f32 myMoveSpeed = 0.0f, myRotateSpeedX = 0.0f, myRotateSpeedY = 0.0f;
	f32 myPitchMin = 0.0f, myPitchMax = 1.5f;
	f32 myMoveAcceleration = 1.0f, myMoveDecay = 1.0f;
	f32 myKeyMoveRamp = 0.1f, myEdgeRotateRamp = 0.1f;
	f32 myFov = 90.0f, myTargetFov = 90.0f;
	s32 myFollowedUnit = -1;
	bool myNoHeightLimitFlag = false;
	s32 myCollisionMode = COLLISION_FADE;
	f32 myCollisionBlobRadius = 8.0f;
	f32 myCollisionFallSpeed = 0.0f;
	f32 myCollisionFadeStartDistance = 4.0f;
	f32 myCollisionFadeMaxDistance = 3.0f;
	f32 myCollisionFadeMaxLevel = 0.0f;
	// The buildings near the camera (refilled by each query) and those the
	// fade made see-through; both keep their room from frame to frame.
	QC_GrowingArray<PLP_CameraObstacle*> myNearbyObjects;
	QC_GrowingArray<PLP_CameraObstacle*> myFadedObjects;
	// Every live camera, for ForgetObstacle.
	PLP_TvnCamera* myNextCamera = nullptr;
	static inline PLP_TvnCamera* ourCameras = nullptr;
	bool myMouseLookFlag = false;
	f32 mySavedCursor[2] = {-1.0f, -1.0f};
	f32 myMouseLookGroundHeight = 0.0f;
	f32 myRightButtonTimer = 0.0f;
	bool myKeysMovedFlag = false;
	bool myEdgesMovedFlag = false;
	CameraStatistics myStatistics;
	bool myStatisticsSentFlag = false;
	bool myLoadedFromSaveFlag = false;
	f32 myBorderWarningStart = -1.0f;

	// --- Motions (PLP_TvnCameraMotion.cpp).
	s32 myFlyMode = FLY_NONE;
	QC_Vector3f myFlyFrom = QC_Vector3f(0.0f, 0.0f, 0.0f);
	QC_Vector3f myFlyTo = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myFlyFromAngles[2] = {0.0f, 0.0f};
	f32 myFlyToAngles[2] = {0.0f, 0.0f};
	f32 myFlyStartTime = -1.0f, myFlyEndTime = -1.0f;
	u16 myFlyUnit = 0;
	QC_Vector3f myFollowPoint = QC_Vector3f(0.0f, 0.0f, 0.0f);
	struct Track
	{
		TVNO_SplinePath* myPath = nullptr;
		f32 myStartTime = 0.0f;
		QC_Vector3f myOrigin = QC_Vector3f(0.0f, 0.0f, 0.0f);
		QC_Vector3f myDirection = QC_Vector3f(0.0f, 0.0f, 0.0f);
	};
	Track myFullSpline, myPositionSpline, myOrientationSpline, myLookAtSpline;
	f32 mySavedFov = 0.0f;
	bool myOrbitFlag = false;
	QC_Vector3f myOrbitCentre = QC_Vector3f(0.0f, 0.0f, 0.0f);
	QC_Vector3f myOrbitStart = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myOrbitSpeed = 0.0f, myOrbitStartTime = 0.0f;
	s32 myOrbitOwner = 0;
	const PLCO_SupportThing* myTrackedSupport = nullptr;
	f32 myTrackEndTime = 0.0f;
	QC_Vector3f myTrackTarget = QC_Vector3f(0.0f, 0.0f, 0.0f);
	QC_Vector3f myTrackDirection = QC_Vector3f(0.0f, 0.0f, 0.0f);
	bool myMegamapFlag = false;
	QC_Vector3f myMegamapSavedPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
	QC_Vector3f myMegamapReturnPoint = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myMegamapSavedAngles[2] = {0.0f, 0.0f};
	f32 myMegamapSavedHeight = 0.0f;
	// The normal-view values the strategic-map view replaces.
	struct ViewBackup
	{
		f32 myPitchLimits[4];
		f32 myRotateSpeeds[4];
		f32 myMoveSpeeds[2];
		f32 myClearance;
		f32 myMaxHeight;
		f32 myFovs[2];
	};
	ViewBackup myNormalView = {};
	void PrivSaveNormalView(ViewBackup& aBackup) const;
	void PrivApplyView(const ViewBackup& aView);
	ViewBackup PrivMegamapView() const;

	friend class PLP_CameraManager;
};
