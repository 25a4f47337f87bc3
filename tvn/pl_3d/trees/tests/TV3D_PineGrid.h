// A forest of the harbor's pine for the tests and the bench: the own pine at
// (1000, 50, 400) and aCount - 1 instances on a grid aSide trees wide with
// aStep units between them, each seeded by its index and turned by eighths.
// Test code only.
#pragma once

#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_TreeModelWriter.h"

inline TV3D_SpeedTreeForest* TV3D_PineGrid(s32 aCount, s32 aSide, f32 aStep)
{
	auto* forest = new TV3D_SpeedTreeForest();
	const std::vector<u8> bytes = TV3D_ReadTreeModel("pine.spt");
	auto* own = new TV3D_SpeedTreeObject();
	if (!own->LoadFromMemory("pine.spt", bytes.data(), u32(bytes.size()), forest, "", 12.0f, 2.0f) || !forest->AddTree(own))
	{
		delete own;
		return forest;
	}
	own->SetPosition(0.0f, 1000.0f, 50.0f, 400.0f);
	own->SetLodDistances(true, 1.0f);
	for (s32 i = 1; i < aCount; ++i)
	{
		TV3D_SpeedTreeObject* tree = TV3D_SpeedTreeObject::MakeInstance(u32(i), *own);
		if (!tree)
			continue;
		tree->SetPosition(f32(i % 8) * 0.785398f, 1000.0f + f32(i % aSide) * aStep, 50.0f, 400.0f + f32(i / aSide) * aStep);
		tree->SetLodDistances(true, 1.0f);
		tree->myIndex = forest->GetTreeCount();
		if (!forest->AddTree(tree))
			delete tree;
	}
	return forest;
}
