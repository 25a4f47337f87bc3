/*
 * Turns the bytes of a level-of-detail file into 64 tiles of one or four sub-patches and stops at
 * the first value that breaks a rule. Parse checks the header, then walks the tiles in file order
 * with one shared reader, so each helper must consume exactly its own fields. A helper writes the
 * reason before it returns false, and Parse answers DAMAGED.
 */
#include "MapLodFile.h"

#include "QC_ByteReader.h"

namespace
{
	bool locFail(std::string& aReason, const char* aText, s32 aTile)
	{
		aReason = std::string(aText) + " (tile " + std::to_string(aTile) + ")";
		return false;
	}

	// M x u16 indices after their count and vertex count; every index below V.
	bool locReadLevel(QC_ByteReader& aReader, u32 aLimit, u32& aVertexCount, std::vector<u16>& anIndices,
		const char* aName, s32 aTile, std::string& aReason)
	{
		const u32 indexCount = aReader.ReadU32LE();
		aVertexCount = aReader.ReadU32LE();
		if (aReader.HasFailed())
			return locFail(aReason, "file ends early", aTile);
		if (aVertexCount > aLimit)
			return locFail(aReason, (std::string(aName) + " vertex count exceeds its source").c_str(), aTile);
		if (indexCount % 3 != 0)
			return locFail(aReason, (std::string(aName) + " index count is not whole triangles").c_str(), aTile);
		// Doubling in 64 bits keeps a huge count from wrapping to a small one, and testing before
		// the resize keeps a damaged count from claiming gigabytes.
		if (u64(indexCount) * 2 > aReader.GetRemaining())
			return locFail(aReason, "file ends early", aTile);
		anIndices.resize(indexCount);
		for (u32 k = 0; k < indexCount; ++k)
		{
			anIndices[k] = aReader.ReadU16LE();
			if (anIndices[k] >= aVertexCount)
				return locFail(aReason, (std::string(aName) + " index outside its vertices").c_str(), aTile);
		}
		return true;
	}

	bool locReadSubPatch(QC_ByteReader& aReader, u32 anExpectedCount, MapLodFile::SubPatch& aSub, s32 aTile,
		std::string& aReason)
	{
		const u32 count = aReader.ReadU32LE();
		(void)aReader.ReadU32LE();
		if (aReader.HasFailed())
			return locFail(aReason, "file ends early", aTile);
		if (count != anExpectedCount)
			return locFail(aReason, "wrong vertex count", aTile);
		if (u64(count) * 2 > aReader.GetRemaining())
			return locFail(aReason, "file ends early", aTile);
		aSub.myOrder.resize(count);
		std::vector<bool> seen(count, false);
		for (u32 k = 0; k < count; ++k)
		{
			const u16 at = aReader.ReadU16LE();
			// The range test must come first because it guards the lookup in seen. With count 3
			// the order 2, 0, 2 fails at its third value; count values in range without a repeat
			// cover every position.
			if (at >= count || seen[at])
				return locFail(aReason, "vertex order is not a permutation", aTile);
			seen[at] = true;
			aSub.myOrder[k] = at;
		}
		// Level 1's vertex count is the limit for level 2, so level 1 must be read first; && keeps
		// that order.
		return locReadLevel(aReader, count, aSub.myLevel1VertexCount, aSub.myLevel1Indices, "level 1", aTile, aReason)
			&& locReadLevel(aReader, aSub.myLevel1VertexCount, aSub.myLevel2VertexCount, aSub.myLevel2Indices,
				"level 2", aTile, aReason);
	}
}

MapLodFile::Result MapLodFile::Parse(const u8* aData, u32 aSize, const bool (&aSubTiledFlags)[64], std::string& aReason)
{
	QC_ByteReader reader(aData, aData ? aSize : 0);
	myVersion = reader.ReadU32LE();
	const u32 levels = reader.ReadU32LE();
	const u32 patches = reader.ReadU32LE();
	const u32 cells = reader.ReadU32LE();
	(void)reader.ReadF32LE();
	// Tested before the version, so a short file is reported as damaged.
	if (reader.HasFailed())
	{
		aReason = "file ends early (header)";
		return DAMAGED;
	}
	if ((myVersion != 1 && myVersion != 2) || levels != 3 || patches != 8 || cells != 64)
	{
		aReason = "version";
		return WRONG_VERSION;
	}
	for (s32 tile = 0; tile < 64; ++tile)
	{
		// Version 1 has no count field, so such a file passes only when no tile is flagged as
		// sub-tiled.
		const u32 count = myVersion >= 2 ? reader.ReadU32LE() : 1;
		if (reader.HasFailed())
		{
			locFail(aReason, "file ends early", tile);
			return DAMAGED;
		}
		// The count must match the tile's own: a whole tile is drawn from its
		// own arrays, a sub-tiled one only through its four sub-patches.
		if (count != (aSubTiledFlags[tile] ? 4u : 1u))
		{
			locFail(aReason, "sub-patch count does not match the tile", tile);
			return DAMAGED;
		}
		Tile& entry = myTiles[tile];
		entry.mySubPatches.assign(count, SubPatch());
		for (SubPatch& sub : entry.mySubPatches)
		{
			if (!locReadSubPatch(reader, count == 4 ? SUB_TILE_VERTICES : TILE_VERTICES, sub, tile, aReason))
				return DAMAGED;
		}
	}
	return OK;
}
