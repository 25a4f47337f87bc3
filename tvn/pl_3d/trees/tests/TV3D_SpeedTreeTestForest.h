// A tree manager with one empty forest on a stepped clock at 0, and pines
// of size 12 made in it, for the tests of the trees' damage and sway
// without a world.
#pragma once

#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_TreeModelWriter.h"

#include "LogCapture.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

class TV3D_SpeedTreeTestForest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		ASSERT_TRUE(TV3D_SpeedTree::Create());
		myForest = new TV3D_SpeedTreeForest();
		ASSERT_TRUE(TV3D_SpeedTree::ourInstance->myForests.Add(myForest));
	}
	void TearDown() override
	{
		TV3D_SpeedTree::Destroy();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
	}

	// A pine of the forest (its next tree), not yet placed; null when it
	// does not load.
	TV3D_SpeedTreeObject* NewPine()
	{
		const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
		auto* tree = new TV3D_SpeedTreeObject();
		tree->myIndex = myForest->GetTreeCount();
		if (!tree->LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), myForest, "", 12.0f, 0.0f) || !myForest->AddTree(tree))
		{
			delete tree;
			return nullptr;
		}
		return tree;
	}

	LogCapture myLog;
	TV3D_SpeedTreeForest* myForest = nullptr;
};
