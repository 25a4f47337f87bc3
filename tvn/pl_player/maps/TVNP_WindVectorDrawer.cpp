#include "TVNP_WindVectorDrawer.h"

#include "PLP_MapDrawer.h"
#include "PLP_MapDrawerContainer.h"

#include <algorithm>

namespace
{
	constexpr u32 locVectorColor = 0x800000FFu;
	constexpr f32 locVectorWidth = 0.3f;
	constexpr f32 locBaseLift = 5.0f;
	constexpr f32 locTipLift = 9.0f;

	// The cells [aLow, aHigh) of both axes, clipped to the grid: x and z of
	// each vector are its first and last components.
	void locDrawVectors(PLP_MapDrawContext& aContext, const f32* aField, s32 aSide, s32 aComponents, f32 aCellSize, const s32 aLow[2],
		const s32 aHigh[2])
	{
		if (!aField)
			return;
		const s32 low[2] = {std::max(aLow[0], 0), std::max(aLow[1], 0)};
		const s32 high[2] = {std::min(aHigh[0], aSide), std::min(aHigh[1], aSide)};
		for (s32 j = low[1]; j < high[1]; ++j)
		{
			for (s32 i = low[0]; i < high[0]; ++i)
			{
				const f32* vector = aField + (size_t(j) * size_t(aSide) + size_t(i)) * size_t(aComponents);
				const f32 x = f32(i) * aCellSize;
				const f32 z = f32(j) * aCellSize;
				const f32 tipX = x + vector[0];
				const f32 tipZ = z + vector[aComponents - 1];
				aContext.DrawLine(QC_Vector3f(x, PLP_MapDrawer::GetGroundHeight(x, z) + locBaseLift, z),
					QC_Vector3f(tipX, PLP_MapDrawer::GetGroundHeight(tipX, tipZ) + locTipLift, tipZ), locVectorWidth, locVectorColor);
			}
		}
	}
}

void TVNP_WindVectorDrawer::Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const
{
	const s32 low[2] = {aCell[0] / 2 - 32, aCell[1] / 2 - 32};
	const s32 high[2] = {aCell[0] / 2 + 32, aCell[1] / 2 + 32};
	// The window ends at row and column 255 at most (exclusive): the last
	// row and column of the grid are never drawn.
	const s32 clipped[2] = {std::min(high[0], ourSide - 1), std::min(high[1], ourSide - 1)};
	locDrawVectors(aContext, myField, ourSide, ourComponents, ourCellSize, low, clipped);
}

void TVNP_FluidVectorDrawer::Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const
{
	const s32 low[2] = {aCell[0] * 2 - 64, aCell[1] * 2 - 64};
	const s32 high[2] = {aCell[0] * 2 + 64, aCell[1] * 2 + 64};
	locDrawVectors(aContext, myField, ourSide, ourComponents, ourCellSize, low, high);
}
