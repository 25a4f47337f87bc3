// The trees of the map's forests as the simulation sees them: each tree's
// place, behaviour flags and state, changed by explosions (ApplyExplosion)
// and told to players who join later (SendChangedDataToPlayer). Models and
// sizes are the client's.
//
// The tree file (a map's "mySpeedTreeForest", compiled data) lists forests
// ("mySpeedTreeForests"), each a list of tree kinds ("mySpeedTrees") with the
// kind's own tree at "myPosition" and more at "myInstancePositions". A
// tree's flags word holds behaviour bits below and its state in the top
// byte:
//   bit 1 (2)    explodes whenever an explosion reaches it
//   bit 2 (4)    can explode            bit 3 (8)    can be scorched
//   bit 4 (16)   can burn               bit 9 (512)  can be pushed over
//   state        0 untouched, 1 exploded, 2 burning, 4 scorched, 8 pushed over
// A changed tree never changes again.
//
// Trees are found through a 16 x 16 grid of 96-unit cells from (0, 0); a
// place outside it counts in the nearest border cell. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_IPlayer;

class TVNG_SpeedTreeContainer
{
public:
	enum : u32
	{
		FLAG_ALWAYS_EXPLODES = 1u << 1,
		FLAG_CAN_EXPLODE = 1u << 2,
		FLAG_CAN_SCORCH = 1u << 3,
		FLAG_CAN_BURN = 1u << 4,
		FLAG_CAN_PUSH_OVER = 1u << 9,
		STATE_SHIFT = 24,
	};
	enum : u8
	{
		STATE_UNTOUCHED = 0,
		STATE_EXPLODED = 1,
		STATE_BURNING = 2,
		STATE_SCORCHED = 4,
		STATE_PUSHED_OVER = 8,
	};
	static constexpr s32 ourCellsPerSide = 16;
	static constexpr f32 ourCellSize = 96.0f;
	static constexpr s32 ourMaxForests = 256;

	struct Tree
	{
		QC_Vector3f myPosition;
		u16 myIndex;
		// Degrees.
		s16 myPushOverHeading;
		u32 myFlags;
		// 255 once scorched.
		u32 myScorchMarker;

		u8 GetState() const { return u8(myFlags >> STATE_SHIFT); }
	};
	struct Forest
	{
		QC_GrowingArray<Tree> myTrees;
		s32 myIndex;
	};

	TVNG_SpeedTreeContainer();
	~TVNG_SpeedTreeContainer();
	TVNG_SpeedTreeContainer(const TVNG_SpeedTreeContainer&) = delete;
	TVNG_SpeedTreeContainer& operator=(const TVNG_SpeedTreeContainer&) = delete;

	// Reads the tree file (replacing what was read before). A file that
	// does not load is logged and leaves no trees; the match runs on, so the
	// answer is true.
	bool Load(const char* aFileName);
	// Changes the trees around an explosion of size aSize (world units) at
	// aPosition; nothing below size 1.
	void ApplyExplosion(const QC_Vector3f& aPosition, f32 aSize);
	// SpeedTreeStateChange for every changed tree, forest by forest; the
	// results are not looked at. True.
	bool SendChangedDataToPlayer(PLCO_IPlayer& aPlayer) const;

	s32 GetForestCount() const { return myForests.Count(); }
	const Forest& GetForest(s32 anIndex) const { return *myForests[anIndex]; }

private:
	struct TreeRef
	{
		u16 myForest;
		u16 myTree;
	};

	void PrivClear();
	// The trees of one forest node; false when it holds no kind list.
	bool PrivReadForest(const Ice* aForestData, Forest& aForest) const;
	static s32 PrivCellIndex(f32 aCoordinate);
	QC_GrowingArray<TreeRef>& PrivCell(f32 aX, f32 aZ);
	void PrivChangeTree(Tree& aTree, const QC_Vector3f& aPosition, f32 aSize, const f32 (&someThresholds)[4], f32 aLargest) const;

	QC_GrowingArray<Forest*> myForests;
	QC_GrowingArray<TreeRef> myCells[ourCellsPerSide * ourCellsPerSide];
	QC_GrowingArray<QC_GrowingArray<TreeRef>*> myQueryCells;
};
