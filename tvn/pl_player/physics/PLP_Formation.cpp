/*
 * Turns a group order into one slot per unit, up to the slot limit, in a shared static list.
 * Compute empties the list, lets one shape builder append ideal positions, then has FitToGround
 * move them to usable ground. Slot i belongs to unit i throughout, so the builders must append in
 * unit order. Fitting also runs in that order: a slot that has found its place becomes an obstacle
 * for the later ones, which gives the first units the best spots.
 */
#include "PLP_Formation.h"

#include "PLP_CoverMap.h"

#include <cmath>
#include <vector>

namespace
{
	constexpr f32 locBlockTurn = 1.570795f;
	constexpr f32 locLineTurn = 1.57f;
	constexpr f32 locPi = 3.1415927f;
	constexpr f32 locTwoPi = 6.2831855f;
	constexpr f32 locCircleScale = 1.3f;
	constexpr f32 locCircleAngleScale = 1.05f;
	constexpr f32 locRingStep = 10.0f;
	constexpr f32 locRingLimit = 164.7f;
	constexpr f32 locNearLimit = 30.0f;
	constexpr f32 locSecondStart = 3.0f;
	constexpr s32 locRingDirections = 16;
	constexpr f32 locDirectionStep = 0.3926991f;

	// aVector turned about the vertical by anAngle (heading atan2(x, z) grows).
	QC_Vector3f Turn(const QC_Vector3f& aVector, f32 anAngle)
	{
		// The length is kept. A quarter turn takes (0, 0, 1) to (1, 0, 0), so the heading grows
		// from 0 to pi / 2.
		const f32 c = std::cos(anAngle);
		const f32 s = std::sin(anAngle);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, -aVector.x * s + aVector.z * c);
	}
	f32 HeadingOf(const QC_Vector3f& aDirection) { return std::atan2(aDirection.x, aDirection.z); }
	f32 FlatDistance2(const QC_Vector3f& a, const QC_Vector3f& b)
	{
		const f32 dx = a.x - b.x;
		const f32 dz = a.z - b.z;
		return dx * dx + dz * dz;
	}
}

bool PLP_Formation::PrivAddSlot(const QC_Vector3f& aPosition, f32 aSize, f32 aHeading)
{
	// A zero grow step marks a list that has not been set up yet, so the first slot added does it.
	if (ourSlots.GetGrowStep() == 0)
		(void)ourSlots.Init(64, 64);
	if (ourSlots.Count() >= ourMaxSlots)
		return false; // a slot that does not fit is dropped
	PLP_FormationSlot slot;
	slot.myPosition = aPosition;
	slot.mySize = aSize;
	slot.myHeading = aHeading;
	return ourSlots.Add(slot);
}

bool PLP_Formation::Compute(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection,
	s32 aType, s32 aCurrentType, const PLP_FormationGround& aGround, bool aCheckFlag, f32 aSearchValue)
{
	ClearSlots();
	// If the current type is itself TYPE_CURRENT or an unknown value, the switch falls to its
	// default and builds a line.
	const s32 type = aType == TYPE_CURRENT ? aCurrentType : aType;
	switch (type)
	{
	case TYPE_BLOCK: Block(aUnits, aTarget, aDirection); break;
	case TYPE_CIRCLE: Circle(aUnits, aTarget, aDirection); break;
	default: Line(aUnits, aTarget, aDirection); break;
	}
	return FitToGround(aUnits, aTarget, aGround, aCheckFlag, aSearchValue);
}

// Fills rows of ceil(sqrt(count)) units from the front backwards: 5 units give 3 columns, so rows
// of 3 and 2. The last row may be short and is not centred on its own.
void PLP_Formation::Block(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection)
{
	const s32 count = aUnits.Count();
	if (count == 0)
		return;
	// 1.
	if (count == 1)
	{
		(void)PrivAddSlot(aTarget, aUnits[0].mySize, 0.0f);
		return;
	}
	// 2.
	const s32 columns = s32(std::ceil(std::sqrt(f32(count))));
	const QC_Vector3f side = Turn(aDirection, locBlockTurn);
	const QC_Vector3f back(-aDirection.x, -aDirection.y, -aDirection.z);
	// 3.
	const s32 first = ourSlots.Count();
	QC_Vector3f origin(0.0f, 0.0f, 0.0f);
	f32 widest = 0.0f;
	f32 depths = 0.0f;
	for (s32 rowStart = 0; rowStart < count; rowStart += columns)
	{
		const s32 rowEnd = rowStart + columns < count ? rowStart + columns : count;
		f32 depth = 0.0f;
		f32 width = 0.0f;
		for (s32 i = rowStart; i < rowEnd; ++i)
		{
			depth = std::fmax(depth, aUnits[i].mySize);
			width += 2.0f * aUnits[i].mySize;
		}
		origin = origin + back * depth;
		widest = std::fmax(widest, width);
		depths += depth;
		QC_Vector3f cursor = origin;
		for (s32 i = rowStart; i < rowEnd; ++i)
		{
			// Half the unit's width goes before the slot and half after it, so neighbours of sizes
			// 2 and 3 stand 5 apart.
			cursor = cursor + side * aUnits[i].mySize;
			(void)PrivAddSlot(cursor, aUnits[i].mySize, 0.0f);
			cursor = cursor + side * aUnits[i].mySize;
		}
	}
	// 4.
	const QC_Vector3f shift = aTarget - side * (widest * 0.5f) - back * (depths * 0.5f);
	const f32 heading = HeadingOf(aDirection);
	// The rows were built from a zero origin because widest and depths are known only after the
	// last row. Four units of size 2 facing +z give widest 8 and depths 4, so the shift is the
	// target plus about -4 in x and 2 in z; the slots end near x -2 and 2, z 0 and -2 from the
	// target.
	for (s32 i = first; i < ourSlots.Count(); ++i)
	{
		ourSlots[i].myPosition = ourSlots[i].myPosition + shift;
		ourSlots[i].myHeading = heading;
	}
}

void PLP_Formation::Line(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection)
{
	f32 total = 0.0f;
	for (const PLP_FormationUnit& unit : aUnits)
		total += 2.0f * unit.mySize;
	QC_Vector3f side = Turn(aDirection, locLineTurn);
	// Keeping side.x from being negative makes the first unit take the +x end whether the order
	// faces +z or -z, so the line does not mirror when the direction reverses.
	if (side.x < 0.0f)
		side = side * -1.0f;
	const f32 heading = HeadingOf(aDirection);
	// This is the width already used by earlier units. Sizes 1, 2, 1 give total 8 and offsets 3, 0
	// and -3 along side.
	f32 before = 0.0f;
	for (const PLP_FormationUnit& unit : aUnits)
	{
		(void)PrivAddSlot(aTarget + side * (total * 0.5f - (before + unit.mySize)), unit.mySize, heading);
		before += 2.0f * unit.mySize;
	}
}

void PLP_Formation::Circle(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection)
{
	const s32 count = aUnits.Count();
	if (count == 0)
		return;
	f32 sizes = 0.0f;
	for (const PLP_FormationUnit& unit : aUnits)
		sizes += unit.mySize;
	// The circumference becomes 2.6 times the summed sizes, against 2 times for the units' widths,
	// which leaves 30 percent spare. Four units of size 2 get a radius of about 3.3.
	const f32 radius = sizes / locPi * locCircleScale;
	f32 angle = HeadingOf(aDirection);
	for (const PLP_FormationUnit& unit : aUnits)
	{
		const QC_Vector3f offset(std::sin(locCircleAngleScale * angle) * radius, 0.0f, std::cos(locCircleAngleScale * angle) * radius);
		(void)PrivAddSlot(aTarget + offset, unit.mySize, angle);
		angle += locTwoPi / f32(count);
		if (angle > locTwoPi)
			angle -= locTwoPi;
	}
}

void PLP_Formation::PrivAssignCover(const QC_GrowingArray<PLP_FormationUnit>& aUnits, s32 aCount, const PLP_FormationGround& aGround, f32 aRadius)
{
	// The units' held points in slot order, given back to the units after.
	std::vector<PLP_CoverPoint*> held(size_t(aCount), nullptr);
	// AssignCoverPoints needs one contiguous array of pointers, while the units keep theirs in
	// separate places, so they are copied in here and written back below. The caller guarantees a
	// cover map and at least one slot.
	for (s32 i = 0; i < aCount; ++i)
		held[size_t(i)] = aUnits[i].myCoverPoint ? *aUnits[i].myCoverPoint : nullptr;
	(void)aGround.GetCoverMap()->AssignCoverPoints(aRadius, held.data(), &ourSlots[0], u32(aCount), aGround.GetCoverGroundGrid());
	for (s32 i = 0; i < aCount; ++i)
	{
		if (aUnits[i].myCoverPoint)
			*aUnits[i].myCoverPoint = held[size_t(i)];
		else
			PLP_CoverMap::ReleasePoint(held[size_t(i)], &ourSlots[i]); // no unit to hold it
	}
}

bool PLP_Formation::FitToGround(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const PLP_FormationGround& aGround,
	bool aCheckFlag, f32 aSearchValue)
{
	if (aUnits.Count() == 0)
		return true;
	// There can be fewer slots than units, because PrivAddSlot drops those beyond ourMaxSlots.
	const s32 count = aUnits.Count() < ourSlots.Count() ? aUnits.Count() : ourSlots.Count();
	const bool singleFlag = aUnits.Count() == 1;
	std::vector<bool> placed(size_t(count), false);
	// Infantry first takes cover: the slots move onto free cover points.
	if (aCheckFlag && count > 0 && aUnits[0].myPathType == 0 && aGround.GetCoverMap())
		PrivAssignCover(aUnits, count, aGround, aSearchValue);
	// 1. A first unit whose target is blocked gathers the others on its slot.
	const PLP_FormationUnit& lead = aUnits[0];
	if (count > 0 && !lead.myAirFlag && aGround.IsBlocked(lead.myMovementClass, aTarget))
		for (s32 i = 1; i < count; ++i)
			ourSlots[i].myPosition = ourSlots[0].myPosition;
	for (s32 i = 0; i < count; ++i)
	{
		const PLP_FormationUnit& unit = aUnits[i];
		PLP_FormationSlot& slot = ourSlots[i];
		// This matters for a single unit: a way out of a blocked target has to cross the
		// obstacle's edge, so the crossing test is skipped then.
		const bool targetBlockedFlag = !unit.myAirFlag && aGround.IsBlocked(unit.myMovementClass, aTarget);
		// 2.
		QC_Vector3f search(aTarget.x - slot.myPosition.x, 0.0f, aTarget.z - slot.myPosition.z);
		// A slot exactly on the target has no direction to normalize, so +z stands in.
		if (search.Length2() > 0.0f)
			search.Normalize();
		else
			search = QC_Vector3f(0.0f, 0.0f, 1.0f);
		// 3. Rings out to 30 units, then again from 3 units the other way.
		bool secondFlag = false;
		bool placedFlag = false;
		// Radius 0 tries the slot's own position first, so a slot that already fits stays put. In
		// each ring the first direction tried is search, which at first points towards the target.
		for (f32 radius = 0.0f; radius < locRingLimit && !placedFlag; radius += locRingStep)
			for (s32 k = 0; k < locRingDirections && !placedFlag; ++k)
			{
				const QC_Vector3f turned = Turn(search, f32(k) * locDirectionStep);
				const QC_Vector3f candidate = slot.myPosition + turned * radius;
				if (!secondFlag && FlatDistance2(candidate, slot.myPosition) > locNearLimit * locNearLimit)
				{
					secondFlag = true;
					search = search * -1.0f;
					// The loop's own step follows the break, so -7 becomes 3. The second pass then
					// tries 3, 13 and so on up to 163, the last value below the limit.
					radius = locSecondStart - locRingStep;
					break;
				}
				// 4.
				if (!aGround.IsPlayable(candidate) || (!unit.myAirFlag && aGround.IsBlocked(unit.myMovementClass, candidate)))
					continue;
				// 5.
				if (singleFlag)
				{
					if (!unit.myAirFlag && !targetBlockedFlag && aGround.CrossesObstacle(unit.myMovementClass, aTarget, candidate))
						continue;
				}
				else
				{
					bool tooCloseFlag = false;
					for (s32 j = 0; j < i && !tooCloseFlag; ++j)
					{
						if (!placed[size_t(j)])
							continue;
						// Sizes act as radii: 2 and 3 give a reach of 5, and a distance of exactly
						// 5 is accepted.
						const f32 reach = ourSlots[j].mySize + slot.mySize;
						tooCloseFlag = FlatDistance2(candidate, ourSlots[j].myPosition) < reach * reach;
					}
					if (tooCloseFlag || aGround.IsOccupied(candidate, aUnits, unit))
						continue;
				}
				// 6.
				slot.myPosition = candidate;
				// If no candidate passes, the slot keeps its position and its placed entry stays
				// false, so later slots ignore it when they check their spacing.
				placedFlag = true;
				placed[size_t(i)] = true;
			}
	}
	return false;
}
