// The tests' writer of tree models in the kit's format (as
// tools/fixtures/make_tree_models.py writes them): a small tree of one
// branch quad, one leaf per level and eight billboard sectors, whose parts
// the tests change to make the forms the reader must refuse. Test code only.
#pragma once

#include "QC_Types.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TV3D_TreeModelWriter
{
	u32 myVersion = 1;
	f32 mySize = 10.0f;
	u32 myBranchVertices = 4;
	std::vector<std::vector<u16>> myBranchLevels = {{0, 1, 2, 0, 2, 3}, {0, 1, 2}};
	u32 myFrondVertices = 0;
	u32 myDeclaredFrondVertices = 0; // the count written when above 0
	std::vector<std::vector<u16>> myFrondLevels;
	u32 myClusters = 2;
	u32 myLeafLevels = 2;
	u32 myLeavesPerLevel = 3;
	u32 myLeafCluster = 1;
	f32 myLeafAdjustment = 1.0f;
	f32 myBillboardWidth = 6.0f;
	u32 mySectors = 8;
	f32 myFirstFloat = 0.0f; // the first vertex's x
	std::vector<u8> myTail;

	std::vector<u8> Bytes() const
	{
		std::vector<u8> out;
		auto u32s = [&out](u32 aValue) {
			for (s32 i = 0; i < 4; ++i)
				out.push_back(u8(aValue >> (8 * i)));
		};
		auto f32s = [&u32s](f32 aValue) {
			u32 bits = 0;
			std::memcpy(&bits, &aValue, 4);
			u32s(bits);
		};
		auto part = [&](u32 aVertices, const std::vector<std::vector<u16>>& someLevels, u32 aDeclared) {
			u32s(aDeclared > 0 ? aDeclared : aVertices);
			for (u32 v = 0; v < aVertices; ++v)
			{
				const f32 x = v == 0 ? myFirstFloat : f32(v & 1);
				const f32 values[8] = {x, f32(v * 2), f32(v >> 1), 1.0f, 0.0f, 0.0f, f32(v & 1), f32(v >> 1)};
				for (f32 value : values)
					f32s(value);
			}
			u32s(u32(someLevels.size()));
			for (const std::vector<u16>& level : someLevels)
			{
				u32s(u32(level.size()));
				for (u16 index : level)
				{
					out.push_back(u8(index));
					out.push_back(u8(index >> 8));
				}
			}
		};
		const char magic[8] = {'T', 'V', 'N', 'T', 'R', 'E', 'E', '\0'};
		out.insert(out.end(), magic, magic + 8);
		u32s(myVersion);
		f32s(mySize);
		part(myBranchVertices, myBranchLevels, 0);
		part(myFrondVertices, myFrondLevels, myDeclaredFrondVertices);
		u32s(myClusters);
		for (u32 c = 0; c < myClusters * 4; ++c)
		{
			f32s(c % 2 ? 0.5f : -0.5f);
			f32s(c % 4 < 2 ? 0.5f : -0.5f);
			f32s(0.0f);
			f32s(0.0f);
		}
		u32s(myLeafLevels);
		for (u32 level = 0; level < myLeafLevels; ++level)
		{
			f32s(myLeafAdjustment + f32(level));
			u32s(myLeavesPerLevel);
			for (u32 leaf = 0; leaf < myLeavesPerLevel; ++leaf)
			{
				f32s(0.0f);
				f32s(4.0f + f32(leaf));
				f32s(0.0f);
				u32s(myLeafCluster);
				for (f32 value : {0.0f, 0.0f, 0.5f, 0.5f})
					f32s(value);
			}
		}
		f32s(myBillboardWidth);
		f32s(8.0f);
		u32s(mySectors);
		for (u32 s = 0; s < mySectors + 1; ++s)
			for (f32 value : {f32(s) / 8.0f, 0.0f, f32(s + 1) / 8.0f, 0.5f})
				f32s(value);
		out.insert(out.end(), myTail.begin(), myTail.end());
		return out;
	}
};

// A fixture model's bytes (tools/fixtures/make_tree_models.py's output).
inline std::vector<u8> TV3D_ReadTreeModel(const char* aName)
{
	std::ifstream file(std::string(TVN_TREE_MODELS) + "/" + aName, std::ios::binary);
	return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
