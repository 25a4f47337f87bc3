// Ground darkening marks: the dark patches explosions leave on the ground.
// The map keeps them in one bounded set (GroundDarkeningMarkSet); its ground
// update fades them every frame (FadeDarkeningMarks) and its crater code
// ranks the set after adding a mark (RankDarkeningMarks), which starts the
// fade of the worst mark when the set is crowded and switches surplus marks
// off at once.
//
// Marks are owned by the set (delete on removal). Main thread only. Times
// are seconds of the frame clock; sizes are world units; rectangles are in
// the units of the map's darkening grid.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

struct GroundDarkeningMark
{
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
	// The crater radius rounded down to a multiple of 3, at least 3.
	f32 mySize = 3.0f;
	s32 myRect[4] = {0, 0, 0, 0}; // x, z, width, height
	f32 myFade = 1.0f; // 1 while whole, towards 0 while fading out
	f32 myBirthTime = 0.0f;
	f32 myFadeStartTime = -1.0f; // -1: no fade-out started
	f32 myDensity = 0.0f;
	f32 myScore = 0.0f;
	u8 myActiveFlag = 1;
	u8 myBigFlag = 0;
	u8 myThirdByte = 0;
	f32 myScales[2] = {4.0f, 4.0f};
	s32 myIndices[4] = {-1, -1, -1, -1};

	// The size a crater of aRadius leaves: rounded down to a multiple of 3,
	// at least 3.
	static f32 SizeForRadius(f32 aRadius);
};

struct GroundDarkeningMarkSet
{
	enum : s32
	{
		GRID_SIZE = 32, // cells of the crowding grid per side
		FADE_LIMIT = 40, // from this many active marks one starts to fade
		SURPLUS_LIMIT = 20, // from this many the surplus is switched off
		KEEP_ACTIVE = 40, // what the surplus walk leaves active
	};

	GroundDarkeningMarkSet() { (void)myMarks.Init(64, 64); }
	~GroundDarkeningMarkSet();
	GroundDarkeningMarkSet(const GroundDarkeningMarkSet&) = delete;
	GroundDarkeningMarkSet& operator=(const GroundDarkeningMarkSet&) = delete;

	// Advances the fade of every active mark whose fade-out has started; a
	// fade-out lasts 2 seconds, after which the mark is inactive.
	void FadeDarkeningMarks(f32 aNow);
	// Recomputes density and score, sorts the marks by score (ascending),
	// starts one fade and switches off the surplus, and sets the small-mark
	// byte. A mark narrower or lower than 2 units covers no cell: density 0.
	void RankDarkeningMarks(f32 aNow);

	// The console variable "Ground.ExplosionTextureRadiusTooSmallForLod1Mesh".
	static inline f32 ourTooSmallForLod1Radius = 10.0f;
	// The console variable "Ground.ExplosionTextureBigRadius": the size from
	// which a new mark is big.
	static inline f32 ourBigRadius = 7.5f;

	QC_GrowingArray<GroundDarkeningMark*> myMarks; // owned
	s32 myOrigin[2] = {0, 0}; // x and z of the darkening grid
	s32 myActiveCount = 0;
	u8 mySmallMarkFlag = 0;

private:
	void PrivCount();
	void PrivScore(f32 aNow);
	void PrivStartOneFade(f32 aNow);
	void PrivSwitchOffSurplus();

	u8 myGrid[GRID_SIZE * GRID_SIZE] = {};
};
