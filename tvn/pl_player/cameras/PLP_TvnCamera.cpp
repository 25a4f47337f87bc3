// PLP_TvnCamera: settings, placement, bounds, the per-frame update, motion
// smoothing, collision and the console entries.
#include "PLP_TvnCamera.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLP_CameraObstacle.h"
#include "PLP_CameraUnitTable.h"
#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "TVNO_CollisionInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace PLP_CameraMath;

// The cameras count pitch and heading with the opposite sign to QC_DirectionToAngles, so both are
// negated here.
void PLP_CameraMath::LookAngles(const QC_Vector3f& aDirection, f32& aPitchOut, f32& aHeadingOut)
{
	QC_Vector3f angles;
	QC_DirectionToAngles(angles, aDirection);
	aPitchOut = -angles.x;
	aHeadingOut = -angles.y;
}

namespace
{
	f32 locCameraFloat(const Ice* aNode, const char* aMember)
	{
		// A member absent from the node reads as 0 without a message. ReadSettings therefore has
		// to correct the values for which 0 would not work.
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	// The field of view widened for a display wider than 4:3 (degrees in
	// and out).
	f32 locWidescreenFov(f32 aDegrees, f32 anAspect, f32 aScale)
	{
		const f32 radians = aDegrees * ourPi / 180.0f;
		// Scales the tangent of the half angle by the aspect relative to 4:3, because the
		// picture's extent grows with the tangent and not with the angle. 60 degrees at 16:9
		// becomes about 75.2, and a scale of 0.9 makes that about 67.7.
		return 2.0f * std::atan(std::tan(radians * 0.5f) * anAspect * 0.75f) * aScale * 180.0f / ourPi;
	}

	// The camera whose console commands run ("CameraFreedom" and the
	// collision modes act on the manager's current camera).
	PLP_CameraManager* locConsoleManager = nullptr;

	bool locCameraFreedom(char*)
	{
		// Each line goes through the console as if typed, so it reaches the variables registered
		// under exactly these names, without a prefix.
		static const char* const lines[] = {"CameraLowPitchDownLimit 2", "CameraHighPitchDownLimit 2",
			"CameraLowPitchUpLimit -2", "CameraHighPitchUpLimit -2", "CameraMinimumSurfaceClearance -8",
			"CameraMaxHeight 400", "CameraHighMoveSpeed 1800", "CameraMaxX 2000", "CameraMaxZ 2000", "CameraMinX -500",
			"CameraMinZ -500"};
		if (QR_Console* console = QR_Console::ourConsole)
		{
			for (const char* line : lines)
				console->ExecCommand(line, false);
		}
		return true;
	}

	bool locSetCollision(char*, uintptr_t aMode)
	{
		// The mode is the value bound to the command by AddCommandWithData in PrivRegisterConsole.
		// Without a manager or a current camera the command has no effect, but still reports
		// success.
		if (locConsoleManager && locConsoleManager->GetCurrentCamera())
			locConsoleManager->GetCurrentCamera()->SetCollisionMode(s32(aMode));
		return true;
	}
}

bool PLP_TvnCamera::ourHalfSpeedToggleFlag = true;

PLP_TvnCamera* PLP_TvnCamera::Create(const Context& aContext, const Ice* aSettings, const char* aPrefix)
{
	// The prefix has to be set before PrivRegisterConsole, which builds the variable names from
	// it. The settings are read first, so a camera that fails there is deleted without having
	// registered anything. The caller receives the new object and null means failure.
	PLP_TvnCamera* camera = new PLP_TvnCamera(aContext);
	if (!camera->ReadSettings(aSettings))
	{
		delete camera;
		return nullptr;
	}
	camera->myPrefix = aPrefix ? aPrefix : "";
	camera->PrivRegisterConsole();
	return camera;
}

PLP_TvnCamera::PLP_TvnCamera(const Context& aContext)
	: myContext(aContext)
{
	// Index 0 of the map corners is X and index 1 is Z. These are copies, which the console
	// variables can change later without touching the context.
	myMinX = aContext.myMapMin[0];
	myMinZ = aContext.myMapMin[1];
	myMaxX = aContext.myMapMax[0];
	myMaxZ = aContext.myMapMax[1];
	myLoadedFromSaveFlag = PLCO_PersistenceManager::IsLoading();
	(void)LoadMembers();
	(void)myNearbyObjects.Init(10);
	(void)myFadedObjects.Init(10);
	// Pushes the camera onto the front of the list of living cameras. ForgetObstacle walks that
	// list, so a camera has to be in it for as long as it may hold obstacle pointers.
	myNextCamera = ourCameras;
	ourCameras = this;
}

PLP_TvnCamera::~PLP_TvnCamera()
{
	// The walk keeps the address of the pointer that leads to each camera, so unlinking the head
	// and unlinking a later entry are the same assignment.
	for (PLP_TvnCamera** link = &ourCameras; *link; link = &(*link)->myNextCamera)
	{
		if (*link == this)
		{
			*link = myNextCamera;
			break;
		}
	}
	// The console was given the addresses of this object's fields, so the entries have to go
	// before the memory does.
	PrivRemoveConsole();
	PrivDeleteTracks();
}

PLP_CameraObstacle::~PLP_CameraObstacle()
{
	// The cameras keep plain pointers to obstacles between frames. Without this call
	// PrivRestoreFaded would later use a building that has been destroyed.
	PLP_TvnCamera::ForgetObstacle(*this);
}

void PLP_TvnCamera::ForgetObstacle(const PLP_CameraObstacle& anObstacle)
{
	// Every listed camera is searched, not just the current one, since any of them may still hold
	// the obstacle in either list.
	for (PLP_TvnCamera* camera = ourCameras; camera; camera = camera->myNextCamera)
	{
		for (QC_GrowingArray<PLP_CameraObstacle*>* list : {&camera->myNearbyObjects, &camera->myFadedObjects})
		{
			// Going backwards keeps the indices still to be visited valid after a removal, and
			// finds duplicates as well.
			for (s32 i = list->Count(); i-- > 0;)
			{
				if ((*list)[i] == &anObstacle)
					(void)list->RemoveAtIndex(i);
			}
		}
	}
}

bool PLP_TvnCamera::ReadSettings(const Ice* aSettings)
{
	struct Member
	{
		const char* myName;
		f32 PLP_TvnCamera::*myField;
	};
	// Pairs each setting's name with a pointer to the field it fills, so that one loop reads them
	// all. A new setting needs a line here, and another in both console lists if it is to be
	// adjustable at run time.
	static const Member members[] = {
		{"myLowMoveSpeed", &PLP_TvnCamera::myLowMoveSpeed},
		{"myHighMoveSpeed", &PLP_TvnCamera::myHighMoveSpeed},
		{"myLowRotateSpeedX", &PLP_TvnCamera::myLowRotateSpeedX},
		{"myHighRotateSpeedX", &PLP_TvnCamera::myHighRotateSpeedX},
		{"myLowRotateSpeedY", &PLP_TvnCamera::myLowRotateSpeedY},
		{"myHighRotateSpeedY", &PLP_TvnCamera::myHighRotateSpeedY},
		{"myLowFov", &PLP_TvnCamera::myLowFov},
		{"myHighFov", &PLP_TvnCamera::myHighFov},
		{"myLowPitchDownLimit", &PLP_TvnCamera::myLowPitchDownLimit},
		{"myHighPitchDownLimit", &PLP_TvnCamera::myHighPitchDownLimit},
		{"myLowPitchUpLimit", &PLP_TvnCamera::myLowPitchUpLimit},
		{"myHighPitchUpLimit", &PLP_TvnCamera::myHighPitchUpLimit},
		{"myLowMoveAccelerationSpeed", &PLP_TvnCamera::myLowMoveAccelerationSpeed},
		{"myHighMoveAccelerationSpeed", &PLP_TvnCamera::myHighMoveAccelerationSpeed},
		{"myLowMoveDecaySpeed", &PLP_TvnCamera::myLowMoveDecaySpeed},
		{"myHighMoveDecaySpeed", &PLP_TvnCamera::myHighMoveDecaySpeed},
		{"myRotationAccelerationSpeed", &PLP_TvnCamera::myRotationAccelerationSpeed},
		{"myRotationDecaySpeed", &PLP_TvnCamera::myRotationDecaySpeed},
		{"myHeightSpeed", &PLP_TvnCamera::myHeightSpeed},
		{"myPositionLerpSpeed", &PLP_TvnCamera::myPositionLerpSpeed},
		{"myOrientationLerpSpeed", &PLP_TvnCamera::myOrientationLerpSpeed},
		{"myMinimumSurfaceClearance", &PLP_TvnCamera::myMinimumSurfaceClearance},
		{"myFollowCameraMinimumDistanceToUnit", &PLP_TvnCamera::myFollowCameraMinimumDistanceToUnit},
		{"myFollowCameraAngleAboveUnit", &PLP_TvnCamera::myFollowCameraAngleAboveUnit},
		{"myFollowCameraCameraAngleModifier", &PLP_TvnCamera::myFollowCameraCameraAngleModifier},
		{"myFloatingLimit", &PLP_TvnCamera::myFloatingLimit},
		{"myFovLerpSpeed", &PLP_TvnCamera::myFovLerpSpeed},
		{"myHeightInterpolationMiddleModifier", &PLP_TvnCamera::myHeightInterpolationMiddleModifier},
		{"myMegaMapMinimumSurfaceClearance", &PLP_TvnCamera::myMegaMapMinimumSurfaceClearance},
		{"myMegaMapMaximumHeight", &PLP_TvnCamera::myMegaMapMaximumHeight},
		{"myMegaMapFov", &PLP_TvnCamera::myMegaMapFov},
		{"myMegaMapLowMoveSpeed", &PLP_TvnCamera::myMegaMapLowMoveSpeed},
		{"myMegaMapHighMoveSpeed", &PLP_TvnCamera::myMegaMapHighMoveSpeed},
	};
	for (const Member& member : members)
		this->*member.myField = locCameraFloat(aSettings, member.myName);
	// PrivUpdateHeightFactor divides by this value and by one minus it, so 0 and 1 are both
	// excluded. An absent setting reads as 0 and ends up as 0.5. The negated test also catches a
	// NaN.
	if (!(myHeightInterpolationMiddleModifier > 0.0f && myHeightInterpolationMiddleModifier < 1.0f))
		myHeightInterpolationMiddleModifier = 0.5f;
	// The defaults are, in order, the enable flag, the minimum distance, the maximum distance and
	// the distance scale. They apply only if the whole group is absent.
	PrivReadFocusOrbit(aSettings, "myFocusOrbitNudgeConfig", myFocusOrbitNudgeConfig, {true, 2.0f, 60.0f, 0.6f});
	PrivReadFocusOrbit(aSettings, "myFocusOrbitMLookConfig", myFocusOrbitMLookConfig, {true, 2.0f, 50.0f, 0.5f});

	const PLP_CameraManager* manager = myContext.myManager;
	const bool multiplayerFlag = manager && manager->GetLinks().myMultiplayerFlag;
	// The user's option counts only in multiplayer and only when game options are present;
	// otherwise the limit is 60.
	myMaxHeight = multiplayerFlag && myContext.myGameOptions ? f32(myContext.myGameOptions->myCameraMaxHeight) : 60.0f;
	const f32 nearPlane = PL3D_World::ourGlobals.myNearPlane;
	// Geometry closer than the near plane is clipped, so the clearance is kept at least 0.25
	// beyond that distance.
	if (myMinimumSurfaceClearance < nearPlane + 0.25f)
		myMinimumSurfaceClearance = nearPlane + 0.25f;
	// The update divides by the maximum height and by its distance from the
	// clearance: a user's option of 0, or one not above the clearance, is
	// refused for the single-player height.
	if (!(myMaxHeight > myMinimumSurfaceClearance))
	{
		QC_ERROR("PLP_TvnCamera::ReadSettings() : the camera's maximum height %g is not above its minimum clearance %g; 60 is used",
			double(myMaxHeight), double(myMinimumSurfaceClearance));
		myMaxHeight = 60.0f;
		// With a clearance of 60 or more even the single-player height is too low. A clearance of
		// 80 then gives a maximum of 140, which keeps the difference used as a divisor positive.
		if (!(myMaxHeight > myMinimumSurfaceClearance))
			myMaxHeight = myMinimumSurfaceClearance + 60.0f;
	}
	// Without a renderer the aspect counts as 4:3 and the fields of view stay as they were read.
	const f32 aspect = QR_Render::ourRenderer ? QR_Render::GetAspectRatio() : 4.0f / 3.0f;
	if (aspect > 4.0f / 3.0f && !QC_CommandLine::IsPresent("nowidescreenrecalc"))
	{
		const f32 scale = QC_CommandLine::IsPresent("widescreenscale") ? 0.9f : 1.0f;
		myLowFov = locWidescreenFov(myLowFov, aspect, scale);
		myHighFov = locWidescreenFov(myHighFov, aspect, scale);
		myMegaMapFov = locWidescreenFov(myMegaMapFov, aspect, scale);
	}
	// Starting values only: PrivUpdateHeightFactor replaces all three by the camera's height on
	// each update.
	myMoveSpeed = myHighMoveSpeed;
	myRotateSpeedX = myHighRotateSpeedX;
	myRotateSpeedY = myHighRotateSpeedY;
	// Comes after the corrections and the widening above, so that the normal view is taken from
	// the final values.
	PrivSaveNormalView(myNormalView);
	return true;
}

void PLP_TvnCamera::PrivReadFocusOrbit(const Ice* aSettings, const char* aName, FocusOrbit& aGroup, const FocusOrbit& aDefault)
{
	const Ice* group = Ice::GetMember(aSettings, aName, Ice::FAIL_SILENT);
	if (!group)
	{
		// An absent group takes the defaults as a whole. In a group that is present, an absent
		// member does not: it becomes 0, or disabled in the case of the enable flag.
		aGroup = aDefault;
		return;
	}
	const Ice* enable = Ice::GetMember(group, "myFocusEnable", Ice::FAIL_SILENT);
	aGroup.myEnableFlag = enable && Ice::GetValueInt(enable) != 0;
	aGroup.myMinDist = locCameraFloat(group, "myFocusMinDist");
	aGroup.myMaxDist = locCameraFloat(group, "myFocusMaxDist");
	aGroup.myDistScale = locCameraFloat(group, "myFocusDistScale");
}

// ---------------------------------------------------------------------------
// Ground, placement, bounds

f32 PLP_TvnCamera::GetGround(f32 aX, f32 aZ) const
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// The camera's own height goes into the query beside the point, so the answer belongs to the
	// camera's present position and should not be kept across moves. Without a map the ground is
	// at 0.
	return map ? map->GetCameraMinY(aX, aZ, myPosition.y, myMaxHeight, myMinimumSurfaceClearance) : 0.0f;
}

void PLP_TvnCamera::GetPitchLimits(f32 aHeightAboveGround, f32& aMinOut, f32& aMaxOut) const
{
	// 0 at the ground and 1 at the maximum height or above. With a maximum of 60, a height of 15
	// gives 0.25, a quarter of the way from the low limits to the high ones. The smallest pitch
	// comes from the up limits and the largest from the down limits, so a larger pitch looks
	// further down.
	const f32 f = Clamp(aHeightAboveGround / myMaxHeight, 0.0f, 1.0f);
	aMinOut = Lerp(myLowPitchUpLimit, myHighPitchUpLimit, f);
	aMaxOut = Lerp(myLowPitchDownLimit, myHighPitchDownLimit, f);
}

void PLP_TvnCamera::SetPosition(const QC_Vector3f& aPoint, bool aKeepHeightFlag, bool aTargetOnlyFlag, bool aNoClampFlag)
{
	const f32 ground = GetGround(aPoint.x, aPoint.z);
	// Keeping the height carries the present height above ground over to the new point and ignores
	// aPoint.y. This has to be read before myPosition is overwritten below.
	myHeightAboveGround = aKeepHeightFlag ? myPosition.y - GetGround(myPosition.x, myPosition.z) : aPoint.y - ground;
	if (!aNoClampFlag)
	{
		if (myMinimumSurfaceClearance > myHeightAboveGround)
			myHeightAboveGround = myMinimumSurfaceClearance;
		else if (myHeightAboveGround > myMaxHeight && !myNoHeightLimitFlag)
			myHeightAboveGround = myMaxHeight;
	}
	const QC_Vector3f placed(aPoint.x, myHeightAboveGround + ground, aPoint.z);
	// With aTargetOnlyFlag only the target jumps and UpdateMotion glides the camera there over the
	// next frames. Without it both are set and there is no glide.
	myTargetPosition = placed;
	if (!aTargetOnlyFlag)
		myPosition = placed;
	// An explicit placement ends following, any path and any orbit; otherwise the next update
	// would pull the camera away again.
	myFollowedUnit = -1;
	PrivEndPathAndOrbit();
	ClampToBounds();
	// The height just chosen becomes the one PrivSinkPastBuildings sinks back to, so a fresh
	// placement leaves it nothing to do.
	myReferenceHeight = myHeightAboveGround;
}

void PLP_TvnCamera::SetPitchAndHeading(f32 aPitch, f32 aHeading)
{
	// The limits are those of the last GetPitchLimits call made by the update. Current and target
	// angles are set alike, so LerpOrientation has no turn left to smooth.
	myTargetPitch = std::min(std::max(aPitch, myPitchMin), myPitchMax);
	myTargetHeading = WrapPi(aHeading);
	myPitch = myTargetPitch;
	myHeading = myTargetHeading;
}

void PLP_TvnCamera::KeepAboveGround(QC_Vector3f& aPoint) const
{
	// Only ever raises the point; one that is already high enough is left alone.
	const f32 lowest = GetGround(aPoint.x, aPoint.z) + myMinimumSurfaceClearance;
	if (aPoint.y < lowest)
		aPoint.y = lowest;
}

void PLP_TvnCamera::GetBounds(f32 (&aMin)[2], f32 (&aMax)[2]) const
{
	aMin[0] = myMinX;
	aMin[1] = myMinZ;
	aMax[0] = myMaxX;
	aMax[1] = myMaxZ;
	if (!myMegamapFlag)
		return;
	// The strategic map's bounds keep its picture on the map.
	const f32 e = myPosition.y / std::tan(myFov * ourPi / 180.0f * 0.5f);
	const PLP_CameraManager* manager = myContext.myManager;
	// Without the aspect callback the picture is taken as 4:3. The aspect widens the margins along
	// X only.
	const f32 aspect = manager && manager->GetLinks().myRenderTargetAspect ? manager->GetLinks().myRenderTargetAspect() : 4.0f / 3.0f;
	aMin[1] = 0.58f * e;
	aMax[1] = ourMegamapSide - 0.58f * e;
	aMin[0] = 0.58f * e * aspect;
	aMax[0] = ourMegamapSide - 0.58f * e * aspect;
	for (u32 i = 0; i < 2; ++i)
	{
		// When the two margins meet or cross, the range is empty. Both ends then become the map's
		// centre, and PrivClampAxis holds the camera there on that axis.
		if (!(aMin[i] < aMax[i]))
			aMin[i] = aMax[i] = ourMegamapCentre;
	}
}

void PLP_TvnCamera::PrivClampAxis(f32& aTarget, f32& aPosition, f32 aMin, f32 aMax)
{
	// Within 50 units of an edge, a target heading outwards is pushed back, harder the closer it
	// is. With the edge at 0 and the camera at 45, a target of 40 becomes 41, while one of 25 is
	// pushed by 4 to 29. The push stops at the camera's own position, so it can halt the motion
	// but not reverse it. The floor of 0.01 avoids dividing by zero on the edge itself.
	if (aTarget < aMin + 50.0f && aTarget < aPosition)
	{
		aTarget -= 4.0f * (1.0f - 50.0f / std::max(std::fabs(aMin - aTarget), 0.01f));
		if (aTarget > aPosition)
			aTarget = aPosition;
	}
	else if (aTarget > aMax - 50.0f && aTarget > aPosition)
	{
		aTarget += 4.0f * (1.0f - 50.0f / std::max(std::fabs(aMax - aTarget), 0.01f));
		if (aPosition > aTarget)
			aTarget = aPosition;
	}
	// The hard limit: a camera past the edge is put on it together with its target, so that no
	// remaining glide pulls it out again.
	if (aPosition < aMin)
		aPosition = aTarget = aMin;
	else if (aPosition > aMax)
		aPosition = aTarget = aMax;
}

void PLP_TvnCamera::ClampToBounds()
{
	f32 low[2];
	f32 high[2];
	GetBounds(low, high);
	PrivClampAxis(myTargetPosition.x, myPosition.x, low[0], high[0]);
	PrivClampAxis(myTargetPosition.z, myPosition.z, low[1], high[1]);
}

void PLP_TvnCamera::Deactivate()
{
	// Fades are renewed by the update, so a camera that stops being updated has to give the
	// buildings their opacity back here.
	PrivRestoreFaded();
}

void PLP_TvnCamera::SetCollisionMode(s32 aMode)
{
	// Faded buildings get their full opacity back.
	PrivRestoreFaded();
	myCollisionMode = aMode;
}

// ---------------------------------------------------------------------------
// The frame

f32 PLP_TvnCamera::PrivGameDt() const { return QI_Time::ourElapsedTime; }
// UpdateMotion and LerpOrientation smooth by this clock, whereas sinking past buildings uses the
// game clock.
f32 PLP_TvnCamera::PrivRealDt() const { return f32(QI_Time::ourRealElapsedTime); }

void PLP_TvnCamera::Update()
{
	// The order matters. The height factor sets the pitch limits and the collision step may change
	// the height above ground, both of which UpdateMotion then uses. Scripted motion replaces the
	// ordinary motion and the fly-to for the frame. The render camera is placed only once the
	// position is final, and the height flag is cleared late so that a lift by MoveRelative still
	// holds off sinking in this update.
	PrivUpdateHeightFactor();
	PrivUpdateCollision();
	if (!UpdateScriptedMotion())
	{
		UpdateMotion();
		UpdateFlyTo();
	}
	PrivApplyToRenderCamera();
	if (QS2_Engine* engine = QS2_Engine::ourEngine)
		engine->SetListener(myPosition.x, myPosition.y, myPosition.z, -myHeading);
	PrivReportToGame();
	myHeightChangedFlag = false;
	PrivBorderWarning();
}

void PLP_TvnCamera::PrivUpdateHeightFactor()
{
	// 1. The speeds follow the render camera's height above its ground.
	QC_Vector3f eye = myPosition;
	// The render camera still stands where the previous update left it, because
	// PrivApplyToRenderCamera runs later in the frame. Without a manager the camera's own position
	// serves.
	if (myContext.myManager)
		eye = myContext.myManager->GetRenderCameraPosition();
	const f32 h = eye.y - GetGround(eye.x, eye.z);
	// v is the height as a fraction between the clearance and the maximum. With 10 and 60, a
	// height of 35 gives 0.5.
	const f32 t = Clamp((myMaxHeight - h) / (myMaxHeight - myMinimumSurfaceClearance), 0.0f, 1.0f);
	const f32 v = 1.0f - t;
	const f32 u = myHeightInterpolationMiddleModifier;
	// Two straight pieces: from the low speed to half the high speed, then on to the full high
	// speed. With a clearance of 10, a maximum of 60, a modifier of 0.5 and speeds of 20 and 200,
	// v 0.25 gives 60 and v 0.75 gives 150.
	if (h <= u * myMaxHeight)
		myMoveSpeed = (myHighMoveSpeed * 0.5f - myLowMoveSpeed) * (v / u) + myLowMoveSpeed;
	else
		myMoveSpeed = ((v - u) / (1.0f - u) + 1.0f) * (myHighMoveSpeed * 0.5f);
	// 2. Rotation speeds and the field of view.
	myRotateSpeedX = Lerp(myLowRotateSpeedX, myHighRotateSpeedX, v);
	myRotateSpeedY = Lerp(myLowRotateSpeedY, myHighRotateSpeedY, v);
	myFov = myTargetFov = Lerp(myLowFov, myHighFov, v);
	if (myContext.myManager)
	{
		QR_Camera& camera = myContext.myManager->GetRenderCamera();
		// The settings are in degrees and the render camera takes radians. The floor keeps the
		// projection from collapsing at a field of view of 0.
		camera.myFieldOfView = std::max(myFov * ourPi / 180.0f, 0.01f);
		camera.UpdateProjection(0.0f);
	}
	// 3. Pitch limits by the chosen height.
	GetPitchLimits(myHeightAboveGround, myPitchMin, myPitchMax);
	// The limits move with the height, so a target that was allowed before may now lie outside
	// them. Only the target is corrected; the current pitch follows through the smoothing.
	myTargetPitch = std::min(std::max(myTargetPitch, myPitchMin), myPitchMax);
	// 4. The key ramp's rates.
	myMoveAcceleration = Lerp(myLowMoveAccelerationSpeed, myHighMoveAccelerationSpeed, v);
	myMoveDecay = Lerp(myLowMoveDecaySpeed, myHighMoveDecaySpeed, v);
}

void PLP_TvnCamera::PrivUpdateCollision()
{
	if (myCollisionMode == COLLISION_BUILDINGS)
		PrivSinkPastBuildings();
	else if (myCollisionMode == COLLISION_FADE)
		PrivFadeBuildings();
}

void PLP_TvnCamera::PrivCollectBuildings(f32 aRadius)
{
	(void)myNearbyObjects.SetSize(0);
	// The list has been emptied by now, so without the callback it stays empty and the callers'
	// loops do nothing.
	const PLP_CameraManager* manager = myContext.myManager;
	if (manager && manager->GetLinks().myCollectBuildings)
		manager->GetLinks().myCollectBuildings(myPosition.x, myPosition.z, aRadius, myNearbyObjects);
}

void PLP_TvnCamera::PrivSinkPastBuildings()
{
	// A camera pushed up (by a building, or a zoom) sinks back towards the
	// chosen height, a step a frame, where a sphere of the blob radius
	// swept down from the target meets none of the buildings near.
	if (myHeightChangedFlag || myHeightAboveGround <= myReferenceHeight || myCollisionFallSpeed <= 0.0f)
		return;
	PrivCollectBuildings(ourCollisionReach);
	// The remaining height, capped by the fall speed, is scaled by the frame time. With 10 to go,
	// a fall speed of 4 and a frame of 0.05 s the step is 0.2. Once less than the fall speed
	// remains, the steps shrink and the camera settles gently.
	const f32 step = std::min(myHeightAboveGround - myReferenceHeight, myCollisionFallSpeed) * PrivGameDt();
	const QC_Vector3f lowered(myTargetPosition.x, myTargetPosition.y - step, myTargetPosition.z);
	// A single building in the way cancels the whole step; the next update tries again.
	for (const PLP_CameraObstacle* building : myNearbyObjects)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		if (building->GetCameraCollision().IntersectRayWithLength(myTargetPosition, lowered, myCollisionBlobRadius, hit, normal))
			return;
	}
	// Only the height is changed here. UpdateMotion turns it into the target's Y later in the same
	// update.
	myHeightAboveGround -= step;
}

void PLP_TvnCamera::PrivRestoreFaded()
{
	// The list holds exactly the buildings this camera faded. Emptying it afterwards keeps a
	// second call from resetting them again.
	for (PLP_CameraObstacle* building : myFadedObjects)
		building->SetCameraFade(255, 0);
	(void)myFadedObjects.SetSize(0);
}

void PLP_TvnCamera::PrivFadeBuildings()
{
	// Last frame's fades end; the settings keep to their ranges.
	PrivRestoreFaded();
	// These three can be set from the console to any number, so they are brought into range each
	// time before use.
	myCollisionFadeStartDistance = std::max(myCollisionFadeStartDistance, 0.0f);
	myCollisionFadeMaxDistance = std::max(myCollisionFadeMaxDistance, 0.0f);
	myCollisionFadeMaxLevel = Clamp(myCollisionFadeMaxLevel, 0.0f, 1.0f);
	PrivCollectBuildings(ourFadeReach);
	// A building whose wall lies between the camera and the building's
	// own position, closer than the fade distances, fades: the closer, the
	// fainter (down to the maximum level). An in-engine movie shows the
	// buildings as they are.
	const PL3D_Render* render = PL3D_Render::GetInstance();
	// The fades of the last frame have already been undone above, so leaving here shows all of
	// this camera's buildings at full opacity.
	if (render && render->myInEngineMovieFlag)
		return;
	for (PLP_CameraObstacle* building : myNearbyObjects)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		if (!building->GetCameraCollision().IntersectSegment(myPosition, building->GetCameraTarget(), hit, normal))
			continue;
		const f32 d = std::max(0.0f, (hit - myPosition).Length() - myCollisionFadeMaxDistance);
		// A start distance of 0 fails this test for every d, which also keeps the division below
		// from dividing by zero.
		if (!(d < myCollisionFadeStartDistance))
			continue;
		// With a level of 0.5, a maximum distance of 5 and a start distance of 20, a wall 10 away
		// has d 5 and alpha 127 + 63 = 190. At 5 or closer alpha is 127, and at 20 the sum passes
		// 255 and is capped.
		const s32 alpha = s32(myCollisionFadeMaxLevel * 255.0f) + s32(d / myCollisionFadeStartDistance * 255.0f);
		building->SetCameraFade(u32(std::min(alpha, 255)), 0xFFFFFFu);
		(void)myFadedObjects.Add(building);
	}
}

void PLP_TvnCamera::UpdateMotion()
{
	// A followed unit is an index from 0 up, and -1 stands for none. Following computes its own
	// motion, but the bounds and the ground check below apply to both cases.
	if (myFollowedUnit >= 0)
	{
		PrivFollowUnitMotion();
	}
	else
	{
		// The target's height is rebuilt from the ground on every update, so the camera rises and
		// falls with the terrain while its height above ground stays the same.
		myTargetPosition.y = GetGround(myTargetPosition.x, myTargetPosition.z) + myHeightAboveGround;
		if (myTargetPosition != myPosition)
		{
			// The share of the remaining way covered this frame: a speed of 5 and 0.02 s give a
			// tenth. The cap at 1 keeps a long frame from overshooting the target.
			const f32 a = std::min(PrivRealDt() * myPositionLerpSpeed, 1.0f);
			myPosition += (myTargetPosition - myPosition) * a;
		}
		LerpOrientation(myOrientationLerpSpeed);
	}
	ClampToBounds();
	// Checked last because the smoothing and the bounds may have moved the camera over higher
	// ground than its target's.
	const f32 lowest = GetGround(myPosition.x, myPosition.z) + myMinimumSurfaceClearance;
	if (myPosition.y < lowest)
		myPosition.y = lowest;
}

void PLP_TvnCamera::LerpOrientation(f32 aSpeed)
{
	const f32 a = std::min(PrivRealDt() * aSpeed, 1.0f);
	myPitch = AngleLerp(myPitch, myTargetPitch, a);
	// The heading takes two steps a frame.
	myHeading = AngleLerp(myHeading, myTargetHeading, a);
	// With a at 0.1 the heading covers 19% of the remaining turn and the pitch 10%.
	myHeading = AngleLerp(myHeading, myTargetHeading, a);
}

void PLP_TvnCamera::PrivApplyToRenderCamera()
{
	if (!myContext.myManager)
		return;
	QR_Camera& camera = myContext.myManager->GetRenderCamera();
	const f32 position[3] = {myPosition.x, myPosition.y, myPosition.z};
	PL3D_Render::PlaceCamera(camera, position, myHeading, myPitch);
	// PlaceCamera takes only heading and pitch, so the roll has to be added to the finished
	// matrix. Row 0 is the right axis and row 1 the up axis.
	if (myRoll != 0.0f)
	{
		// The roll turns the right and up axes about the viewing axis.
		f32(&m)[4][4] = camera.myWorldMatrix.m;
		const f32 c = std::cos(myRoll);
		const f32 s = std::sin(myRoll);
		for (u32 i = 0; i < 3; ++i)
		{
			// Both components are read before either is written, since each new value needs both
			// old ones. The viewing axis is not touched.
			const f32 right = m[0][i];
			const f32 up = m[1][i];
			m[0][i] = right * c + up * s;
			m[1][i] = up * c - right * s;
		}
	}
	camera.UpdateProjection(0.0f);
}

void PLP_TvnCamera::PrivReportToGame()
{
	// The scripts read the local player's camera from its slot record.
	PLP_CameraManager* manager = myContext.myManager;
	PLCO_IGame* game = manager ? manager->GetLinks().myGame : nullptr;
	if (!game)
		return;
	PLCO_IPlayer* player = manager->GetLinks().myLocalPlayer;
	(void)game->SetPlayerEntryValues(player, myPosition.x, myPosition.y, myPosition.z);
	(void)game->SetPlayerEntryFloat(player, myPitch, myHeading);
	(void)game->SetPlayerEntryInt(player, myHeightAboveGround);
}

void PLP_TvnCamera::PrivBorderWarning()
{
	const PLP_CameraManager* manager = myContext.myManager;
	// The strategic map and a running camera sweep give no warning. The sweep callback is optional
	// and is tested before it is called.
	if (myMegamapFlag || (manager && manager->GetLinks().myIsCameraSweepOn && manager->GetLinks().myIsCameraSweepOn()))
		return;
	// The margin grows with the cube of the pitch, so looking down widens it: a pitch of 0 gives
	// 15 units and 0.5 about 50.6. The floor of 0.1 keeps it positive at -1 and below.
	const f32 u = std::max(myTargetPitch + 1.0f, 0.1f);
	const f32 w = 15.0f * u * u * u;
	// Each update inside the margin moves the start on again, to 0.2 before the current time.
	if (myPosition.x < myMinX + w || myPosition.x > myMaxX - w || myPosition.z < myMinZ + w || myPosition.z > myMaxZ - w)
		myBorderWarningStart = QI_Time::ourCurrentTime - 0.2f;
}

void PLP_TvnCamera::MoveRelative(const QC_Vector3f& aDelta)
{
	// A move by hand takes over from any path, orbit or followed unit, even if a building then
	// blocks it.
	PrivEndPathAndOrbit();
	myFollowedUnit = -1;
	// The delta is relative to the camera and is turned by the target heading, not the smoothed
	// one, so movement already agrees with a turn still in progress.
	const QC_Vector3f moved = myTargetPosition + TurnByHeading(aDelta, myTargetHeading);
	if (myCollisionMode == COLLISION_BUILDINGS)
	{
		// A move that would take the blob into a building near lifts the
		// camera by the distance instead; the update lets it sink back
		// once the space below is free.
		PrivCollectBuildings(ourCollisionReach);
		for (const PLP_CameraObstacle* building : myNearbyObjects)
		{
			if (building->GetCameraCollision().IntersectSphere(myTargetPosition, moved, myCollisionBlobRadius))
			{
				// The sideways move is dropped for this call and its length goes into height: a
				// blocked move of 3 lifts the camera by 3. The flag then stops
				// PrivSinkPastBuildings from taking the lift back in the same update.
				myHeightAboveGround += aDelta.Length();
				myHeightChangedFlag = true;
				return;
			}
		}
	}
	myTargetPosition = moved;
	KeepAboveGround(myTargetPosition);
}

// ---------------------------------------------------------------------------
// Console

void PLP_TvnCamera::PrivRegisterConsole()
{
	QR_Console* console = QR_Console::ourConsole;
	// The flag makes a second call harmless and tells PrivRemoveConsole whether there is anything
	// to take out.
	if (!console || myConsoleRegisteredFlag)
		return;
	myConsoleRegisteredFlag = true;
	struct Variable
	{
		const char* myName;
		f32* myAddress;
	};
	// The addresses point into this object, so a console change takes effect directly. Each name
	// here must also stand in the list of PrivRemoveConsole, or its entry would outlive the
	// camera.
	const Variable variables[] = {
		{"CameraMaxHeight", &myMaxHeight},
		{"CameraMaxX", &myMaxX},
		{"CameraMaxZ", &myMaxZ},
		{"CameraMinX", &myMinX},
		{"CameraMinZ", &myMinZ},
		{"CameraLowPitchDownLimit", &myLowPitchDownLimit},
		{"CameraLowPitchUpLimit", &myLowPitchUpLimit},
		{"CameraHighPitchDownLimit", &myHighPitchDownLimit},
		{"CameraHighPitchUpLimit", &myHighPitchUpLimit},
		{"CameraLowMoveAccelerationSpeed", &myLowMoveAccelerationSpeed},
		{"CameraLowMoveDecaySpeed", &myLowMoveDecaySpeed},
		{"CameraHighMoveAccelerationSpeed", &myHighMoveAccelerationSpeed},
		{"CameraHighMoveDecaySpeed", &myHighMoveDecaySpeed},
		{"CameraRotationAccelerationSpeed", &myRotationAccelerationSpeed},
		{"CameraRotationDecaySpeed", &myRotationDecaySpeed},
		{"CameraHeightSpeed", &myHeightSpeed},
		{"CameraLowMoveSpeed", &myLowMoveSpeed},
		{"CameraHighMoveSpeed", &myHighMoveSpeed},
		{"CameraLowRotateSpeedX", &myLowRotateSpeedX},
		{"CameraLowRotateSpeedY", &myLowRotateSpeedY},
		{"CameraHighRotateSpeedX", &myHighRotateSpeedX},
		{"CameraHighRotateSpeedY", &myHighRotateSpeedY},
		{"CameraPositionLerpSpeed", &myPositionLerpSpeed},
		{"CameraOrientationLerpSpeed", &myOrientationLerpSpeed},
		{"CameraLowFov", &myLowFov},
		{"CameraHighFov", &myHighFov},
		{"CameraFovLerpSpeed", &myFovLerpSpeed},
		{"CameraMinimumSurfaceClearance", &myMinimumSurfaceClearance},
		{"CameraCollisionFadeStartDistance", &myCollisionFadeStartDistance},
		{"CameraCollisionFadeMaxDistance", &myCollisionFadeMaxDistance},
		{"CameraCollisionFadeMaxLevel", &myCollisionFadeMaxLevel},
		{"CameraCollisionBlobRadius", &myCollisionBlobRadius},
		{"CameraCollisionFallSpeed", &myCollisionFallSpeed},
		{"CameraHeightInterpolationMiddleModifier", &myHeightInterpolationMiddleModifier},
		{"CameraFocusNudgeMinDist", &myFocusOrbitNudgeConfig.myMinDist},
		{"CameraFocusNudgeMaxDist", &myFocusOrbitNudgeConfig.myMaxDist},
		{"CameraFocusNudgeDistScale", &myFocusOrbitNudgeConfig.myDistScale},
		{"CameraFocusMLookMinDist", &myFocusOrbitMLookConfig.myMinDist},
		{"CameraFocusMLookMaxDist", &myFocusOrbitMLookConfig.myMaxDist},
		{"CameraFocusMLookDistScale", &myFocusOrbitMLookConfig.myDistScale},
	};
	char name[128];
	for (const Variable& variable : variables)
	{
		// A prefix "Test" would give "TestCameraMaxX". PrivRemoveConsole builds its names in the
		// same way with the same buffer size, so the two agree even when a long name is cut.
		std::snprintf(name, sizeof(name), "%s%s", myPrefix.GetText(), variable.myName);
		console->AddVariable(name, variable.myAddress);
	}
	// The table above takes only f32 addresses, so the two enable flags are added separately.
	std::snprintf(name, sizeof(name), "%sCameraFocusNudgeOrbit", myPrefix.GetText());
	console->AddVariable(name, &myFocusOrbitNudgeConfig.myEnableFlag);
	std::snprintf(name, sizeof(name), "%sCameraFocusMLookOrbit", myPrefix.GetText());
	console->AddVariable(name, &myFocusOrbitMLookConfig.myEnableFlag);
	// The commands are not tied to one camera's fields, so only the camera without a prefix
	// registers them. The manager is stored first because the collision commands look up the
	// current camera through it.
	if (myPrefix.GetLength() == 0)
	{
		locConsoleManager = myContext.myManager;
		console->AddCommand("CameraFreedom", &locCameraFreedom);
		console->AddCommandWithData("SetCameraCollisionNone", &locSetCollision, COLLISION_NONE);
		console->AddCommandWithData("SetCameraCollisionBuildings", &locSetCollision, COLLISION_BUILDINGS);
		console->AddCommandWithData("SetCameraCollisionFade", &locSetCollision, COLLISION_FADE);
	}
}

void PLP_TvnCamera::PrivRemoveConsole()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console || !myConsoleRegisteredFlag)
		return;
	// Holds the same base names as the table in PrivRegisterConsole, plus the two orbit flags that
	// are added there on their own.
	static const char* const names[] = {"CameraMaxHeight", "CameraMaxX", "CameraMaxZ", "CameraMinX", "CameraMinZ",
		"CameraLowPitchDownLimit", "CameraLowPitchUpLimit", "CameraHighPitchDownLimit", "CameraHighPitchUpLimit",
		"CameraLowMoveAccelerationSpeed", "CameraLowMoveDecaySpeed", "CameraHighMoveAccelerationSpeed",
		"CameraHighMoveDecaySpeed", "CameraRotationAccelerationSpeed", "CameraRotationDecaySpeed", "CameraHeightSpeed",
		"CameraLowMoveSpeed", "CameraHighMoveSpeed", "CameraLowRotateSpeedX", "CameraLowRotateSpeedY",
		"CameraHighRotateSpeedX", "CameraHighRotateSpeedY", "CameraPositionLerpSpeed", "CameraOrientationLerpSpeed",
		"CameraLowFov", "CameraHighFov", "CameraFovLerpSpeed", "CameraMinimumSurfaceClearance",
		"CameraCollisionFadeStartDistance", "CameraCollisionFadeMaxDistance", "CameraCollisionFadeMaxLevel",
		"CameraCollisionBlobRadius", "CameraCollisionFallSpeed", "CameraHeightInterpolationMiddleModifier",
		"CameraFocusNudgeMinDist", "CameraFocusNudgeMaxDist", "CameraFocusNudgeDistScale", "CameraFocusMLookMinDist",
		"CameraFocusMLookMaxDist", "CameraFocusMLookDistScale", "CameraFocusNudgeOrbit", "CameraFocusMLookOrbit"};
	char name[128];
	for (const char* base : names)
	{
		std::snprintf(name, sizeof(name), "%s%s", myPrefix.GetText(), base);
		console->Remove(name);
	}
	// The same condition as at registration, so a prefixed camera leaves the shared commands in
	// place. Clearing the manager keeps them from reaching it after this camera has gone.
	if (myPrefix.GetLength() == 0)
	{
		console->Remove("CameraFreedom");
		console->Remove("SetCameraCollisionNone");
		console->Remove("SetCameraCollisionBuildings");
		console->Remove("SetCameraCollisionFade");
		locConsoleManager = nullptr;
	}
	// Allows a later registration and turns a repeated removal into a no-op.
	myConsoleRegisteredFlag = false;
}
