// libFuzzer target: any bytes as a height-map level-of-detail file, read with
// the harbor's sub-tiled tiles (9, 18, 45) and with none. A file read must
// hold what the landscape relies on: per tile the right number of sub-patches,
// vertex orders that are permutations, V2 <= V1 <= N and every index of a
// level below its vertex count, whole triangles. A whole file is about
// 1.5 MB (64 tiles of 4,225 vertices and their levels), past libFuzzer's
// default length of 1 MiB, which would cut every seed short of its last
// tiles: the target raises the length. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "MapLodFile.h"

#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
	void FuzzCheckLevel(const std::vector<u16>& anIndices, u32 aVertexCount)
	{
		if (anIndices.size() % 3 != 0)
			std::abort();
		for (u16 index : anIndices)
		{
			if (index >= aVertexCount)
				std::abort();
		}
	}

	void FuzzReadWith(const u8* aData, u32 aSize, const bool (&aSubTiled)[64])
	{
		std::unique_ptr<MapLodFile> file(new MapLodFile());
		std::string reason;
		if (file->Parse(aData, aSize, aSubTiled, reason) != MapLodFile::OK)
			return;
		for (s32 tile = 0; tile < 64; ++tile)
		{
			const auto& subs = file->myTiles[tile].mySubPatches;
			if (subs.size() != (aSubTiled[tile] ? 4u : 1u))
				std::abort();
			for (const MapLodFile::SubPatch& sub : subs)
			{
				std::vector<bool> seen(sub.myOrder.size(), false);
				for (u16 at : sub.myOrder)
				{
					if (at >= sub.myOrder.size() || seen[at])
						std::abort();
					seen[at] = true;
				}
				if (sub.myLevel1VertexCount > sub.myOrder.size() || sub.myLevel2VertexCount > sub.myLevel1VertexCount)
					std::abort();
				FuzzCheckLevel(sub.myLevel1Indices, sub.myLevel1VertexCount);
				FuzzCheckLevel(sub.myLevel2Indices, sub.myLevel2VertexCount);
			}
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=2000000"});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize > 0xFFFFFFFFu)
		return 0;
	bool none[64] = {};
	bool harbor[64] = {};
	harbor[9] = harbor[18] = harbor[45] = true;
	FuzzReadWith(aData, u32(aSize), none);
	FuzzReadWith(aData, u32(aSize), harbor);
	return 0;
}
