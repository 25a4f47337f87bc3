// PL_CAI_CoarseMapBlock: a block of coarse per-map buffers the commander AI's
// data keeps (made by its Init, released and deleted with it): four growing
// lists, a side length of 8, four buffers of 64 16-bit values, the map's
// cell sizes in eighths and its sample spacing (1/513 of each side), the
// size given at creation and its square in eighths, the AI object and a
// block of 64 values. What the lists and buffers hold is the AI's; the block
// only provides their storage. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PL_CAI_CommanderAI_Data;

class PL_CAI_CoarseMapBlock
{
public:
	static constexpr s32 ourBufferSize = 64;

	// The block initialised for a map of aMapWidth by aMapDepth world units;
	// null when it cannot be allocated.
	static PL_CAI_CoarseMapBlock* Create(s32 aSize, PL_CAI_CommanderAI_Data* anAI, f32 aMapWidth, f32 aMapDepth);
	// Releases the buffers and deletes the block (null: nothing).
	static void Destroy(PL_CAI_CoarseMapBlock* aBlock);

	// The fields; true.
	bool Init(s32 aSize, PL_CAI_CommanderAI_Data* anAI, f32 aMapWidth, f32 aMapDepth);
	// Frees the four buffers (each list's first word cleared), the block of
	// 64 values, then the four lists' storage from the last to the first.
	void Release();

	QC_GrowingArray<s32> myLists[4];
	bool myListOwnedFlags[4] = { true, true, true, true };
	s32 mySide = 0;
	f32 myFactor = 0.0f;
	u16* myBuffers[4] = { nullptr, nullptr, nullptr, nullptr };
	f32 myCellSizeX = 0.0f;
	f32 myCellSizeZ = 0.0f;
	f32 mySampleSizeX = 0.0f;
	f32 mySampleSizeZ = 0.0f;
	s32 mySize = 0;
	s32 mySquaredEighths = 0;
	PL_CAI_CommanderAI_Data* myAI = nullptr;
	s32* myValues = nullptr;

private:
	PL_CAI_CoarseMapBlock();
	~PL_CAI_CoarseMapBlock();
};
