// TV3D_MoodManager: the map's mood frames and the blend of every
// atmospheric parameter its owners ask for. Each frame comes from one mood
// change file of a list (the map data's "myMoodSetupFiles" while the
// automatic moods are on, else its "myMoodSetupOverrides"). The owners
// (the world's fog, sun, ambient light, bloom and camera effect, the sky,
// the war filter) register their parameters and, every frame, pass their
// own value of each and use the blended value that comes back: from the
// value shown when the current frame was entered towards the frame's value
// (or the owner's own value with no frame, -1). The frame is chosen by a
// script, by the player view from the world's destruction (blend driven
// from outside: a negative blend length) and by cinematic camera paths.
//
// One manager in the process (Create / GetInstance / Destroy), made by the
// 3D world while it loads a map and destroyed with it. The owners apply
// mood values only while myEnabledFlag is set; the manager never tests it.
// While myHeldFlag is set a frame change answers true and changes nothing.
//
// The mood change files are outside input: a file that does not load, or
// lacks "myMoodSetup", is logged and makes no frame; at most MAX_FRAMES
// frames of at most MAX_VARIABLES variables each are read (the rest is
// logged and dropped). Times are seconds of the frame clock
// (QI_Time::ourCurrentTime). Main thread only.
#pragma once

#include "TV3D_MoodFrame.h"
#include "TV3D_MoodVariable.h"

#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;

class TV3D_MoodManager
{
public:
	enum : s32
	{
		MAX_FRAMES = 256,
		MAX_VARIABLES = 4096,
	};

	// Makes the single manager (replacing one there is) and loads aList.
	static TV3D_MoodManager* Create(const Ice* aList);
	// Null when there is none.
	static TV3D_MoodManager* GetInstance();
	// Loads aList into the manager there is; nothing without one.
	static void Reload(const Ice* aList);
	static void Destroy();

	TV3D_MoodManager() = default;
	TV3D_MoodManager(const TV3D_MoodManager&) = delete;
	TV3D_MoodManager& operator=(const TV3D_MoodManager&) = delete;

	// Drops every frame and both tables, deselects the frame, and makes one
	// frame of every entry of aList (a data node whose entries name mood
	// change files; may be null) that loads with a variable list.
	void LoadMoods(const Ice* aList);
	// Adds aVariable to every loaded frame that lacks it (aRegisterFlag
	// true; a frame's variable of another type is logged and kept), or
	// removes it from every frame (false).
	void RegisterVariable(const TV3D_MoodVariable& aVariable, bool aRegisterFlag);
	// Index of the first frame whose id is anId, or -1.
	s32 FindMoodFrame(u32 anId) const;
	// Selects frame anIndex (-1: none) and restarts the blend over aLength
	// seconds (0: at the next update; below 0: left to the callers). False,
	// changing nothing, for an index below -1 or not below the frame count.
	bool SetMoodFrame(s32 anIndex, f32 aLength);
	void SetInterpolation(f32 aFactor) { myBlendFactor = aFactor; }
	// Restarts the blend of the current frame over aLength seconds.
	void RestartInterpolation(f32 aLength);
	// Advances the blend factor; once per frame, before any read.
	void Update();

	// The value to use this frame; aDefault is the owner's own value.
	f32 GetDecimal(const char* aName, f32 aDefault);
	void GetRGB(const char* aName, const f32 (&aDefault)[3], f32 (&aValueOut)[3]);

	// The named variable of frame aFrame, or null (also for an index that
	// names no loaded frame, -1 included).
	const TV3D_MoodVariable* FindVariable(s32 aFrame, const char* aName) const;
	const TV3D_MoodVariable* FindVariable(s32 aFrame, const char* aName, s32& anIndexOut) const;

	s32 GetFrameCount() const { return s32(myFrames.size()); }

	bool myEnabledFlag = true;
	bool myHeldFlag = false;
	s32 myCurrentFrame = -1;
	s32 myPreviousFrame = -1;
	f32 myBlendFactor = 0.0f;
	f32 myBlendLength = -1.0f;
	f32 myBlendStart = 0.0f;

private:
	void PrivReset();
	void PrivLoadEntry(const Ice* anEntry);
	void PrivBlend(const char* aName, TV3D_MoodDataType aType, s32 aCount, const f32* aDefault, f32* aValueOut);

	std::vector<std::unique_ptr<TV3D_MoodFrame>> myFrames;
	std::vector<TV3D_MoodVariable> myStartValues;
	std::vector<TV3D_MoodVariable> myOutputValues;

	static TV3D_MoodManager* ourInstance;
};
