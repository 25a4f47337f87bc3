// The commander AI's coarse map block: its fields as made for a map, its
// release, and the block every commander of a harbor match holds.
#include "PL_CAI_CoarseMapBlock.h"

#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_HarborBotTest.h"
#include "PLCO_Map.h"

#include <gtest/gtest.h>

// The fields of a block of size 512 for a 1536 x 1200 map: the lists empty,
// the buffers zero, the cell sizes an eighth of each side, the sample sizes
// 1/513 of them, 4096 cells of eight; Release frees the buffers and lists.
TEST(PL_CAI_CoarseMapBlock, CreateFillsTheFieldsForTheMapAndReleaseFreesThem)
{
	const struct
	{
		s32 mySize;
		s32 mySquaredEighths;
	} sizes[] = { { 512, 4096 }, { 100, 144 }, { 7, 0 } };
	for (const auto& entry : sizes)
	{
		PL_CAI_CoarseMapBlock* block = PL_CAI_CoarseMapBlock::Create(entry.mySize, nullptr, 1536.0f, 1200.0f);
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(block->mySize, entry.mySize);
		EXPECT_EQ(block->mySquaredEighths, entry.mySquaredEighths);
		EXPECT_EQ(block->mySide, 8);
		EXPECT_FLOAT_EQ(block->myFactor, 0.1f);
		EXPECT_FLOAT_EQ(block->myCellSizeX, 192.0f);
		EXPECT_FLOAT_EQ(block->myCellSizeZ, 150.0f);
		EXPECT_FLOAT_EQ(block->mySampleSizeX, 1536.0f / 513.0f);
		EXPECT_FLOAT_EQ(block->mySampleSizeZ, 1200.0f / 513.0f);
		for (s32 i = 0; i < 4; ++i)
		{
			EXPECT_EQ(block->myLists[i].Count(), 0) << i;
			EXPECT_TRUE(block->myListOwnedFlags[i]) << i;
			ASSERT_NE(block->myBuffers[i], nullptr) << i;
			for (s32 k = 0; k < PL_CAI_CoarseMapBlock::ourBufferSize; ++k)
				ASSERT_EQ(block->myBuffers[i][k], 0) << i << ", " << k;
		}
		ASSERT_NE(block->myValues, nullptr);
		block->myLists[2].Add(7);
		block->Release();
		for (u16* buffer : block->myBuffers)
			EXPECT_EQ(buffer, nullptr);
		EXPECT_EQ(block->myValues, nullptr);
		EXPECT_EQ(block->myLists[2].Count(), 0);
		// Released twice (the destruction releases again): nothing happens.
		PL_CAI_CoarseMapBlock::Destroy(block);
	}
}

class PL_CAI_CoarseMapBlockTest : public PL_CAI_HarborBotTest
{
};

// A bot's commander holds one block for the harbor: its height grid's size
// and the map's sides.
TEST_F(PL_CAI_CoarseMapBlockTest, EveryCommanderHoldsTheBlockOfTheMatchsMap)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_TRUE(CreateArmourBot(3, 1)) << myLog.Joined();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const PL_CAI_CommanderAI_Data* data = myBots->GetBot(3)->GetAI()->GetCommander()->GetData();
	ASSERT_NE(data->myCoarseMapBlock, nullptr);
	EXPECT_EQ(data->myCoarseMapBlock->mySize, map->GetWidth());
	EXPECT_EQ(data->myCoarseMapBlock->myAI, data);
	EXPECT_FLOAT_EQ(data->myCoarseMapBlock->myCellSizeX, map->GetWorldSizeX() * 0.125f);
	EXPECT_FLOAT_EQ(data->myCoarseMapBlock->myCellSizeZ, map->GetWorldSizeZ() * 0.125f);
}
