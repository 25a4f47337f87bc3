// The cinematic camera's path editor: the editor keys of a frame, adding,
// editing and picking keyframes, the debug drawing of the path, and the
// hand-held free camera that records a path while the game runs.
#include "TV3D_CinematicCamera.h"

#include "TV3D_CameraHelpers.h"

#include "PL3D_World.h"
#include "PLP_Cursor.h"

#include "QG_GuiDrawer.h"
#include "QR_MathUtil.h"
#include "QR_Render.h"

#include "QC_Random.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	// The keyboard code of a key name of the input layer's table.
	s32 locEditKey(const char* aName)
	{
		// Linear search through the input layer's names; a name the table lacks gives -1, which
		// locDown and locPressed treat as a key that is not down, so a missing key disables its
		// function instead of reading a wrong button.
		for (s32 code = 0; code < QI_Input::KEYBOARD_BUTTON_COUNT; ++code)
			if (std::strcmp(QI_Input::GetKeyName(code), aName) == 0)
				return code;
		return -1;
	}

	struct EditKeys
	{
		s32 Q = locEditKey("Q"), F5 = locEditKey("F5"), F6 = locEditKey("F6"), F7 = locEditKey("F7"), F8 = locEditKey("F8");
		s32 J = locEditKey("J"), P = locEditKey("P"), Y = locEditKey("Y"), U = locEditKey("U"), I = locEditKey("I"), O = locEditKey("O");
		s32 K = locEditKey("K"), L = locEditKey("L"), C = locEditKey("C"), R = locEditKey("R"), DOT = locEditKey("DOT");
		s32 NUM[10] = {locEditKey("NUMPAD0"), locEditKey("NUMPAD1"), locEditKey("NUMPAD2"), locEditKey("NUMPAD3"), locEditKey("NUMPAD4"),
			locEditKey("NUMPAD5"), locEditKey("NUMPAD6"), locEditKey("NUMPAD7"), locEditKey("NUMPAD8"), locEditKey("NUMPAD9")};
		s32 PLUS = locEditKey("NUMPADPLUS"), MINUS = locEditKey("NUMPADMINUS"), MUL = locEditKey("NUMPADMUL");
		s32 DIV = locEditKey("NUMPADDIV"), COMMA = locEditKey("NUMPADCOMMA");
		s32 RIGHT = locEditKey("RIGHT"), LEFT = locEditKey("LEFT"), UP = locEditKey("UP"), DOWN = locEditKey("DOWN");
		s32 HOME = locEditKey("HOME"), END = locEditKey("END"), INSERT = locEditKey("INS"), DEL = locEditKey("DEL");
		s32 PAGEUP = locEditKey("PAGEUP"), PAGEDOWN = locEditKey("PAGEDOWN");
		s32 SHIFT = QI_Input::KEY_SHIFT, CTRL = QI_Input::KEY_CTRL;
	};

	const EditKeys& locKeys()
	{
		// Built on the first call, so the name searches run once and not per frame. A later change
		// to the key table would not reach the editor.
		static const EditKeys keys;
		return keys;
	}

	enum : s32
	{
		locMouseLeft = 0,
		locMouseRight = 1,
		locMouseMiddle = 2,
	};

	bool locDown(const QI_InputDevice* aDevice, s32 aCode)
	{
		// Accepts a null device and the -1 of an unknown key name, so callers pass both through
		// unchecked. locPressed follows the same rule for the press event.
		return aDevice && aCode >= 0 && aDevice->IsButtonDown(aCode);
	}

	bool locPressed(const QI_InputDevice* aDevice, s32 aCode)
	{
		return aDevice && aCode >= 0 && aDevice->WasButtonPressed(aCode);
	}

	QC_Vector3f locEditNormalized(const QC_Vector3f& aVector)
	{
		f32 length = aVector.Length();
		// A zero vector comes back unchanged rather than divided by zero. Callers rely on this
		// when a cross product or a direction collapses: the step or line built from it then has
		// no length.
		return length > 0.0f ? aVector * (1.0f / length) : aVector;
	}

	QC_Vector3f locEditCameraPosition(const QR_Camera& aCamera)
	{
		// Row 3 of the world matrix holds the translation; row 2, read elsewhere in the editor, is
		// the forward axis.
		return QC_Vector3f(aCamera.myWorldMatrix.m[3][0], aCamera.myWorldMatrix.m[3][1], aCamera.myWorldMatrix.m[3][2]);
	}

	QC_Vector3f locEditKeyValue(const TV3D_CinematicCamera::SplineKey* aKey)
	{
		return QC_Vector3f(aKey->myValue[0], aKey->myValue[1], aKey->myValue[2]);
	}

	void locEditSetValue(TV3D_CinematicCamera::SplineKey* aKey, const QC_Vector3f& aValue)
	{
		aKey->myValue[0] = aValue.x;
		aKey->myValue[1] = aValue.y;
		aKey->myValue[2] = aValue.z;
	}

	void locEditLine(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32 aColor)
	{
		if (QR_Render* render = QR_Render::ourRenderer)
			render->AddLine(aFrom, aTo, aColor, aColor);
	}

	// Colours are packed with alpha in the top byte, then red, green and blue.
	constexpr u32 locWhite = 0xFFFFFFFFu;
	constexpr u32 locMagenta = 0xFFFF00FFu;
	constexpr u32 locBlue = 0xFF0000FFu;
	constexpr u32 locGreen = 0xFF00FF00u;
	constexpr u32 locYellow = 0xFFFFFF00u;
	constexpr u32 locRed = 0xFFFF0000u;
}

// ---------------------------------------------------------------------------
// The frame's keys

void TV3D_CinematicCamera::HandleEditorKeys(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse)
{
	const EditKeys& k = locKeys();
	// Free mode cannot change during playback. SetActive must follow each toggle, since it saves
	// the game camera's speeds on entry and gives them back on exit.
	if (locPressed(aKeyboard, k.Q) && !myPlayingFlag)
	{
		myFreeModeFlag = !myFreeModeFlag;
		myFreeCamera.SetActive(myFreeModeFlag);
	}
	if (locPressed(aKeyboard, k.F5) && !myFreeModeFlag)
	{
		// Both starting and stopping rewind the path. The explosion cursor goes back to 0 with the
		// time, so a new run begins with the first explosion again.
		myPlayingFlag = !myPlayingFlag;
		myPlayTime = 0.0f;
		myPreviousPlayTime = 0.0f;
		myNextExplosion = 0;
	}
	if (locPressed(aKeyboard, k.F6))
		myShowPathFlag = !myShowPathFlag;
	if (locPressed(aKeyboard, k.F7))
	{
		// The load gets a local copy of the name, so its argument stays valid whatever happens to
		// myFileName meanwhile.
		QC_Str<char> name = myFileName;
		(void)LoadCampath(name.GetText());
	}
	if (locPressed(aKeyboard, k.F8))
		SaveCampath();
	if (locPressed(aKeyboard, k.J))
	{
		if (mySplineType == SPLINE_CATMULL_ROM)
		{
			mySplineType = SPLINE_UNIFORM_B;
			Message("Switching to uniform b splines");
		}
		else if (mySplineType == SPLINE_UNIFORM_B)
		{
			mySplineType = SPLINE_NONUNIFORM_B;
			Message("Switching to nonuniform b splines");
		}
		else
		{
			mySplineType = SPLINE_CATMULL_ROM;
			Message("Switching to catmulrom splines");
		}
	}
	if (locPressed(aKeyboard, k.P))
		myPausedFlag = !myPausedFlag;
	if (locPressed(aKeyboard, k.NUM[0]))
		myLoopFlag = !myLoopFlag;
	if (locPressed(aKeyboard, k.Y))
	{
		myWaitGameTimeFlag = !myWaitGameTimeFlag;
		Message(myWaitGameTimeFlag ? "Waiting elapsed game time between each keyframe" : "Waiting 2 sec between each keyframe");
	}
	if (locPressed(aKeyboard, k.U) || locPressed(aKeyboard, k.I) || locPressed(aKeyboard, k.O))
		AddKeyframe(aKeyboard);
	if (locPressed(aKeyboard, k.DOT))
	{
		if (myVideoRecorder.IsRecording())
			myVideoRecorder.Stop();
		else
			(void)myVideoRecorder.Start(myFileName.GetText());
	}
	// Picking runs before editing, so a click selects a keyframe in time for this frame's edit
	// keys to act on it. With the path hidden, hovering and clicking are off, but the selected
	// keyframe can still be edited.
	if (myShowPathFlag && aMouse)
	{
		// The program's cursor picks; without one, the screen's centre.
		PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		PickKeyframe(aMouse, cursor ? cursor->GetX() : 0.5f, cursor ? cursor->GetY() : 0.5f);
	}
	if (mySelectedKeyframe >= 0 && mySelectedKeyframe < myKeyframes.Count())
		EditKeyframe(aKeyboard);
	// Playback drives the main camera itself, so the free camera stands aside until it ends,
	// though free mode stays on.
	if (myFreeModeFlag && !myPlayingFlag)
		UpdateFreeCamera(aKeyboard, aMouse);
}

// ---------------------------------------------------------------------------
// Keyframes

void TV3D_CinematicCamera::AddKeyframe(QI_InputDevice* aKeyboard)
{
	const EditKeys& k = locKeys();
	const f32 gameTime = QI_Time::ourCurrentTime;
	const s32 count = myKeyframes.Count();
	const QR_Camera& camera = *myMainCamera;
	bool insertFlag = false;
	f32 time = 0.0f;
	// The first keyframe opens the path at time 0. With a selection before the last keyframe the
	// new one goes halfway to its successor: times 0, 2, 4 with keyframe 0 selected give 1.
	// Otherwise it is appended, here at 4 + 2 = 6, or at 4 plus the game time since the last added
	// key when myWaitGameTimeFlag is set.
	if (count == 0)
	{
		myDuration = 0.0f;
		f32 replayStart = 0.0f;
		const bool replayFlag = ourLinks.myReplayStartGameTime && ourLinks.myReplayStartGameTime(replayStart);
		myDemoOffset = replayFlag ? gameTime - replayStart : 0.0f;
		myStartTime = ourLinks.myGameModeStartTime ? ourLinks.myGameModeStartTime() : 0.0f;
	}
	else if (mySelectedKeyframe >= 0 && mySelectedKeyframe < count - 1)
	{
		insertFlag = true;
		time = (myKeyframes[mySelectedKeyframe]->myTime + myKeyframes[mySelectedKeyframe + 1]->myTime) * 0.5f;
	}
	else
	{
		time = myDuration + (myWaitGameTimeFlag ? gameTime - myLastKeyGameTime : 2.0f);
		myDuration = time;
	}
	// Updated for inserted keyframes too, so a later append measures its gap from the last key
	// added, not from the last one in the path.
	myLastKeyGameTime = gameTime;

	// An inserted keyframe samples the curve before its own key joins it, so it starts on the
	// existing path. A first or appended one takes the camera's present place.
	const QC_Vector3f position = insertFlag ? GetPosition(time) : locEditCameraPosition(camera);
	const f32 positionValues[3] = {position.x, position.y, position.z};
	(void)AddSplineKey(KEY_CAMPOS, VALUE_FIXED, positionValues, 0, time);

	const QC_Vector3f forward(camera.myWorldMatrix.m[2][0], camera.myWorldMatrix.m[2][1], camera.myWorldMatrix.m[2][2]);
	const QC_Vector3f lookPoint = insertFlag ? position : position + forward * 100.0f;
	const f32 lookValues[3] = {lookPoint.x, lookPoint.y, lookPoint.z};
	const f32 unused[3] = {1.0f, 0.0f, 0.0f};
	const s32 selectedUnit = ourLinks.myFirstSelectedUnit ? ourLinks.myFirstSelectedUnit() : -1;
	// Free camera recording passes no keyboard and therefore gets fixed look keys. U without a
	// selected unit also ends in the fixed look key below.
	if (aKeyboard && locPressed(aKeyboard, k.O))
	{
		(void)AddSplineKey(KEY_LOOKFORWARD, VALUE_FORWARD, unused, 0, time);
		Message("Added forward looking keyframe");
	}
	else if (aKeyboard && locPressed(aKeyboard, k.U) && selectedUnit >= 0)
	{
		(void)AddSplineKey(KEY_LOOKATUNIT, VALUE_UNIT, unused, selectedUnit, time);
		Message("Added unit viewing keyframe");
	}
	else
		(void)AddSplineKey(KEY_LOOKAT, VALUE_FIXED, lookValues, 0, time);

	f32 upValues[3] = {0.0f, 1.0f, 0.0f};
	// The new keyframe is already counted here. Appending behind a selected last keyframe meets
	// the test: with 2 selected of 0 to 2, the count is now 4 = 2 + 2, and the previous up vector
	// is carried on so a roll continues. A midpoint insert leaves a larger count and starts from
	// the y axis.
	if (myKeyframes.Count() == mySelectedKeyframe + 2)
	{
		const SplineKey* previousUp = myKeyframes[mySelectedKeyframe]->myKeys[LIST_UP];
		if (previousUp)
			std::memcpy(upValues, previousUp->myValue, sizeof(upValues));
	}
	(void)AddSplineKey(KEY_UPVECTOR, VALUE_FIXED, upValues, 0, time);

	// The selection follows the new keyframe, so repeated adds chain and UpdateFreeCamera can put
	// its field of view there. A selection past the end is clamped to the last keyframe.
	mySelectedKeyframe = std::min(mySelectedKeyframe + 1, myKeyframes.Count() - 1);
	myBasisDirtyFlag = true;
}

void TV3D_CinematicCamera::EditKeyframe(QI_InputDevice* aKeyboard)
{
	if (mySelectedKeyframe < 0 || mySelectedKeyframe >= myKeyframes.Count())
		return;
	const EditKeys& k = locKeys();
	Keyframe* keyframe = myKeyframes[mySelectedKeyframe];
	const s32 count = myKeyframes.Count();

	// Steps are scaled by real frame seconds, which makes the factors below speeds per second.
	// Shift multiplies by 10 and Ctrl by 0.1; both together cancel out. At 0.02 s a factor of 2
	// moves a key 0.04 units, or 0.4 with Shift.
	f32 s = f32(QI_Time::ourRealElapsedTime.load());
	if (locDown(aKeyboard, k.SHIFT))
		s *= 10.0f;
	if (locDown(aKeyboard, k.CTRL))
		s *= 0.1f;

	// The key's moves follow the path: d is the travel direction, a the horizontal perpendicular
	// and b perpendicular to both. For d = (0, 0, 1), a is (-1, 0, 0) and b is (0, -1, 0), so
	// numpad 2 lowers the key and 8 raises it. Straight vertical travel makes a and b zero,
	// leaving just the moves along d.
	const QC_Vector3f d = GetTravelDirection(keyframe->myTime);
	const QC_Vector3f a = locEditNormalized(QC_Vector3f(-d.z, 0.0f, d.x));
	const QC_Vector3f b = locEditNormalized(d.Cross(a));
	if (SplineKey* position = keyframe->myKeys[LIST_POSITION])
	{
		QC_Vector3f value = locEditKeyValue(position);
		const struct
		{
			s32 myKey;
			QC_Vector3f myAxis;
		} moves[] = {{k.NUM[2], b * 2.0f}, {k.NUM[8], b * -2.0f}, {k.NUM[4], a * 2.0f}, {k.NUM[6], a * -2.0f}, {k.NUM[9], d * 2.0f},
			{k.NUM[3], d * -2.0f}};
		for (const auto& move : moves)
			if (locDown(aKeyboard, move.myKey))
				value += move.myAxis * s;
		locEditSetValue(position, value);
	}

	// The keyframe and its keys hold separate copies of the time, and both must shift by the same
	// amount: FindKeyframe matches a time exactly, and the key lists are sorted by the keys' own
	// times. Changed times also make the stored spline basis stale.
	auto retime = [keyframe, this](f32 aDelta) {
		keyframe->myTime += aDelta;
		for (SplineKey* key : keyframe->myKeys)
			if (key)
				key->myTime += aDelta;
		myBasisDirtyFlag = true;
	};
	const s32 index = mySelectedKeyframe;
	// A gap of more than 0.1 s to the neighbour must remain after the step, so keyframes cannot
	// cross and the lists need no sorting. With s = 0.02, a keyframe at 2.00 before one at 2.15
	// steps to 2.02 and 2.04 and then stops, since 2.16 would exceed 2.15. The last keyframe has
	// no upper limit; the first cannot move back.
	if (locDown(aKeyboard, k.PLUS) && (index == count - 1 || myKeyframes[index + 1]->myTime > keyframe->myTime + s + 0.1f))
	{
		retime(s);
		myDuration = std::max(myDuration, keyframe->myTime);
	}
	else if (locDown(aKeyboard, k.MINUS) && index > 0 && (keyframe->myTime - s) - 0.1f > myKeyframes[index - 1]->myTime)
	{
		retime(-s);
		// Pulling the last keyframe back shortens a plain path by the same step. A looping path
		// keeps its duration, which may extend beyond the last keyframe.
		if (index == count - 1 && !myLoopFlag)
			myDuration -= s;
	}

	const QR_Camera& camera = *myMainCamera;
	const QC_Vector3f cameraPosition = locEditCameraPosition(camera);
	const f32 cameraValues[3] = {cameraPosition.x, cameraPosition.y, cameraPosition.z};
	if (locPressed(aKeyboard, k.NUM[5]))
	{
		// Cycles the look key from fixed point to forward to unit and back to fixed; without a
		// selected unit, forward goes straight to fixed. A fixed key made here looks at the spot
		// where the main camera stands now. The old type is read before the delete, and the delete
		// comes before the add because AddSplineKey refuses an occupied slot.
		SplineKey* look = keyframe->myKeys[LIST_LOOK];
		const s32 oldType = look ? look->myType : -1;
		const s32 selectedUnit = ourLinks.myFirstSelectedUnit ? ourLinks.myFirstSelectedUnit() : -1;
		const f32 time = keyframe->myTime;
		delete look; // clears the slot
		if (oldType == KEY_LOOKAT)
		{
			(void)AddSplineKey(KEY_LOOKFORWARD, VALUE_FORWARD, cameraValues, 0, time);
			Message("Changed lookat to forward facing");
		}
		else if (oldType == KEY_LOOKFORWARD && selectedUnit >= 0)
		{
			(void)AddSplineKey(KEY_LOOKATUNIT, VALUE_UNIT, cameraValues, selectedUnit, time);
			Message("Changed lookat to unit facing");
		}
		else
		{
			(void)AddSplineKey(KEY_LOOKAT, VALUE_FIXED, cameraValues, 0, time);
			Message("Changed lookat to position facing");
		}
	}

	const bool rotateFlag = locDown(aKeyboard, k.RIGHT) || locDown(aKeyboard, k.LEFT) || locDown(aKeyboard, k.UP) || locDown(aKeyboard, k.DOWN);
	if (rotateFlag)
	{
		SplineKey* look = keyframe->myKeys[LIST_LOOK];
		if (!look || look->myValueKind != VALUE_FIXED)
			Message("Can only change camera rotation for position facing cameras");
		else
		{
			// Swings the look target around the camera position at constant distance. r points
			// right of the view and v up; adding s times one of them to the unit direction turns
			// it by about s radians for small s, so 0.02 gives about 0.02 rad. Normalizing before
			// scaling by the distance keeps the target from drifting away.
			const QC_Vector3f P = GetPosition(keyframe->myTime);
			const QC_Vector3f target = locEditKeyValue(look);
			const f32 distance = (target - P).Length();
			QC_Vector3f e = locEditNormalized(target - P);
			const QC_Vector3f u = GetUpVector(keyframe->myTime);
			const QC_Vector3f r = locEditNormalized(u.Cross(e));
			const QC_Vector3f v = e.Cross(r);
			if (locDown(aKeyboard, k.RIGHT))
				e += r * s;
			if (locDown(aKeyboard, k.LEFT))
				e -= r * s;
			if (locDown(aKeyboard, k.UP))
				e += v * s;
			if (locDown(aKeyboard, k.DOWN))
				e -= v * s;
			e = locEditNormalized(e);
			locEditSetValue(look, P + e * distance);
		}
	}

	if (locDown(aKeyboard, k.MUL) || locDown(aKeyboard, k.DIV) || locDown(aKeyboard, k.COMMA))
	{
		// A keyframe without an up key first gets one holding the interpolated vector, so the roll
		// starts from what the path shows at that time and does not jump.
		if (!keyframe->myKeys[LIST_UP])
		{
			const QC_Vector3f up = GetUpVector(keyframe->myTime);
			const f32 values[3] = {up.x, up.y, up.z};
			(void)AddSplineKey(KEY_UPVECTOR, VALUE_FIXED, values, 0, keyframe->myTime);
		}
		if (SplineKey* upKey = keyframe->myKeys[LIST_UP])
		{
			QC_Vector3f up = locEditKeyValue(upKey);
			// r lies across the view, so adding or subtracting a little of it rolls the up vector
			// about the look direction. The comma key discards the roll and returns to the y axis;
			// when several keys are held, multiply wins over divide and divide over comma.
			const QC_Vector3f r = locEditNormalized(up.Cross(GetLookDirection(keyframe->myTime)));
			if (locDown(aKeyboard, k.MUL))
				up += r * s;
			else if (locDown(aKeyboard, k.DIV))
				up -= r * s;
			else
				up.Set(0.0f, 1.0f, 0.0f);
			locEditSetValue(upKey, locEditNormalized(up));
		}
	}

	// Off in free mode, where UpdateFreeCamera overwrites the selected keyframe's field of view
	// with its own each recording frame.
	if (!myFreeModeFlag && (locDown(aKeyboard, k.HOME) || locDown(aKeyboard, k.END) || locPressed(aKeyboard, k.INSERT)))
	{
		if (!keyframe->myKeys[LIST_FOV])
		{
			const f32 values[3] = {GetFov(keyframe->myTime), 0.0f, 0.0f};
			(void)AddSplineKey(KEY_SETFOV, VALUE_FIXED, values, 0, keyframe->myTime);
		}
		if (SplineKey* fovKey = keyframe->myKeys[LIST_FOV])
		{
			f32& fov = fovKey->myValue[0];
			// The field of view changes by s radians and stays between 0.1 and 2.5. Insert copies
			// the main camera's value, except during playback, when the path is driving that
			// camera and a fixed 1.3613569 rad (78 degrees) is used.
			if (locDown(aKeyboard, k.HOME))
				fov = std::max(fov - s, 0.1f);
			else if (locDown(aKeyboard, k.END))
				fov = std::min(fov + s, 2.5f);
			else
				fov = myPlayingFlag ? 1.3613569f : camera.myFieldOfView;
		}
	}

	if (locPressed(aKeyboard, k.DEL))
	{
		DeleteKeyframe(keyframe);
		delete keyframe;
		myBasisDirtyFlag = true;
		// A plain path ends at its last remaining keyframe: deleting the one at 4 from 0, 2, 4
		// leaves a duration of 2, and an empty path has 0. A looping path keeps its length.
		if (!myLoopFlag)
			myDuration = myKeyframes.Count() > 0 ? myKeyframes[myKeyframes.Count() - 1]->myTime : 0.0f;
		return;
	}
	char text[64];
	if (locPressed(aKeyboard, k.PAGEUP))
	{
		// Wraps round at the ends: with three keyframes, page up goes from 2 to 0 and page down
		// from 0 to 2.
		mySelectedKeyframe = mySelectedKeyframe + 1 >= myKeyframes.Count() ? 0 : mySelectedKeyframe + 1;
		std::snprintf(text, sizeof(text), "Switched to keyframe %i", mySelectedKeyframe);
		Message(text);
		return;
	}
	if (locPressed(aKeyboard, k.PAGEDOWN))
	{
		mySelectedKeyframe = mySelectedKeyframe - 1 < 0 ? std::max(myKeyframes.Count() - 1, 0) : mySelectedKeyframe - 1;
		std::snprintf(text, sizeof(text), "Switched to keyframe %i", mySelectedKeyframe);
		Message(text);
		return;
	}
	if (myPlayingFlag)
	{
		// Scrubs the running playback. A loop wraps: with duration 10, stepping back 0.02 from
		// 0.01 gives -0.01 and then 9.99. A plain path stops at its ends.
		if (locDown(aKeyboard, k.K))
		{
			myPlayTime -= s;
			if (myPlayTime < 0.0f)
				myPlayTime = myLoopFlag ? myDuration + myPlayTime : 0.0f;
		}
		if (locDown(aKeyboard, k.L))
		{
			myPlayTime += s;
			if (myPlayTime > myDuration)
				myPlayTime = myLoopFlag ? myPlayTime - myDuration : myDuration;
		}
	}
}

void TV3D_CinematicCamera::PickKeyframe(QI_InputDevice* aMouse, f32 aCursorX, f32 aCursorY)
{
	// Cleared on entry, so a call without a hit, or without a world, leaves no keyframe hovered.
	myHoveredKeyframe = NO_KEYFRAME;
	PL3D_World* world = PL3D_World::ourInstance;
	if (!world)
		return;
	const QC_Vector3f from = locEditCameraPosition(*myMainCamera);
	f32 ray[3];
	world->ScreenToWorldRay(ray, aCursorX, aCursorY);
	const QC_Vector3f to = from + QC_Vector3f(ray[0], ray[1], ray[2]) * 1500.0f;
	const bool clickFlag = locPressed(aMouse, locMouseLeft);
	for (s32 i = 0; i < myKeyframes.Count(); ++i)
	{
		const Keyframe* keyframe = myKeyframes[i];
		const SplineKey* position = keyframe->myKeys[LIST_POSITION];
		const QC_Vector3f point = position ? locEditKeyValue(position) : GetPosition(keyframe->myTime);
		// The tolerance is 5 percent of the distance from the camera, 5 units at 100, so near and
		// far keyframes are about equally easy to hit on screen. A point behind the camera is as
		// far from the segment as from the camera and fails the test. If several keyframes match,
		// the highest index wins both the hover and the click.
		if (QR_MathUtil::DistancePointToSegment(to, from, point) < 0.05f * (point - from).Length())
		{
			myHoveredKeyframe = i;
			if (clickFlag)
			{
				mySelectedKeyframe = i;
				char text[64];
				std::snprintf(text, sizeof(text), "Switched to keyframe %i", i);
				Message(text);
			}
		}
	}
}

// ---------------------------------------------------------------------------
// Drawing

namespace
{
	// The attribute needs this separate declaration; it lets the compiler check the arguments from
	// position 3 against the format at position 2.
	void locDrawTimeLabel(const QC_Vector3f& aPoint, const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);
	void locDrawTimeLabel(const QC_Vector3f& aPoint, const char* aFormat, ...)
	{
		char text[128];
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(text, sizeof(text), aFormat, args);
		va_end(args);
		PL3D_World* world = PL3D_World::ourInstance;
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		if (!text[0] || !world || !drawer)
			return;
		const f32 position[3] = {aPoint.x, aPoint.y, aPoint.z};
		f32 screen[2];
		f32 depth;
		if (world->WorldToScreen(position, screen, depth) != PL3D_World::SCREEN_ON)
			return;
		const f32 rect[4] = {screen[0], screen[1], 1.0f, 1.0f};
		drawer->PrintTextA(0, rect, text, 0xFFFFFFFFu, false);
	}
}

void TV3D_CinematicCamera::DrawPath()
{
	// A disabled camera has no path to show (and queues no lines).
	if (!myShowPathFlag || !myEnabledFlag)
		return;
	// Keys that follow a unit are evaluated at myPlayTime, so the drawing sets it to each sampled
	// time and must restore it at the end, or showing the path would move the playback.
	const f32 savedPlayTime = myPlayTime;
	QC_Vector3f previous;
	// Samples every 0.1 s, short of the end: a duration of 2 gives times 0 to 1.9, and a duration
	// of 0 draws no curve. Deriving the time from the integer avoids accumulating rounding errors.
	for (s32 i = 0; 10.0f * myDuration > f32(i); ++i)
	{
		const f32 time = 0.1f * f32(i);
		myPlayTime = time;
		const QC_Vector3f sample = GetPosition(time);
		QC_Vector3f shakePosition;
		QC_Vector3f shakeRotation;
		// The true argument keeps war-filter items from firing while the path is merely drawn.
		AccumulateShakes(time, true, shakePosition, shakeRotation);
		if (i > 0)
		{
			locEditLine(previous, sample, locWhite);
			const QC_Vector3f direction = locEditNormalized(sample - previous);
			// Two cross ticks mark each sample, one horizontal and one perpendicular to it and the
			// path. Their spacing shows speed, as samples are equally far apart in time. On a
			// vertical stretch both collapse to nothing.
			const QC_Vector3f across = locEditNormalized(QC_Vector3f(-direction.z, 0.0f, direction.x));
			const QC_Vector3f other = locEditNormalized(across.Cross(direction));
			locEditLine(sample - across, sample + across, locWhite);
			locEditLine(sample - other, sample + other, locWhite);
			if (shakePosition.Length2() > 0.0f || shakeRotation.Length2() > 0.0f)
				locEditLine(previous + shakePosition, sample + shakeRotation, locMagenta);
		}
		previous = sample;
	}
	for (s32 i = 0; i < myKeyframes.Count(); ++i)
	{
		const Keyframe* keyframe = myKeyframes[i];
		const f32 time = keyframe->myTime;
		myPlayTime = time;
		const SplineKey* positionKey = keyframe->myKeys[LIST_POSITION];
		const SplineKey* lookKey = keyframe->myKeys[LIST_LOOK];
		const SplineKey* upKey = keyframe->myKeys[LIST_UP];
		const SplineKey* fovKey = keyframe->myKeys[LIST_FOV];
		// Uses the key's own value where it has one, because a B-spline generally passes near its
		// control points and not through them. The marker thus shows the point being edited, the
		// same one PickKeyframe tests.
		const QC_Vector3f P = positionKey ? locEditKeyValue(positionKey) : GetPosition(time);
		const QC_Vector3f up = upKey ? locEditKeyValue(upKey) : GetUpVector(time);
		const QC_Vector3f look = lookKey && lookKey->myValueKind == VALUE_FIXED ? locEditNormalized(locEditKeyValue(lookKey) - P) : GetLookDirection(time);
		const f32 fov = fovKey ? fovKey->myValue[0] : GetFov(time);
		locEditLine(P, P + up * 5.0f, locBlue);
		locEditLine(P, P + look * 10.0f, locGreen);
		const QC_Vector3f right = locEditNormalized(up.Cross(look));
		const QC_Vector3f trueUp = locEditNormalized(look.Cross(right));
		// Half the side of the view pyramid's square base, 10 units ahead: a field of view of 90
		// degrees gives 10 * tan(45 degrees) = 10.
		const f32 half = 10.0f * std::tan(fov * 0.5f);
		const u32 color = i == mySelectedKeyframe ? locYellow : locGreen;
		const QC_Vector3f centre = P + look * 10.0f;
		// The corners go round the square in order, so joining each to the next, modulo 4, draws
		// its outline without diagonals.
		const QC_Vector3f corners[4] = {centre + right * half + trueUp * half, centre - right * half + trueUp * half,
			centre - right * half - trueUp * half, centre + right * half - trueUp * half};
		for (s32 c = 0; c < 4; ++c)
		{
			locEditLine(P, corners[c], color);
			locEditLine(corners[c], corners[(c + 1) % 4], color);
		}
		if (i == mySelectedKeyframe)
		{
			locEditLine(P - right * 4.0f, P + right * 4.0f, locRed);
			locEditLine(P - trueUp * 4.0f, P + trueUp * 4.0f, locRed);
		}
		if (i == myHoveredKeyframe)
		{
			locEditLine(P - right * 2.0f, P + right * 2.0f, locYellow);
			locEditLine(P - trueUp * 2.0f, P + trueUp * 2.0f, locYellow);
		}
		if (myStartTime != 0.0f)
		{
			// The first label counts from the start time, the others show path time, as minutes,
			// seconds and hundredths: 65.25 becomes 1:05.25.
			const f32 z = i == 0 ? myStartTime - time : time;
			locDrawTimeLabel(P, "%d:%02d.%02d", s32(std::trunc(z / 60.0f)), s32(std::trunc(z)) % 60, s32(std::trunc(100.0f * z)) % 100);
		}
	}
	myPlayTime = savedPlayTime;
	if (QR_Render* render = QR_Render::ourRenderer)
		render->RenderLines(nullptr);
}

// ---------------------------------------------------------------------------
// The free camera

bool TV3D_CinematicCamera::IsClockStopped() const
{
	QI_Time* time = QI_Time::GetInstance();
	// A missing clock counts as stopped, so the free camera then neither sways nor records.
	return !time || time->myPausedFlag || time->myTimeScale == 0.0f;
}

void TV3D_CinematicCamera::FreeCamera::SetActive(bool anActiveFlag)
{
	// The field of view restarts at 45 degrees on entry and exit alike.
	myFov = 0.7853982f;
	const Links& links = ourLinks;
	if (anActiveFlag)
	{
		// Apply overwrites the game camera's speeds every frame of free mode, so they have to be
		// saved before the first Apply and restored on leaving.
		if (links.myGetActiveCameraSpeeds)
			links.myGetActiveCameraSpeeds(mySavedLowSpeed, mySavedHighSpeed);
		return;
	}
	if (links.mySetActiveCameraSpeeds)
		links.mySetActiveCameraSpeeds(mySavedLowSpeed, mySavedHighSpeed);
	myCrouchFlag = false;
	myRunFlag = false;
}

void TV3D_CinematicCamera::FreeCamera::HandleInput(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse, f32 aFrameTime)
{
	const EditKeys& k = locKeys();
	if (locPressed(aKeyboard, k.C))
	{
		// Crouching and running exclude each other. Either key starts an eye height transition,
		// since leaving a crouch by running must also raise the eye.
		myCrouchFlag = !myCrouchFlag;
		myRunFlag = false;
		myEyeTransitionFlag = true;
	}
	if (locPressed(aKeyboard, k.R))
	{
		myRunFlag = !myRunFlag;
		myCrouchFlag = false;
		myEyeTransitionFlag = true;
	}
	if (myEyeTransitionFlag)
	{
		const f32 goal = myCrouchFlag ? 0.9f : 1.65f;
		// The eye moves 1 unit per second, so the full 0.75 between standing and crouching takes
		// 0.75 s. Snapping once the rest fits into one frame's step prevents it from oscillating
		// around the goal.
		if (std::fabs(goal - myEyeHeight) <= aFrameTime)
		{
			myEyeHeight = goal;
			myEyeTransitionFlag = false;
		}
		else
			myEyeHeight += goal > myEyeHeight ? aFrameTime : -aFrameTime;
	}
	mySpeed = myRunFlag ? 20.0f : 10.0f;
	if (locPressed(aMouse, locMouseMiddle))
		myFovResetFlag = true;
	// Left narrows and right widens the view by 1 radian per second while held, and either cancels
	// a running reset, which would otherwise pull against the button.
	if (locDown(aMouse, locMouseLeft))
	{
		myFov = std::max(myFov - aFrameTime, 0.1f);
		myFovResetFlag = false;
	}
	if (locDown(aMouse, locMouseRight))
	{
		myFov = std::min(myFov + aFrameTime, 2.5f);
		myFovResetFlag = false;
	}
	if (myFovResetFlag)
	{
		const f32 goal = 0.7853982f;
		if (std::fabs(goal - myFov) <= aFrameTime)
		{
			myFov = goal;
			myFovResetFlag = false;
		}
		else
			myFov += goal > myFov ? aFrameTime : -aFrameTime;
	}
}

void TV3D_CinematicCamera::FreeCamera::Sway(f32& aHeading, f32& aPitch, f32 aRate, f32 aFrameTime)
{
	const f32 dt = aFrameTime;
	// Each drift component is drawn back towards 1 and receives a random kick, both scaled by the
	// frame time. This varies the sway's speed around its normal rate, so the motion does not
	// visibly repeat.
	for (QC_Vector3f* drift : {&myDriftA, &myDriftB})
	{
		*drift = *drift * (1.0f - dt) + QC_Vector3f(dt, dt, dt);
		const QC_Vector3f w = QC_RandVector01();
		*drift += (w - QC_Vector3f(0.5f, 0.5f, 0.5f)) * (8.0f * dt);
	}
	const f32 x = 2.1f * aRate;
	const f32 a[3] = {myDriftA.x, myDriftA.y, myDriftA.z};
	const f32 b[3] = {myDriftB.x, myDriftB.y, myDriftB.z};
	for (s32 i = 0; i < 3; ++i)
	{
		// Phases are accumulated instead of computed from a clock, so a changed drift or rate
		// alters the speed without a jump in the angle. At rate 2 and drift 1 the first set
		// advances 4.2 rad/s, a swing of about 1.5 s; the second runs twice as fast.
		myPhases[i] += a[i] * dt * x;
		myPhases[3 + i] += b[i] * 2.0f * dt * x;
	}
	const f32 goal[3] = {0.005f, 0.005f, 0.0f};
	// Amplitudes ease towards their goals at 6 per second, so sway fades in from zero on first
	// use. At the goal 0.005, one call changes heading or pitch by at most 1.5 * 0.005 = 0.0075
	// rad.
	for (s32 i = 0; i < 3; ++i)
		myAmplitudes[i] = myAmplitudes[i] * (1.0f - 6.0f * dt) + 6.0f * dt * goal[i];
	aHeading += (0.5f * std::sin(myPhases[3]) + std::sin(myPhases[0])) * myAmplitudes[0];
	aPitch += (0.5f * std::sin(myPhases[4]) + std::sin(myPhases[1])) * myAmplitudes[1];
}

void TV3D_CinematicCamera::FreeCamera::Apply(QR_Camera& aCamera, bool aClockRunsFlag, f32 aFrameTime)
{
	const Links& links = ourLinks;
	if (links.mySetActiveCameraSpeeds)
		links.mySetActiveCameraSpeeds(mySpeed, mySpeed);
	auto& m = aCamera.myWorldMatrix.m;
	const f32 x = m[3][0];
	const f32 z = m[3][2];
	const f32 floor = links.myFloorHeight ? links.myFloorHeight(x, z) : 0.0f;
	// The height is replaced every frame while x and z stay, which makes the camera walk over the
	// ground instead of flying.
	m[3][1] = floor + myEyeHeight;
	if (aClockRunsFlag)
	{
		// The matrix is split into angles, swayed and rebuilt, leaving the bank as it was. With
		// the clock stopped the view holds still for framing.
		f32 rows[9];
		TV3D_CameraHelpers::GetOrientation(aCamera, rows);
		f32 heading, pitch, bank;
		TV3D_CameraHelpers::AnglesFromOrientation(rows, heading, pitch, bank);
		Sway(heading, pitch, myRunFlag ? 4.0f : 2.0f, aFrameTime);
		TV3D_CameraHelpers::OrientationFromAngles(heading, pitch, bank, rows);
		TV3D_CameraHelpers::SetOrientation(aCamera, rows);
	}
	if (links.myActiveCameraPose)
	{
		const f32 where[3] = {m[3][0], m[3][1], m[3][2]};
		// Passed on after height and sway are applied, so the game camera carries on from the pose
		// shown. Looking up gives a negative pitch; heading is 0 along +z and a quarter turn along
		// +x. The clamp keeps rounding from pushing the value outside asin's domain.
		links.myActiveCameraPose(where, -std::asin(std::clamp(m[2][1], -1.0f, 1.0f)), std::atan2(m[2][0], m[2][2]));
	}
	TV3D_CameraHelpers::SetFieldOfView(aCamera, myFov);
}

void TV3D_CinematicCamera::UpdateFreeCamera(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse)
{
	const f32 frameTime = f32(QI_Time::ourRealElapsedTime.load());
	const bool clockRunsFlag = !IsClockStopped();
	// Input comes first so that Apply uses this frame's eye height, speed and field of view. With
	// the clock stopped the camera can still be moved, but nothing is recorded.
	myFreeCamera.HandleInput(aKeyboard, aMouse, frameTime);
	myFreeCamera.Apply(*myMainCamera, clockRunsFlag, frameTime);
	if (!clockRunsFlag)
		return;
	const QC_Vector3f position = locEditCameraPosition(*myMainCamera);
	// A keyframe is added for each frame in which the camera moved, including a change of eye
	// height; turning or zooming on the spot adds none. Key times follow the walk when
	// myWaitGameTimeFlag is set; otherwise appended keys lie 2 s apart however fast they were
	// recorded.
	if (position != myFreeCamera.myLastRecordedPosition)
	{
		AddKeyframe(nullptr);
		myFreeCamera.myLastRecordedPosition = position;
	}
	if (mySelectedKeyframe >= 0 && mySelectedKeyframe < myKeyframes.Count())
	{
		Keyframe* keyframe = myKeyframes[mySelectedKeyframe];
		// Runs even when no keyframe was added, so zooming while standing still rewrites the field
		// of view of the selected keyframe, normally the one recorded last.
		if (!keyframe->myKeys[LIST_FOV])
		{
			const f32 values[3] = {myFreeCamera.myFov, 0.0f, 0.0f};
			(void)AddSplineKey(KEY_SETFOV, VALUE_FIXED, values, 0, keyframe->myTime);
		}
		if (SplineKey* fovKey = keyframe->myKeys[LIST_FOV])
			fovKey->myValue[0] = myFreeCamera.myFov;
	}
}
