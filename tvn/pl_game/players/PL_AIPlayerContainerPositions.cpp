// Formation and approach positions of the bot container (see the header).
#include "PL_AIPlayerContainer.h"

#include "PLCO_Map.h"
#include "PLG_MatchContext.h"
#include "QC_GrowingArray.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>

namespace
{
	constexpr s32 locHelicopters = 3;
	// The common placement search's shifts.
	constexpr f32 locShiftStep = 3.0f;
	constexpr f32 locLastShift = 48.0f;
	constexpr f32 locFinalShift = 51.0f;
	// The spread's circles.
	constexpr f32 locSpreadLimit = 164.7f;
	constexpr f32 locSpreadGrowth = 10.0f;
	constexpr f32 locFlipDistance = 30.0f;
	constexpr f32 locFlipRadius = 3.0f;
	constexpr f32 locSpreadTurn = 0.3926991f;
	constexpr f32 locSpreadSpacing = 8.0f;
	// The approach rows behind the destination.
	constexpr f32 locRowOffsets[] = {0.0f, -8.0f, -16.0f, -24.0f, -32.0f};

	// Null when there is no mesh or it lacks the layer; the two tests below then find nothing
	// blocked. The path type is used directly as the layer number.
	const TVNO_NavMeshManager* locMesh(s32 aPathType)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh && mesh->HasLayer(aPathType) ? mesh : nullptr;
	}

	// Inside a blocking cell of the layer (none without the layer).
	bool locInsideBlocked(const QC_Vector3f& aPosition, s32 aPathType)
	{
		const TVNO_NavMeshManager* mesh = locMesh(aPathType);
		return mesh && !mesh->IsPositionFree(aPosition, aPathType);
	}

	bool locCrossesBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, s32 aPathType)
	{
		const TVNO_NavMeshManager* mesh = locMesh(aPathType);
		return mesh && mesh->CrossesBlockingEdge(aFrom, aTo, aPathType);
	}

	// A zero vector comes back unchanged instead of being divided by its length; PrivSpread passes
	// one for its first unit.
	QC_Vector3f locNormalised(const QC_Vector3f& aVector)
	{
		const f32 length = aVector.Length();
		return length > 0.0f ? aVector * (1.0f / length) : aVector;
	}

	f32 locPlanarDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}
}

s32 PL_AIPlayerContainer::GetMovementLayer(s32 aMovementClass)
{
	switch (aMovementClass)
	{
	case 0: return 1;
	case 2: return 2;
	case locHelicopters: return -1;
	default: return 0;
	}
}

// Undoes GetMovementLayer for the three layers: path type 0 becomes class 1, whose layer is 0
// again. Passing a path type where a class is expected would swap infantry and ground vehicles.
s32 PL_AIPlayerContainer::GetPathTypeClass(s32 aPathType)
{
	switch (aPathType)
	{
	case 0: return 1;
	case 1: return 0;
	case 2: return 2;
	default: return locHelicopters;
	}
}

PL_CAI_Bounds PL_AIPlayerContainer::GetMapExtent()
{
	PL_CAI_Bounds bounds;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
	{
		// Finite limits near the largest f32, so an ordinary position passes the comparison in
		// IsPositionBlocked.
		bounds.myMaxX = bounds.myMaxZ = 3.0e38f;
		bounds.myMinX = bounds.myMinZ = -3.0e38f;
		return bounds;
	}
	// The playable rectangle's cells times 3, edges inside (as
	// PLCO_Map::IsInsidePlayableArea).
	const s32* area = map->GetPlayableArea();
	bounds.myMinX = f32(area[0]) * 3.0f;
	bounds.myMinZ = f32(area[1]) * 3.0f;
	bounds.myMaxX = f32(area[2]) * 3.0f;
	bounds.myMaxZ = f32(area[3]) * 3.0f;
	return bounds;
}

bool PL_AIPlayerContainer::IsPositionBlocked(f32 anX, f32 aZ, s32 aMovementClass, const PL_CAI_Bounds& aBounds, bool anInitFlag,
	const TVNO_NavMeshManager* aMesh)
{
	// Written as a negated inside test so that a NaN coordinate counts as blocked. It comes before
	// the class test, so helicopters are held to the bounds too.
	if (!(anX >= aBounds.myMinX && anX <= aBounds.myMaxX && aZ >= aBounds.myMinZ && aZ <= aBounds.myMaxZ))
		return true;
	const s32 layer = GetMovementLayer(aMovementClass);
	if (layer < 0)
		return false;
	if (anInitFlag && anX > 380.0f && anX < 408.0f && aZ > 649.0f && aZ < 678.0f)
		return false;
	const TVNO_NavMeshManager* mesh = aMesh ? aMesh : TVNO_NavMeshManager::GetInstance();
	return mesh && mesh->HasLayer(layer) && !mesh->IsPositionFree(QC_Vector3f(anX, 0.0f, aZ), layer);
}

bool PL_AIPlayerContainer::IsPositionBlocked(const QC_Vector3f& aPosition, s32 aPathType)
{
	return IsPositionBlocked(aPosition.x, aPosition.z, GetPathTypeClass(aPathType), GetMapExtent());
}

bool PL_AIPlayerContainer::ArePositionsFree(const QC_Vector3f* someOffsets, const QC_Vector3f& aCentre, s32 aCount, const s32* somePathTypes)
{
	for (s32 i = 0; i < aCount; ++i)
	{
		if (IsPositionBlocked(aCentre + someOffsets[i], somePathTypes[i]))
			return false;
	}
	return true;
}

void PL_AIPlayerContainer::PrivPlaceFormation(s32 aCount, const QC_Vector3f& aCentre, const QC_Vector3f* someOffsets, QC_Vector3f* somePositions,
	const s32* somePathTypes, f32 aDirectionX, f32 aDirectionZ)
{
	const QC_Vector3f along(aDirectionX, 0.0f, aDirectionZ);
	const QC_Vector3f across(aDirectionZ, 0.0f, -aDirectionX);
	// Writes somePositions when the whole formation fits, and otherwise leaves them untouched for
	// the next shift.
	auto place = [&](const QC_Vector3f& aShift) {
		const QC_Vector3f centre = aCentre + aShift;
		if (!ArePositionsFree(someOffsets, centre, aCount, somePathTypes))
			return false;
		for (s32 i = 0; i < aCount; ++i)
			somePositions[i] = centre + someOffsets[i];
		return true;
	};
	if (place(QC_Vector3f(0.0f, 0.0f, 0.0f)))
		return;
	for (f32 k = locShiftStep; k <= locLastShift; k += locShiftStep)
	{
		if (place(along * k) || place(along * -k))
			return;
	}
	if (place(along * locFinalShift))
		return;
	for (f32 k = locShiftStep; k <= locLastShift; k += locShiftStep)
	{
		if (place(across * k) || place(across * -k))
			return;
	}
	// All 66 tested placements failed: 1 unshifted, 32 along, 1 at 51 and 32 across. The formation
	// is put 51 across without a test, and SpreadPositions then moves the units singly.
	for (s32 i = 0; i < aCount; ++i)
		somePositions[i] = aCentre + across * locFinalShift + someOffsets[i];
	SpreadPositions(somePositions, aCount, somePathTypes);
}

void PL_AIPlayerContainer::GetGridFormationPositions(s32 aCount, const QC_Vector3f& aCentre, QC_Vector3f* somePositions, const s32* somePathTypes,
	f32 aSpacing, f32 aDirectionX, f32 aDirectionZ)
{
	if (aCount <= 0)
		return;
	// Seven units: 2.65 + 0.5 cuts to 3 rows, and (7 + 2) / 3 gives 3 columns. The early return
	// guarantees at least one row, so the divisions never meet a zero.
	const s32 rows = s32(std::sqrt(f32(aCount)) + 0.5f);
	const s32 columns = (aCount + rows - 1) / rows;
	QC_GrowingArray<QC_Vector3f> offsets;
	offsets.Init(aCount, 1);
	for (s32 i = 0; i < aCount; ++i)
	{
		const f32 row = f32(i / columns);
		const f32 column = f32(i % columns);
		// With direction (0, 1) and spacing 10, unit 5 of seven has row 1 and column 2, which
		// gives the offset (-20, 0, 10).
		offsets.Add(QC_Vector3f(aSpacing * (column * -aDirectionZ + row * aDirectionX), 0.0f, aSpacing * (column * aDirectionX + row * aDirectionZ)));
	}
	PrivPlaceFormation(aCount, aCentre, offsets.GetData(), somePositions, somePathTypes, aDirectionX, aDirectionZ);
}

void PL_AIPlayerContainer::GetLineFormationPositions(s32 aCount, const QC_Vector3f& aCentre, QC_Vector3f* somePositions, const s32* somePathTypes,
	f32 aSpacing, f32 aDirectionX, f32 aDirectionZ)
{
	if (aCount <= 0)
		return;
	QC_GrowingArray<QC_Vector3f> offsets;
	offsets.Init(aCount, 1);
	for (s32 i = 0; i < aCount; ++i)
	{
		// Unit 2t - 1 on the right at t spacings, unit 2t on the left.
		const f32 t = f32((i + 1) / 2);
		// Unit 0 has t = 0, so its side does not matter and it takes the centre. For direction (0,
		// 1) and spacing 10, unit 3 lies at x = 20.
		const f32 side = i % 2 == 1 ? 1.0f : -1.0f;
		offsets.Add(QC_Vector3f(side * t * aSpacing * aDirectionZ, 0.0f, -side * t * aSpacing * aDirectionX));
	}
	PrivPlaceFormation(aCount, aCentre, offsets.GetData(), somePositions, somePathTypes, aDirectionX, aDirectionZ);
}

void PL_AIPlayerContainer::GetApproachPositions(const QC_Vector3f& aStart, s32 aCount, const QC_Vector3f& aDestination, QC_Vector3f* somePositions,
	const s32* somePathTypes, f32 aSpacing, f32 aSideX, f32 aSideZ)
{
	PLG_MatchContext* match = PLG_MatchContext::Current();
	const QC_Vector3f toward = locNormalised(aDestination - aStart);
	// The sides are the given direction after a quarter turn: (0, 1) gives +x for side A and -x
	// for side B.
	const QC_Vector3f sideA(aSideZ, 0.0f, -aSideX);
	const QC_Vector3f sideB(-aSideZ, 0.0f, aSideX);
	s32 placed = 0;
	// Tests the candidate for the next unit without a place, whose path type is
	// somePathTypes[placed]. It may be called only while placed < aCount, hence the repeated
	// checks in the loop.
	auto tryPlace = [&](const QC_Vector3f& aCandidate) {
		if (locInsideBlocked(aCandidate, somePathTypes[placed]) || (match && match->LineHitsGameObject(aStart, aCandidate)))
			return false;
		somePositions[placed++] = aCandidate;
		return true;
	};
	for (const f32 offset : locRowOffsets)
	{
		if (placed >= aCount)
			break;
		const QC_Vector3f middle = aDestination + toward * offset;
		(void)tryPlace(middle);
		// A side closes for this row at its first refused place while the other goes on; the next
		// row opens both again. A refused middle closes neither.
		bool openA = true;
		bool openB = true;
		for (s32 e = 1; e <= aCount && placed < aCount; ++e)
		{
			if (openA)
				openA = tryPlace(middle + sideA * (f32(e) * aSpacing));
			if (openB && placed < aCount)
				openB = tryPlace(middle + sideB * (f32(e) * aSpacing));
		}
	}
	if (placed >= aCount)
		return;
	// The remaining units share the destination, which also becomes the reference of the spread.
	// Their direction is therefore zero and their candidates are the destination itself.
	for (s32 i = placed; i < aCount; ++i)
		somePositions[i] = aDestination;
	SpreadPositionsFrom(somePositions + placed, aCount - placed, somePathTypes + placed, aStart);
}

void PL_AIPlayerContainer::SpreadPositions(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes)
{
	PrivSpread(somePositions, aCount, somePathTypes, nullptr);
}

void PL_AIPlayerContainer::SpreadPositionsFrom(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes, const QC_Vector3f& aStart)
{
	PrivSpread(somePositions, aCount, somePathTypes, &aStart);
}

// Searches outward for each unit in turn, sixteen points to a circle, and takes the first point
// that passes the tests. Results in placed restrict later units, so the order of the units
// matters. A unit that finds nothing keeps its incoming position and is not entered in placed.
void PL_AIPlayerContainer::PrivSpread(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes, const QC_Vector3f* aStart)
{
	if (aCount <= 0)
		return;
	// Copied, because the loop may overwrite the first unit's entry.
	const QC_Vector3f reference = somePositions[0];
	QC_GrowingArray<QC_Vector3f> placed;
	placed.Init(aCount, 1);
	for (s32 k = 0; k < aCount; ++k)
	{
		const s32 pathType = somePathTypes[k];
		const QC_Vector3f position = somePositions[k];
		const bool blockedFlag = locInsideBlocked(position, pathType);
		const QC_Vector3f away = position - reference;
		const QC_Vector3f d = locNormalised(away);
		// The first circle is as wide as the unit's distance from the reference; a unit already
		// 164.7 or more away is left where it is.
		f32 radius = away.Length();
		QC_Vector3f candidate = position;
		bool flippedFlag = false;
		bool acceptedFlag = false;
		while (radius < locSpreadLimit && !acceptedFlag)
		{
			f32 vx = d.x;
			f32 vz = d.z;
			const f32 lengthSquared = vx * vx + vz * vz;
			if (lengthSquared > 0.00001f)
			{
				const f32 scale = 1.0f / std::sqrt(lengthSquared);
				vx *= scale;
				vz *= scale;
			}
			else
				vx = vz = 0.0f;
			for (s32 a = 0; a < 16 && !acceptedFlag; ++a)
			{
				// Once per unit, when the last candidate lay more than 30 away, the search
				// restarts close in at radius 3, facing the reference. Later circles then have the
				// radii 13, 23 and so on up to 163.
				if (!flippedFlag && locPlanarDistance(candidate, position) > locFlipDistance)
				{
					flippedFlag = true;
					vx = -d.x;
					vz = -d.z;
					radius = locFlipRadius;
				}
				// The turn is applied to the already turned vector, so the headings add up: 0, 1,
				// 3, 6, 10 eighths of pi and so on. On a circle without a restart this still
				// visits each of the sixteen directions once.
				const f32 angle = f32(a) * locSpreadTurn;
				const f32 turnedX = vx * std::cos(angle) + vz * std::sin(angle);
				vz = vz * std::cos(angle) - vx * std::sin(angle);
				vx = turnedX;
				candidate = position + QC_Vector3f(vx, 0.0f, vz) * radius;
				if (locInsideBlocked(candidate, pathType))
					continue;
				// With a start given, the straight line is checked from there. Without one it runs
				// from the reference, and is skipped for a unit whose own place was blocked.
				if (aStart ? locCrossesBlocked(*aStart, candidate, pathType) : !blockedFlag && locCrossesBlocked(reference, candidate, pathType))
					continue;
				bool crowdedFlag = false;
				for (s32 i = 0; aCount >= 2 && i < placed.Count() && !crowdedFlag; ++i)
					crowdedFlag = locPlanarDistance(placed[i], candidate) < locSpreadSpacing;
				if (crowdedFlag)
					continue;
				somePositions[k] = candidate;
				placed.Add(candidate);
				acceptedFlag = true;
			}
			if (!acceptedFlag)
				radius += locSpreadGrowth;
		}
	}
}
