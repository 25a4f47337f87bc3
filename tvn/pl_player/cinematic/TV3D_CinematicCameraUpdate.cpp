// The cinematic camera's frame: the automatic start at the replay time, the
// editor's keys, playback onto the main camera and the end of a path.
#include "TV3D_CinematicCamera.h"

#include "TV3D_CameraHelpers.h"

#include "PLCO_IPlayer.h"

#include "QR_Console.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// Gives null when there is no input system, so HandleEditorKeys can be handed null devices.
	QI_InputDevice* locCinDevice(s32 aKind)
	{
		QI_Input* input = QI_Input::GetInstance();
		return input ? input->FindDevice(aKind) : nullptr;
	}
}

// Rewinds the path and its explosion index together, so that explosions fire again from the first.
// The paused flag is left as it stands.
void TV3D_CinematicCamera::StartPlaying()
{
	myPlayTime = 0.0f;
	myPreviousPlayTime = 0.0f;
	myNextExplosion = 0;
	myPlayingFlag = true;
}

// Clearing myKeysActiveFlag also turns off the automatic start in Update, which shares that
// condition, so playback is started here directly.
void TV3D_CinematicCamera::StartBenchmarkPlayback()
{
	myShowPathFlag = false;
	myKeysActiveFlag = false;
	myPausedFlag = false;
	StartPlaying();
}

void TV3D_CinematicCamera::Update()
{
	// The previous game time is stored on each call, even with the console open, so a start time
	// that passes meanwhile is not caught up later.
	const f32 previousGameTime = myLastGameTime;
	const f32 gameTime = QI_Time::ourCurrentTime;
	myLastGameTime = gameTime;

	QR_Console* console = QR_Console::ourConsole;
	const bool consoleClosedFlag = !console || console->GetDisplayMode() <= QR_CONSOLE_SMALL;
	if (myEnabledFlag && consoleClosedFlag && myKeysActiveFlag)
	{
		f32 replayStart = 0.0f;
		if (ourLinks.myReplayStartGameTime && ourLinks.myReplayStartGameTime(replayStart))
		{
			const f32 start = replayStart + myDemoOffset;
			// Half-open window, so one crossing starts playback once. With a replay start of 10
			// and an offset of 2.5, the start is 12.5; frames at 12.48 and 12.51 trigger it on the
			// second.
			if (previousGameTime < start && start <= gameTime && !myPlayingFlag)
			{
				StartPlaying();
				if (myAutoRecordVideoFlag && !myVideoRecorder.IsRecording())
					(void)myVideoRecorder.Start(myFileName.GetText());
				if (myAutoRecordAudioFlag && !myAudioRecorder.IsRecording())
					(void)myAudioRecorder.Start(myFileName.GetText());
			}
		}
		HandleEditorKeys(locCinDevice(QI_InputDevice::KIND_KEYBOARD), locCinDevice(QI_InputDevice::KIND_MOUSE));
	}
	if (myPlayingFlag)
		PrivPlayFrame();
}

void TV3D_CinematicCamera::PrivPlayFrame()
{
	myPreviousPlayTime = myPlayTime;
	if (!myPausedFlag)
		myPlayTime += QI_Time::ourElapsedTime;
	if (myPlayTime >= myDuration)
	{
		// Looping keeps the overshoot: at 10.02 on a path of 10 seconds, play goes on from 0.02.
		if (myLoopFlag)
			myPlayTime -= myDuration;
		else
		{
			// Clamping gives the last frame the path's exact end pose, which is still applied
			// below after a stop. When a follow-on path loads, ContinueOrStop sets the time to 0
			// and this same frame shows the new path.
			myPlayTime = myDuration;
			if (!myPausedFlag)
				ContinueOrStop();
		}
	}
	PLCO_IPlayer* player = ourLinks.myLocalPlayer ? ourLinks.myLocalPlayer() : nullptr;
	// Stops at the first explosion not yet due, so the list must be in time order. The index
	// advances without a player too, so skipped explosions do not go off late.
	while (myNextExplosion < u32(myExplosions.Count()) && myExplosions[s32(myNextExplosion)]->myTime < myPlayTime)
	{
		const Explosion* e = myExplosions[s32(myNextExplosion)];
		if (player)
			(void)player->SpawnExplosion(e->myPosition[0], e->myPosition[1], e->myPosition[2], e->myRadius, e->myStrength, e->myForce,
				e->myForestDestroyRadius);
		++myNextExplosion;
	}
	ApplyMood(myPlayTime);
	QC_Vector3f shakePosition;
	QC_Vector3f shakeRotation;
	AccumulateShakes(myPlayTime, false, shakePosition, shakeRotation);
	PrivApplyToMainCamera(shakePosition, shakeRotation);
}

void TV3D_CinematicCamera::PrivApplyToMainCamera(const QC_Vector3f& aShakePosition, const QC_Vector3f& aShakeRotation)
{
	QR_Camera& camera = *myMainCamera;
	const QC_Vector3f position = GetPosition(myPlayTime) + aShakePosition;
	const QC_Vector3f look = GetLookDirection(myPlayTime);
	const QC_Vector3f up = GetUpVector(myPlayTime);
	QC_Vector3f right = look.Cross(up);
	// Look and up in parallel give a zero vector, which is left as it is rather than divided by
	// zero length.
	if (right.Length() > 0.0f)
		right.Normalize();
	// Points opposite to up, so a positive y shake tips the view away from up.
	const QC_Vector3f vertical = look.Cross(right);
	const f32 k = 0.017453292f;
	// Shake angles are in degrees. They become sideways offsets on the look vector, near the true
	// angle when small: 10 degrees is 0.1745 radians and gives an offset of about 0.1728.
	QC_Vector3f rolledLook = look + right * std::atan(aShakeRotation.x * k) + vertical * std::atan(aShakeRotation.y * k);
	if (rolledLook.Length() > 0.0f)
		rolledLook.Normalize();
	QC_Vector3f rolledUp = up + right * std::atan(aShakeRotation.z * k);
	if (rolledUp.Length() > 0.0f)
		rolledUp.Normalize();
	QC_Vector3f rows[3];
	TV3D_CameraHelpers::SetPoseFromUpAndForward(camera, rolledUp, rolledLook, position, rows);
	const f32 fov = GetFov(myPlayTime);
	// The comparison also fails for NaN, so that too ends at the 0.01 floor.
	camera.myFieldOfView = fov > 0.01f ? fov : 0.01f;
	camera.UpdateProjection(0.0f);

	if (ourLinks.myActiveCameraPose)
	{
		// Rounding can push the component just past 1, where asin would return NaN. Looking up
		// gives a negative pitch.
		const f32 pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, rows[2].y)));
		const f32 heading = std::atan2(rows[2].x, rows[2].z);
		const f32 where[3] = {position.x, position.y, position.z};
		ourLinks.myActiveCameraPose(where, pitch, heading);
	}
}

// Adds one to the number after the last underscore: "ride_1.campath" gives "ride_2.campath".
// Leading zeros are lost, and a suffix without digits counts as 0, giving 1. Without an underscore
// there is no follow-on.
bool TV3D_CinematicCamera::MakeFollowOnName(const char* aFileName, QC_Str<char>& aOut)
{
	if (!aFileName)
		return false;
	const char* dot = std::strrchr(aFileName, '.');
	const size_t stemLength = dot ? size_t(dot - aFileName) : std::strlen(aFileName);
	const char* underscore = nullptr;
	for (size_t i = 0; i < stemLength; ++i)
		if (aFileName[i] == '_')
			underscore = aFileName + i;
	if (!underscore)
		return false;
	QC_Str<char> stem = QC_Str<char>::FromSpan(aFileName, s32(underscore + 1 - aFileName));
	QC_Str<char> number = QC_Str<char>::FromSpan(underscore + 1, s32(aFileName + stemLength - underscore - 1));
	const long value = std::strtol(number.GetText() ? number.GetText() : "", nullptr, 10);
	aOut.Format("%s%ld%s", stem.GetText() ? stem.GetText() : "", value + 1, dot ? dot : "");
	return true;
}

void TV3D_CinematicCamera::ContinueOrStop()
{
	if (myPausedFlag)
		return;
	QC_Str<char> next;
	// The file must exist before the current path is given up; otherwise playback ends below.
	if (MakeFollowOnName(myFileName.GetText(), next) && QF_File::GetFileInfo(next.GetText()))
	{
		myPlayTime = 0.001f;
		myPreviousPlayTime = 0.001f;
		if (LoadCampath(next.GetText()))
		{
			myPlayTime = 0.0f;
			myPreviousPlayTime = 0.0f;
			myNextExplosion = 0;
		}
		myPlayingFlag = true;
		QI_Time* time = QI_Time::GetInstance();
		// Game time is held while the recorders restart, then set to 1 whatever the scale was
		// before.
		if (time)
			time->myTimeScale = 0.0f;
		// The running recordings go on in takes named after the new path.
		if (myVideoRecorder.IsRecording())
			(void)myVideoRecorder.Start(myFileName.GetText(), myVideoRecorder.UsesOwnWriter());
		if (myAudioRecorder.IsRecording())
			(void)myAudioRecorder.Start(myFileName.GetText());
		if (time)
			time->myTimeScale = 1.0f;
		return;
	}
	myPlayingFlag = false;
	// A recording whose automatic flag is off runs on past the end of the path.
	if (myAutoRecordVideoFlag && myVideoRecorder.IsRecording())
		myVideoRecorder.Stop();
	if (myAutoRecordAudioFlag && myAudioRecorder.IsRecording())
		myAudioRecorder.Stop();
}
