// TV3D_CinematicCamera: plays a camera path (a timeline of spline keys for
// the camera position, look target, up vector and field of view, and of
// timed shakes, war-filter pulses, mood changes and explosions) over a
// match or a replay, edits it and records it.
//
// One camera exists per 3D world (ourInstance names it while it lives: the
// console handlers and the audio capture reach it there). Paths are read and
// written as camera path files (".campath", TV3D_CinematicCameraFile.cpp);
// the editor and the free camera are in TV3D_CinematicCameraEdit.cpp; the
// console commands in TV3D_CinematicCameraConsole.cpp; the frame update and
// playback in TV3D_CinematicCameraUpdate.cpp.
//
// Times are seconds of path time; coordinates world units with y up; angles
// radians inside the model (the file and the shake items use degrees).
//
// Ownership: the camera owns every path item through myItems and every
// keyframe record; the kind lists, effect lists and keyframe slots point
// into them. Items are created only through the camera (the Add...
// operations), which keeps each keyframe slot to one key.
//
// What the camera asks of the rest of the program (the client unit table,
// the replay stream, the local player and its selection, the active game
// camera, the on-screen messages) goes through the function pointers of
// ourLinks, which their owners install; a null link answers as a program
// without that part would (no unit, no replay, no selection, messages only
// logged).
//
// Main thread only, except the audio capture callback (TV3D_AudioRecorder).
#pragma once

#include "TV3D_CinematicRecorders.h"

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include "QR_Camera.h"

class PLCO_IPlayer;
class QI_InputDevice;

// What the camera asks of the parts above it; each may be null.
struct TV3D_CinematicLinks
{
	// The client unit aUnitId's current position; false when the slot is
	// empty.
	bool (*myUnitPosition)(s32 aUnitId, f32 (&aPositionOut)[3]) = nullptr;
	// The game time at which the current replay stream starts; false
	// without a replay stream.
	bool (*myReplayStartGameTime)(f32& aTimeOut) = nullptr;
	// The local player's game-event interface (explosions), or null.
	PLCO_IPlayer* (*myLocalPlayer)() = nullptr;
	// The id of the first unit of the local player's selection; -1 when
	// nothing is selected.
	s32 (*myFirstSelectedUnit)() = nullptr;
	// The player's active game camera takes the position, pitch and
	// heading the path gives.
	void (*myActiveCameraPose)(const f32 (&aPosition)[3], f32 aPitch, f32 aHeading) = nullptr;
	// The active camera's two movement speeds (free mode saves, sets and
	// restores them).
	void (*myGetActiveCameraSpeeds)(f32& aLowOut, f32& aHighOut) = nullptr;
	void (*mySetActiveCameraSpeeds)(f32 aLow, f32 aHigh) = nullptr;
	// Posts a message to the local player's game events for 10 s.
	void (*myMessage)(const char* aText) = nullptr;
	// The local player's game-mode float value number 1 (the path's
	// start time when the editor begins a path).
	f32 (*myGameModeStartTime)() = nullptr;
	// The ground, the highest ground object and the water at (x, z):
	// the free camera's floor; null: 0.
	f32 (*myFloorHeight)(f32 aX, f32 aZ) = nullptr;
};

class TV3D_CinematicCamera
{
public:
	enum KeyType : s32
	{
		KEY_CAMPOS = 0,
		KEY_LOOKFORWARD = 1,
		KEY_LOOKAT = 2,
		KEY_LOOKATUNIT = 3,
		KEY_UPVECTOR = 4,
		KEY_SETFOV = 5,
		KEY_CAMORBITUNIT = 6,
	};
	enum ValueKind : s32
	{
		VALUE_FIXED = 0,
		VALUE_UNIT = 1,
		VALUE_FORWARD = 2,
		VALUE_ORBIT = 3,
	};
	enum ShakeType : s32
	{
		SHAKE_POSITION = 0,
		SHAKE_ROTATION = 1,
		SHAKE_RANDOM = 2,
		SHAKE_WARFILTER = 3,
	};
	enum SplineType : s32
	{
		SPLINE_CATMULL_ROM = 0,
		SPLINE_UNIFORM_B = 1,
		SPLINE_NONUNIFORM_B = 2,
	};
	// Which keyframe slot (and key list) a key belongs to.
	enum KeyList : s32
	{
		LIST_POSITION = 0,
		LIST_LOOK = 1,
		LIST_UP = 2,
		LIST_FOV = 3,
		LIST_COUNT = 4,
	};
	enum : s32
	{
		NO_KEYFRAME = 1000,
		UNIT_SLOTS = 512,
	};

	class Data;
	class SplineKey;
	struct Keyframe
	{
		f32 myTime = 0.0f;
		SplineKey* myKeys[LIST_COUNT] = {}; // position, look, up, fov
	};

	// The base of every path item: its time; created and destroyed only by
	// the camera, which keeps it in myItems.
	class Data
	{
	public:
		Data(TV3D_CinematicCamera& aCamera, f32 aTime);
		virtual ~Data();
		Data(const Data&) = delete;
		Data& operator=(const Data&) = delete;
		// The item's file tag, one line ending in "\n", into aBuffer (cut to
		// aSize); empty for an item that has none.
		virtual void WriteTag(char* aBuffer, u32 aSize) const = 0;

		f32 myTime;

	protected:
		TV3D_CinematicCamera& myCamera;
	};

	class SplineKey : public Data
	{
	public:
		SplineKey(TV3D_CinematicCamera& aCamera, s32 aValueKind, const f32 (&aValues)[3], s32 aUnitId, f32 aTime, s32 aType);
		~SplineKey() override;
		void WriteTag(char* aBuffer, u32 aSize) const override;
		// The point the key stands for at the camera's current play time.
		QC_Vector3f GetPoint() const;
		static KeyList ListOf(s32 aType);

		s32 myType;
		s32 myValueKind;
		f32 myValue[3];
		s32 myUnitId;
		Keyframe* myKeyframe;
	};

	class CamShake : public Data
	{
	public:
		CamShake(TV3D_CinematicCamera& aCamera, f32 aTime, s32 aType);
		~CamShake() override;
		void WriteTag(char* aBuffer, u32 aSize) const override;

		s32 myType;
		f32 myAmplitude[3] = {};
		f32 myFrequency = 0.0f; // Hz
		f32 myDuration = 0.0f; // seconds
		s32 myFadeFlag = 0;
	};

	class MoodChange : public Data
	{
	public:
		MoodChange(TV3D_CinematicCamera& aCamera, f32 aTime, f32 aMood);
		~MoodChange() override;
		void WriteTag(char* aBuffer, u32 aSize) const override;

		f32 myMood;
	};

	class Explosion : public Data
	{
	public:
		Explosion(TV3D_CinematicCamera& aCamera, f32 aTime);
		~Explosion() override;
		void WriteTag(char* aBuffer, u32 aSize) const override;

		f32 myPosition[3] = {};
		f32 myRadius = 0.0f;
		f32 myStrength = 0.0f;
		f32 myForce = 0.0f;
		f32 myForestDestroyRadius = 0.0f;
	};

	using Links = TV3D_CinematicLinks;
	static inline Links ourLinks;

	// The world's cinematic camera, or null.
	static inline TV3D_CinematicCamera* ourInstance = nullptr;

	// Registers the console commands and variables (when a console exists)
	// and publishes the camera; aMainCamera is the renderer's main camera the
	// path drives (null: a camera of its own).
	explicit TV3D_CinematicCamera(QR_Camera* aMainCamera = nullptr);
	// Clear, the publication withdrawn, the recorders (and their console
	// names) gone; the camera's console variables are removed with it.
	~TV3D_CinematicCamera();
	TV3D_CinematicCamera(const TV3D_CinematicCamera&) = delete;
	TV3D_CinematicCamera& operator=(const TV3D_CinematicCamera&) = delete;

	// Stops playback and empties the path.
	void Clear();

	// --- Items ---
	// A spline key at aTime, or null (nothing made) when its keyframe
	// already holds a key of that list (every key at that time counts).
	SplineKey* AddSplineKey(s32 aType, s32 aValueKind, const f32 (&aValues)[3], s32 aUnitId, f32 aTime);
	CamShake* AddShake(s32 aType, f32 aTime);
	MoodChange* AddMoodChange(f32 aTime, f32 aMood);
	Explosion* AddExplosion(f32 aTime);
	// The keyframe of exactly aTime, made (zeroed) when there is none.
	Keyframe* FindKeyframe(f32 aTime);
	// Destroys the keyframe's keys and removes the record from the list;
	// the caller frees it and marks the basis dirty.
	void DeleteKeyframe(Keyframe* aKeyframe);

	// --- Files (TV3D_CinematicCameraFile.cpp) ---
	// False, the camera unchanged, when the file cannot be read or parsed.
	[[nodiscard]] bool LoadCampath(const char* aFileName);
	// Loads a path from text in memory (the file reader and the fuzz target).
	[[nodiscard]] bool LoadCampathText(const char* aText, u32 aLength, const char* aFileName);
	// Writes to myFileName; reports by message only.
	void SaveCampath();
	// The text SaveCampath writes (lines end in CR LF).
	void WriteCampathText(QC_Str<char>& aText) const;

	// --- Evaluation at play time t ---
	QC_Vector3f GetPosition(f32 aTime);
	QC_Vector3f GetLookDirection(f32 aTime);
	QC_Vector3f GetUpVector(f32 aTime);
	QC_Vector3f GetTravelDirection(f32 aTime);
	f32 GetFov(f32 aTime);
	QC_Vector3f EvaluateSegment(KeyList aList, f32 aTime, s32 aSegment);
	// Sums the shakes active at t (war-filter items fire unless suppressed).
	void AccumulateShakes(f32 aTime, bool aSuppressWarFilterFlag, QC_Vector3f& aPositionOut, QC_Vector3f& aRotationOut);
	void ApplyMood(f32 aTime);

	// --- Frame (TV3D_CinematicCameraUpdate.cpp) ---
	// The frame: automatic start, the editor, playback onto the main
	// camera, the end of the path.
	void Update();
	// Playback from the start.
	void StartPlaying();
	// Playback from the start as the benchmark plays its path: unpaused,
	// with the path's lines and the editor keys off (its frames show the
	// match alone, and no key edits the path it measures).
	void StartBenchmarkPlayback();
	// The end of a non-looping path: the numbered follow-on path, or stop.
	void ContinueOrStop();
	// The candidate follow-on name of aFileName ("path_3.campath" gives
	// "path_4.campath"); false when the name has no "_" before its
	// extension.
	static bool MakeFollowOnName(const char* aFileName, QC_Str<char>& aOut);

	// --- Editing (TV3D_CinematicCameraEdit.cpp) ---
	void AddKeyframe(QI_InputDevice* aKeyboard);
	void EditKeyframe(QI_InputDevice* aKeyboard);
	void PickKeyframe(QI_InputDevice* aMouse, f32 aCursorX, f32 aCursorY);
	void DrawPath();
	bool IsClockStopped() const;
	void UpdateFreeCamera(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse);
	// Handles the editor's keys of one frame (the update's key table).
	void HandleEditorKeys(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse);

	// The hand-held free camera of the editor.
	struct FreeCamera
	{
		QC_Vector3f myDriftA = QC_Vector3f(1.0f, 1.0f, 1.0f);
		QC_Vector3f myDriftB = QC_Vector3f(1.0f, 1.0f, 1.0f);
		f32 myPhases[6] = {};
		f32 myAmplitudes[3] = {};
		f32 myEyeHeight = 1.65f;
		f32 mySpeed = 10.0f;
		f32 myFov = 0.7853982f;
		bool myCrouchFlag = false;
		bool myRunFlag = false;
		bool myFovResetFlag = false;
		bool myEyeTransitionFlag = false;
		QC_Vector3f myLastRecordedPosition;
		f32 mySavedLowSpeed = 0.0f;
		f32 mySavedHighSpeed = 0.0f;

		void SetActive(bool anActiveFlag);
		void HandleInput(QI_InputDevice* aKeyboard, QI_InputDevice* aMouse, f32 aFrameTime);
		void Apply(QR_Camera& aCamera, bool aClockRunsFlag, f32 aFrameTime);
		void Sway(f32& aHeading, f32& aPitch, f32 aRate, f32 aFrameTime);
	};

	// The renderer's main camera the path drives.
	QR_Camera& GetMainCamera() { return *myMainCamera; }
	void SetMainCamera(QR_Camera* aCamera) { myMainCamera = aCamera ? aCamera : &myOwnCamera; }
	// Posts a message (ourLinks.myMessage) and logs it; the latest is kept.
	void Message(const char* aText);
	const char* GetLastMessage() const { return myLastMessage.GetText() ? myLastMessage.GetText() : ""; }

	s32 GetKeyframeCount() const { return myKeyframes.Count(); }
	Keyframe* GetKeyframe(s32 anIndex) { return myKeyframes[anIndex]; }
	const QC_GrowingArray<SplineKey*>& GetKeyList(KeyList aList) const { return myKeyLists[aList]; }

	QC_GrowingArray<Data*> myItems;
	QC_GrowingArray<Keyframe*> myKeyframes;
	// Position, look, up and fov keys, each sorted by time.
	QC_GrowingArray<SplineKey*> myKeyLists[LIST_COUNT];
	QC_GrowingArray<Explosion*> myExplosions;
	u32 myNextExplosion;
	QC_GrowingArray<MoodChange*> myMoodChanges;
	QC_GrowingArray<CamShake*> myShakes;
	f32 myDuration;
	f32 myPlayTime;
	f32 myPreviousPlayTime;
	bool myPlayingFlag;
	bool myPausedFlag;
	f32 myStartTime;
	f32 myDemoOffset;
	f32 myLastGameTime;
	f32 myLastKeyGameTime;
	s32 mySelectedKeyframe;
	s32 myHoveredKeyframe;
	bool myShowPathFlag;
	bool myEnabledFlag;
	bool myKeysActiveFlag;
	bool myLoopFlag;
	bool myWaitGameTimeFlag;
	bool myAutoRecordVideoFlag;
	bool myAutoRecordAudioFlag;
	FreeCamera myFreeCamera;
	bool myFreeModeFlag;
	s32 mySplineType;
	bool myBasisDirtyFlag;
	// Four cubics (t^3, t^2, t, 1) per span and knot interval.
	QC_GrowingArray<f64> myBasis;
	QC_GrowingArray<f32> myKnots;
	s32 myKnotCount;
	TV3D_AVIRecorder myVideoRecorder;
	TV3D_AudioRecorder myAudioRecorder;
	QC_Str<char> myFileName;

private:
	friend class Data;
	friend class SplineKey;

	void PrivResetArrays();
	void PrivInsertItem(Data* anItem);
	void PrivRemoveItem(Data* anItem);
	void PrivInsertKey(SplineKey* aKey);
	s32 PrivSegment(KeyList aList, f32 aTime) const;
	QC_Vector3f PrivEvaluateList(KeyList aList, f32 aTime);
	QC_Vector3f PrivEvaluateNonUniform(KeyList aList, f32 aTime);
	void PrivBuildNonUniformBasis();
	void PrivRegisterConsole();
	void PrivRemoveConsoleVariables();
	void PrivPlayFrame();
	void PrivApplyToMainCamera(const QC_Vector3f& aShakePosition, const QC_Vector3f& aShakeRotation);

	QR_Camera myOwnCamera;
	QR_Camera* myMainCamera;
	QC_Str<char> myLastMessage;
};
