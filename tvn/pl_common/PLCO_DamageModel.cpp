/*
 * Sorts a hit direction into one of six armour sides by the target's orientation, and looks cells
 * up in a forest bit map one cell narrower than the height grid.
 */
#include "PLCO_DamageModel.h"

#include "QC_Matrix33.h"

#include <cmath>

namespace
{
	// cos 45 degrees: beyond it a direction counts as mostly along an axis.
	const f32 locAxisLimit = 0.7071f;
	// Width of the height grid whose cell indexes IsForestCell takes.
	const u32 locHeightGridWidth = PLCO_DamageModel::ourGroundMapSize + 1;
	const u32 locLastMapCell = PLCO_DamageModel::ourGroundMapSize - 1;
}

s32 PLCO_DamageModel::GetArmorSide(const QC_Matrix33& anOrientation, const QC_Vector3f& aDirection)
{
	QC_Vector3f local(anOrientation.GetRow(0).Dot(aDirection), anOrientation.GetRow(1).Dot(aDirection),
		anOrientation.GetRow(2).Dot(aDirection));
	// Negated so that NaN, like a zero vector, yields front.
	if (!(local.Length2() > 0.0f))
		return ARMOR_FRONT;
	local.Normalize();
	if (local.y > locAxisLimit)
		return ARMOR_TOP;
	if (local.y < -locAxisLimit)
		return ARMOR_BOTTOM;

	const f32 horizontalLength = std::sqrt(local.x * local.x + local.z * local.z);
	if (!(horizontalLength > 0.0f))
		return ARMOR_FRONT;
	// Dividing by the horizontal length removes the tilt: local (0.48, 0.6, 0.64) gives forward
	// 0.8, front, where the raw 0.64 would miss the limit and fall through to right.
	const f32 forward = local.z / horizontalLength;
	const f32 side = local.x / horizontalLength;
	if (forward > locAxisLimit)
		return ARMOR_FRONT;
	if (forward < -locAxisLimit)
		return ARMOR_REAR;
	return side >= 0.0f ? ARMOR_RIGHT : ARMOR_LEFT;
}

bool PLCO_DamageModel::IsForestCell(u32 aCell, const u8* aForestMap)
{
	if (!aForestMap)
		return false;
	// The height grid's extra last column and row have no map cell, so they take their
	// neighbour's.
	u32 column = aCell % locHeightGridWidth;
	u32 row = aCell / locHeightGridWidth;
	if (column > locLastMapCell)
		column = locLastMapCell;
	if (row > locLastMapCell)
		row = locLastMapCell;
	return (aForestMap[row * ourGroundMapSize + column] & ourForestBit) != 0;
}

bool PLCO_DamageModel::IsInForestMap(s32 aColumn, s32 aRow)
{
	const s32 last = s32(locLastMapCell);
	// Column 0 and row 0 count as outside.
	return aColumn >= 1 && aColumn <= last && aRow >= 1 && aRow <= last;
}
