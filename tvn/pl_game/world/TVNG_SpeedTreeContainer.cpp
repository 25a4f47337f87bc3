/*
 * Reads a map's trees into forests and moves a tree from untouched to one lasting state when an
 * explosion affects it. Load enters each tree in a grid cell by x and z; ApplyExplosion gathers
 * the cells its reach can touch and passes their trees to PrivChangeTree, which picks the outcome
 * from distance and flags. Cells hold index pairs into the forests, not pointers, so both must be
 * filled and cleared together. SendChangedDataToPlayer repeats the stored results to one player.
 */
#include "TVNG_SpeedTreeContainer.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "QC_Debug.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace
{
	// The flags of a tree whose place gives none.
	constexpr u32 locDefaultFlags = 12;
	constexpr u32 locNoBurnModelFlags = 4;
	// Thresholds of explode, burn, scorch and push over, as multiples of the
	// explosion's size, chosen by the size's fractional part.
	constexpr f32 locThresholds[3][4] = {
		{ 0.333f, 0.667f, 1.0f, 0.0f },
		{ 1.0f, 0.0f, 0.0f, 3.0f },
		{ 0.0f, 0.0f, 1.0f, 0.0f },
	};
	constexpr f32 locDegreesPerRadian = 57.295776f;

	constexpr u32 locBit(s32 aBit) { return 1u << aBit; }

	// Clears aBits of the behaviour part and sets the state byte.
	void locSetState(u32& aFlags, u8 aState, u32 aClearedBits)
	{
		// The mask drops the old state byte before the new one goes in. Flags 12 with state 1 and
		// bits 2 and 3 cleared become 0x01000000.
		aFlags = (aFlags & ~aClearedBits & 0x00FFFFFFu) | (u32(aState) << TVNG_SpeedTreeContainer::STATE_SHIFT);
	}

	QC_Vector3f locPlace(const Ice* aPlace)
	{
		return QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myX", aPlace), Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myY", aPlace),
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZ", aPlace));
	}
}

TVNG_SpeedTreeContainer::TVNG_SpeedTreeContainer()
{
	(void)myForests.Init(4, 4);
	for (QC_GrowingArray<TreeRef>& cell : myCells)
		(void)cell.Init(0, 16);
	(void)myQueryCells.Init(4, 16);
}

TVNG_SpeedTreeContainer::~TVNG_SpeedTreeContainer()
{
	PrivClear();
}

void TVNG_SpeedTreeContainer::PrivClear()
{
	for (QC_GrowingArray<TreeRef>& cell : myCells)
		(void)cell.SetSize(0);
	myForests.DeleteAll();
}

bool TVNG_SpeedTreeContainer::Load(const char* aFileName)
{
	PrivClear();
	Ice* file = aFileName && aFileName[0] ? Ice::Create(aFileName) : nullptr;
	if (!file)
	{
		QC_ERROR("TVNG_SpeedTreeContainer::Load(): speedtree.ice missing!");
		return true;
	}
	const Ice* forests = Ice::GetMember(file, "mySpeedTreeForests", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(forests, true);
	for (u32 i = 0; i < count; ++i)
	{
		Forest* forest = new Forest();
		(void)forest->myTrees.Init(256, 512);
		// Set to the place the forest will take in the list. A rejected forest uses up no number,
		// so myIndex always matches the list position that the cell references rely on.
		forest->myIndex = myForests.Count();
		// The players learn of a tree by a one-byte forest index.
		if (myForests.Count() >= ourMaxForests)
		{
			QC_ERROR("TVNG_SpeedTreeContainer::Load(): more than %d forests; the rest are left out", ourMaxForests);
			delete forest;
			break;
		}
		// A false answer comes before any cell has been touched, so deleting the forest leaves no
		// reference to it behind.
		if (PrivReadForest(Ice::GetMemberAtIndex(forests, i), *forest))
			(void)myForests.Add(forest);
		else
			delete forest;
	}
	Ice::Delete(file);
	return true;
}

bool TVNG_SpeedTreeContainer::PrivReadForest(const Ice* aForestData, Forest& aForest) const
{
	const Ice* kinds = Ice::GetMember(aForestData, "mySpeedTrees", Ice::FAIL_SILENT);
	if (!kinds)
		return false;
	const u32 kindCount = Ice::GetNumMembers(kinds, true);
	for (u32 k = 0; k < kindCount; ++k)
	{
		const Ice* kind = Ice::GetMemberAtIndex(kinds, k);
		const Ice* position = Ice::GetMember(kind, "myPosition", Ice::FAIL_SILENT);
		// Decided once per kind from its own position node; when that has no flags, the other
		// places get the default without being asked.
		const bool placesHaveFlags = Ice::GetMember(position, "myBitFlags", Ice::FAIL_SILENT) != nullptr;
		const char* burnModel = Ice::GetMemberValue(kind, "myBurnModel", Ice::FAIL_SILENT);
		const bool burnModelFlag = burnModel && burnModel[0];
		// Without a burnt model a tree cannot be scorched.
		const u32 keptBits = burnModelFlag ? ~0u : ~FLAG_CAN_SCORCH;
		auto add = [&](const QC_Vector3f& aPlace, u32 aFlags) {
			// Tree indices are 16 bits wide, so 65535 is the last one; further trees of the forest
			// are dropped.
			if (aForest.myTrees.Count() >= 0x10000)
				return;
			Tree tree = {};
			tree.myPosition = aPlace;
			tree.myIndex = u16(aForest.myTrees.Count());
			// The top byte is cleared as well, so no value from the file can make a tree start in
			// a changed state.
			tree.myFlags = aFlags & keptBits & 0x00FFFFFFu;
			(void)aForest.myTrees.Add(tree);
		};
		add(locPlace(position), burnModelFlag ? locDefaultFlags : locNoBurnModelFlags);
		const Ice* places = Ice::GetMember(kind, "myInstancePositions", Ice::FAIL_SILENT);
		const u32 placeCount = Ice::GetNumMembers(places, true);
		for (u32 p = 0; p < placeCount; ++p)
		{
			const Ice* place = Ice::GetMemberAtIndex(places, p);
			u32 flags = locDefaultFlags;
			if (placesHaveFlags)
			{
				flags = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myBitFlags", place));
				if (flags == 0)
					flags = locDefaultFlags;
			}
			add(locPlace(place), flags);
		}
	}
	const s32 forestIndex = aForest.myIndex;
	// The method is const, but it fills the container's cells through the cast below; it is more
	// than a reader of aForest.
	for (s32 t = 0; t < aForest.myTrees.Count(); ++t)
	{
		const Tree& tree = aForest.myTrees[t];
		const TreeRef ref = { u16(forestIndex), tree.myIndex };
		(void)const_cast<TVNG_SpeedTreeContainer*>(this)->PrivCell(tree.myPosition.x, tree.myPosition.z).Add(ref);
	}
	return true;
}

s32 TVNG_SpeedTreeContainer::PrivCellIndex(f32 aCoordinate)
{
	// Written as a negation so that a value that is not a number goes to cell 0 too, along with
	// zero and negatives.
	if (!(aCoordinate > 0.0f))
		return 0;
	const f32 cell = aCoordinate / ourCellSize;
	// Compared as a float before the conversion, so a huge coordinate cannot overflow s32. 100
	// gives cell 1, and 2000 (20.8) gives 15.
	return cell >= f32(ourCellsPerSide - 1) ? ourCellsPerSide - 1 : s32(cell);
}

QC_GrowingArray<TVNG_SpeedTreeContainer::TreeRef>& TVNG_SpeedTreeContainer::PrivCell(f32 aX, f32 aZ)
{
	// Rows run along z: x 100 and z 200 give 2 * 16 + 1 = cell 33.
	return myCells[PrivCellIndex(aZ) * ourCellsPerSide + PrivCellIndex(aX)];
}

void TVNG_SpeedTreeContainer::ApplyExplosion(const QC_Vector3f& aPosition, f32 aSize)
{
	// The negated test also turns away a size that is not a number. A size of at least 1 is what
	// PrivChangeTree needs to divide by it.
	if (!(aSize >= 1.0f) || !std::isfinite(aSize) || !std::isfinite(aPosition.x) || !std::isfinite(aPosition.z))
		return;
	// The fraction of the size is a selector: 8.1 takes row 1, 8.2 row 2 and 8 row 0. The
	// tolerance is needed because floats do not hold such fractions exactly.
	const f32 fraction = aSize - std::floor(aSize);
	const s32 row = std::fabs(fraction - 0.1f) < 0.01f ? 1 : std::fabs(fraction - 0.2f) < 0.01f ? 2 : 0;
	const f32(&thresholds)[4] = locThresholds[row];
	// The widest band sets the search: size 8.1 in row 1 reaches 3 * 8.1 = 24.3 units, size 8 in
	// row 0 only 8.
	f32 largest = 0.0f;
	for (f32 threshold : thresholds)
		largest = threshold > largest ? threshold : largest;
	const f32 reach = aSize * largest;

	(void)myQueryCells.SetSize(0);
	(void)myQueryCells.Add(&PrivCell(aPosition.x, aPosition.z));
	// A lattice of points one cell apart over the square, its far edges
	// included, finds every cell the square touches.
	// Points beyond the grid fall in its border cells, so the lattice
	// stays within one cell of it.
	const f32 low = -ourCellSize;
	const f32 high = ourCellSize * f32(ourCellsPerSide + 1);
	// The clamp bounds the walk to 19 points a side. Without it a huge size would run far outside
	// the grid, up to floats where adding 96 no longer changes the value.
	const f32 minX = std::fmin(std::fmax(aPosition.x - reach, low), high);
	const f32 maxX = std::fmin(std::fmax(aPosition.x + reach, low), high);
	const f32 minZ = std::fmin(std::fmax(aPosition.z - reach, low), high);
	const f32 maxZ = std::fmin(std::fmax(aPosition.z + reach, low), high);
	// The last step lands exactly on maxX, which ends the loop: from 50 to 200 the points are 50,
	// 146 and 200.
	for (f32 x = minX;; x = x + ourCellSize < maxX ? x + ourCellSize : maxX)
	{
		for (f32 z = minZ;; z = z + ourCellSize < maxZ ? z + ourCellSize : maxZ)
		{
			(void)myQueryCells.AddUnique(&PrivCell(x, z));
			if (z >= maxZ)
				break;
		}
		if (x >= maxX)
			break;
	}

	for (QC_GrowingArray<TreeRef>* cell : myQueryCells)
	{
		for (const TreeRef& ref : *cell)
			PrivChangeTree(myForests[ref.myForest]->myTrees[ref.myTree], aPosition, aSize, thresholds, largest);
	}
}

void TVNG_SpeedTreeContainer::PrivChangeTree(Tree& aTree, const QC_Vector3f& aPosition, f32 aSize, const f32 (&someThresholds)[4],
	f32 aLargest) const
{
	u32& flags = aTree.myFlags;
	// A tree with neither the explode nor the scorch bit is left alone, whatever its other bits
	// say.
	if (aTree.GetState() != STATE_UNTOUCHED || (flags & (FLAG_CAN_EXPLODE | FLAG_CAN_SCORCH)) == 0)
		return;
	const f32 dx = aTree.myPosition.x - aPosition.x;
	const f32 dy = aTree.myPosition.y - aPosition.y;
	const f32 dz = aTree.myPosition.z - aPosition.z;
	// Distance in multiples of the size, height included, to match the table. A tree 6 units from
	// a size 8 explosion has g = 0.75, which in row 0 is the scorch band.
	const f32 g = std::sqrt(dx * dx + dy * dy + dz * dz) / aSize;
	if (g >= aLargest)
		return;
	// A tree in the first band that cannot explode goes on to the next band that holds g. From
	// there on the band is final: a tree lacking that band's flag stays untouched. A threshold of
	// 0 never matches, as g is not negative.
	if ((g < someThresholds[0] && (flags & FLAG_CAN_EXPLODE)) || (flags & FLAG_ALWAYS_EXPLODES))
	{
		locSetState(flags, STATE_EXPLODED, locBit(2) | locBit(3) | locBit(4) | locBit(8) | locBit(9));
	}
	else if (g < someThresholds[1])
	{
		if ((flags & FLAG_CAN_BURN) && (flags & (locBit(11) | locBit(12))) == 0)
			locSetState(flags, STATE_BURNING, locBit(3) | locBit(4) | locBit(8) | locBit(9) | locBit(11));
	}
	else if (g < someThresholds[2])
	{
		if (flags & FLAG_CAN_SCORCH)
		{
			locSetState(flags, STATE_SCORCHED, locBit(3) | locBit(8) | locBit(12));
			aTree.myScorchMarker = 255;
		}
	}
	else if (g < someThresholds[3])
	{
		if (flags & FLAG_CAN_PUSH_OVER)
		{
			const f32 planar = std::sqrt(dx * dx + dz * dz);
			// The heading points from the explosion to the tree, so the tree falls away from it: 0
			// along +z, positive towards +x, cut to whole degrees. With the explosion straight
			// above or below there is no direction, and 0 is used.
			aTree.myPushOverHeading = planar > 0.0f ? s16(s32(std::atan2(dx / planar, dz / planar) * locDegreesPerRadian)) : 0;
			locSetState(flags, STATE_PUSHED_OVER, locBit(4) | locBit(8) | locBit(9));
			flags |= locBit(10);
		}
	}
}

bool TVNG_SpeedTreeContainer::SendChangedDataToPlayer(PLCO_IPlayer& aPlayer) const
{
	for (const Forest* forest : myForests)
	{
		for (const Tree& tree : forest->myTrees)
		{
			// The narrowing below loses nothing: Load keeps forest indices under 256, and the
			// scorch marker is 0 or 255.
			if (tree.GetState() != STATE_UNTOUCHED)
				(void)aPlayer.SpeedTreeStateChange(u8(forest->myIndex), tree.myIndex, tree.myPushOverHeading, tree.GetState(),
					u8(tree.myScorchMarker));
		}
	}
	return true;
}
