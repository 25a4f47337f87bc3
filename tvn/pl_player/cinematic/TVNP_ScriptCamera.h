// TVNP_ScriptCamera: the camera that client scripts take over for cut-scenes.
// The motion is the base's (QR_ScriptCamera); this adds the game's targets
// (units, projectiles, script effects, each with an offset), commands
// delayed by game or real time, the hand-over of the player's view with the
// saved view restored on release, the letterbox bars of cinematic mode and
// the short fades to black that hide camera jumps, and the script callbacks.
//
// One exists per 3D world; the first one made while none is published is
// ourInstance, which the script module's camera functions use; its
// destructor withdraws it.
//
// What it needs of the rest of the program (the client unit table, the
// effect container, the client objects' segment test, the active game
// camera, the renderer's overlay and letterbox, the in-game interface, the
// unit voices, the strategic map, the script callbacks) goes through the
// function pointers of ourLinks; a null link does nothing (no target found,
// no fade drawn, no callback).
//
// Main thread only.
#pragma once

#include "QR_ScriptCamera.h"

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class QR_Camera;

struct TVNP_ScriptCameraLinks
{
	// Position (and velocity, may be left 0) of a client unit, projectile or
	// script effect; false when it does not exist.
	bool (*myUnit)(s32 anId, QC_Vector3f& aPositionOut, QC_Vector3f& aVelocityOut) = nullptr;
	bool (*myProjectile)(s32 anId, QC_Vector3f& aPositionOut, QC_Vector3f& aVelocityOut) = nullptr;
	bool (*myEffect)(s32 anId, QC_Vector3f& aPositionOut) = nullptr;
	// The client objects' first hit on a segment and the hit object's top.
	bool (*mySegmentHit)(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHitOut, f32& aTopOut) = nullptr;
	// The player's active camera: its pose (field of view in degrees), a new
	// pose, one update.
	bool (*myGetActivePose)(QC_Vector3f& aPositionOut, f32& aPitchOut, f32& aHeadingOut, f32& aFovDegreesOut) = nullptr;
	void (*mySetActivePose)(const QC_Vector3f& aPosition, f32 aPitch, f32 aHeading) = nullptr;
	void (*myUpdateActiveCamera)() = nullptr;
	// The renderer's overlay 0x1007 fading in to near-black or out, and the
	// letterbox (size as a fraction of the height; aOnFlag false clears it).
	void (*myOverlayFadeIn)(f32 aSeconds) = nullptr;
	void (*myOverlayFadeOut)(f32 aSeconds) = nullptr;
	void (*mySetLetterbox)(bool anOnFlag, f32 aSize) = nullptr;
	// The in-game interface's cinematic mode and the unit voices.
	void (*mySetInterfaceCinematic)(bool anOnFlag) = nullptr;
	void (*mySetUnitVoices)(bool anOnFlag) = nullptr;
	// The strategic map: 1 choosing a drop zone, 2 open, 0 closed; closing
	// and reopening it in a state.
	s32 (*myStrategicMapState)() = nullptr;
	void (*mySetStrategicMapState)(s32 aState) = nullptr;
	// The player watches a replay.
	bool (*myWatchingReplay)() = nullptr;
	// Script callbacks: TVNP_Python::OnCameraAtTarget,
	// "OnScriptCameraAtPosition" (x, y, z) and "OnScriptCameraDone".
	void (*myOnCameraAtTarget)() = nullptr;
	void (*myOnAtPosition)(f32 aX, f32 aY, f32 aZ) = nullptr;
	void (*myOnDone)() = nullptr;
};

class TVNP_ScriptCamera : public QR_ScriptCamera
{
public:
	enum FadeState : s32
	{
		FADE_NONE = 0,
		FADE_IN = 1,
		FADE_OUT = 2,
		FADE_AFTER = 3,
	};
	// The delayed commands, by their immediate effects.
	enum CommandType : s32
	{
		COMMAND_GO_TO_POSITION = 0,
		COMMAND_GO_TO_POSITION_NOW = 1,
		COMMAND_LOOK_AT_POSITION = 2,
		COMMAND_LOOK_AT_POSITION_NOW = 3,
		COMMAND_LOOK_ANGLE = 4,
		COMMAND_LOOK_ANGLE_NOW = 5,
		COMMAND_ZOOM_TO = 6,
		COMMAND_ZOOM_TO_NOW = 7,
		COMMAND_BANK = 8,
		COMMAND_BANK_NOW = 9,
	};
	struct Command
	{
		s32 myType = 0;
		f32 myDelay = 0.0f; // seconds
		f32 myValues[3] = {};
		f32 myValue = 0.0f;
	};
	// A tracked game object: ids -1 and no object for none.
	struct Target
	{
		s32 myEffectId = -1;
		s32 myProjectileId = -1;
		s32 myUnitId = -1;
		const void* myObject = nullptr;
		QC_Vector3f myOffset;
		void Clear() { *this = Target(); }
	};
	enum : s32
	{
		UNIT_SLOTS = 512,
	};
	static constexpr f32 DEFAULT_BAR_ASPECT = 1.7777778f;
	static constexpr f32 DEGREES = 0.017453292f;

	static inline TVNP_ScriptCameraLinks ourLinks;
	// The scripted camera the script functions use, or null.
	static inline TVNP_ScriptCamera* ourInstance = nullptr;

	// aMainCamera: the renderer's main camera it drives (null: its own).
	explicit TVNP_ScriptCamera(QR_Camera* aMainCamera = nullptr);
	~TVNP_ScriptCamera() override;

	// A script command: with a delay above 0 it is queued, else it runs.
	void Run(s32 aType, const f32 (&aValues)[3], f32 aValue, f32 aDelay);
	// Tracking: aGoToFlag picks the go-to target, else the look-at target.
	void TrackUnit(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset);
	void TrackProjectile(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset);
	void TrackEffect(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset);
	// The "Now" forms: once, at the object's position plus the offset;
	// kind 0 unit, 1 projectile, 2 effect. False when it does not exist.
	bool GoToObjectNow(s32 aKind, s32 anId, const QC_Vector3f& anOffset);
	bool LookAtObjectNow(s32 aKind, s32 anId, const QC_Vector3f& anOffset);
	void GoToPositionAfterRelease(const QC_Vector3f& aPosition, const QC_Vector3f& aLookPoint);

	void GrabCamera(bool aCinematicFlag, bool aRealTimeDelaysFlag, bool aControlFlag);
	void ReleaseCamera() override;
	bool Update() override;
	// The bars (from the world's render pass): moves the bar amount by aStep
	// and draws.
	void RenderBars(f32 aStep);
	void FadeIfPossible();
	// Writes the pose into the main camera and the active camera.
	void Apply();
	QC_Vector3f FilterMoveTarget(const QC_Vector3f& aPosition, const QC_Vector3f& aWantedTarget) override;
	QC_Vector3f ClampPosition(const QC_Vector3f& aFrom, const QC_Vector3f& aWanted) const;

	QR_Camera& GetMainCamera() { return *myMainCamera; }
	void SetMainCamera(QR_Camera* aCamera) { myMainCamera = aCamera ? aCamera : myOwnCamera; }

	bool myCinematicFlag = false;
	f32 myBarAmount = 0.0f;
	f32 myBarAspect = DEFAULT_BAR_ASPECT;
	bool myActiveFlag = false;
	bool myControlFlag = true;
	Target myGoToTarget;
	Target myLookAtTarget;
	bool myClosedDropZoneFlag = false;
	bool myClosedMegamapFlag = false;
	QC_GrowingArray<Command> myCommands;
	s32 myFadeState = FADE_NONE;
	f32 myFadeTime = 0.0f;
	// The view restored on release: position, pitch, heading, fov (degrees).
	QC_Vector3f mySavedPosition;
	f32 mySavedPitch = 0.0f;
	f32 mySavedHeading = 0.0f;
	f32 mySavedFovDegrees = 45.0f;

private:
	void PrivRunNow(const Command& aCommand);
	void PrivTrack(bool aGoToFlag, s32 aKind, s32 anId, const QC_Vector3f& anOffset);
	bool PrivFind(const Target& aTarget, QC_Vector3f& aPositionOut) const;
	void PrivRestoreSavedView();

	QR_Camera* myOwnCamera;
	QR_Camera* myMainCamera;
};
