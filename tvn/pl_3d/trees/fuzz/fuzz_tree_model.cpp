// libFuzzer target: the tree kit's model reader over any bytes, and the
// computation and every level's geometry of what it accepts. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "CSpeedTreeRT.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	CSpeedTreeRT tree;
	if (aSize > 0xFFFFFFFFu || !tree.LoadTree(aData, u32(aSize)))
		return 0;
	tree.SetTreeSize(10.0f);
	if (!tree.Compute())
		return 0;
	CSpeedTreeRT::Geometry geometry;
	for (s32 level = 0; level < 8; ++level)
		tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_ALL, level, level, level % 4);
	tree.SetLodLevel(0.0f);
	tree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_ALL);
	return 0;
}
