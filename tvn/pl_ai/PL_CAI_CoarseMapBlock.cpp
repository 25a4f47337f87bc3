/*
 * Allocates a zeroed set of small buffers scaled to one map and frees them again. Create is the
 * only way in, since the constructor is private; it hands back a block that has been through Init,
 * and Destroy runs Release through the destructor.
 */
#include "PL_CAI_CoarseMapBlock.h"

#include <new>

namespace
{
	// The spacing of the map's 513 x 513 height samples, as a factor of its
	// sides (1/513 in single precision).
	constexpr f32 locSampleFactor = 0.0019493178f;
}

PL_CAI_CoarseMapBlock::PL_CAI_CoarseMapBlock()
{
	for (QC_GrowingArray<s32>& list : myLists)
		list.Init(0, 8);
}

PL_CAI_CoarseMapBlock::~PL_CAI_CoarseMapBlock()
{
	Release();
}

PL_CAI_CoarseMapBlock* PL_CAI_CoarseMapBlock::Create(s32 aSize, PL_CAI_CommanderAI_Data* anAI, f32 aMapWidth, f32 aMapDepth)
{
	PL_CAI_CoarseMapBlock* block = new (std::nothrow) PL_CAI_CoarseMapBlock();
	if (!block)
		return nullptr;
	if (!block->Init(aSize, anAI, aMapWidth, aMapDepth))
	{
		Destroy(block);
		return nullptr;
	}
	return block;
}

void PL_CAI_CoarseMapBlock::Destroy(PL_CAI_CoarseMapBlock* aBlock)
{
	delete aBlock;
}

bool PL_CAI_CoarseMapBlock::Init(s32 aSize, PL_CAI_CommanderAI_Data* anAI, f32 aMapWidth, f32 aMapDepth)
{
	mySide = 8;
	myFactor = 0.1f;
	for (u16*& buffer : myBuffers)
	{
		// Freeing the old buffer first lets Init run again on a live block without leaking; on a
		// new block the pointers are null and the delete does nothing.
		delete[] buffer;
		buffer = new u16[ourBufferSize]();
	}
	myCellSizeX = aMapWidth * 0.125f;
	myCellSizeZ = aMapDepth * 0.125f;
	mySampleSizeX = aMapWidth * locSampleFactor;
	mySampleSizeZ = aMapDepth * locSampleFactor;
	mySize = aSize;
	// Integer division drops the remainder before squaring: 512 gives 64 * 64 = 4096, and so does
	// 513.
	mySquaredEighths = (aSize / 8) * (aSize / 8);
	myAI = anAI;
	delete[] myValues;
	// Not cleared: the AI writes before it reads.
	myValues = new s32[ourBufferSize];
	return true;
}

void PL_CAI_CoarseMapBlock::Release()
{
	for (s32 i = 0; i < 4; ++i)
	{
		delete[] myBuffers[i];
		myBuffers[i] = nullptr;
		if (myLists[i].Count() > 0)
			myLists[i][0] = 0;
	}
	delete[] myValues;
	myValues = nullptr;
	for (s32 i = 3; i >= 0; --i)
		myLists[i].Clear();
}
