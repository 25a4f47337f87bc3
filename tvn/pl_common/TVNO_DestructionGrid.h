// How much of each part of the map has been destroyed: the map square cut
// into 4 x 4 cells, each collecting the destruction of the explosions inside
// it and turning it into a level between 0 and 1 for the observers placed in
// it (sound sources and the like). The simulation's grid collects destruction
// and sends each cell's value to the players; the client's grid receives the
// values and computes the levels every frame.
//
// Observers are not owned and must be removed before they are destroyed. An
// observer stays in the cell where it was added (the grid remembers it), so
// removing an observer that has moved since never leaves it in an old cell.
// One thread at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_IDestructionGridObservable
{
public:
	virtual void OnDestructionLevelChanged(f32 aLevel) = 0;
	virtual const QC_Vector3f* GetPosition() = 0;

protected:
	~TVNO_IDestructionGridObservable() = default;
};

struct TVNO_DestructionGridCell
{
	bool myChangedFlag = false;
	f32 myDestruction = 0.0f;
	f32 myMaximum = 1.0f;
	f32 myLevel = 0.0f;
	QC_GrowingArray<TVNO_IDestructionGridObservable*> myObservers;
};

class TVNO_DestructionGrid
{
public:
	static constexpr s32 SIDE = 4;
	static constexpr s32 NUM_CELLS = SIDE * SIDE;
	static constexpr f32 ourDefaultForestRadiusMax = 10.0f;
	static constexpr f32 ourDefaultMaxCellDestruction = 1000.0f;

	// The square from (aMinX, aMinZ) to (aMaxX, aMaxZ); a settings value of 0
	// takes its default.
	TVNO_DestructionGrid(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ, f32 aForestRadiusMax = 0.0f,
		f32 aMaxCellDestruction = 0.0f);
	TVNO_DestructionGrid(const TVNO_DestructionGrid&) = delete;
	TVNO_DestructionGrid& operator=(const TVNO_DestructionGrid&) = delete;

	// Column and row of (aX, aZ); false outside the square.
	bool GetCell(f32 aX, f32 aZ, s32& aColumn, s32& aRow) const;
	// Adds anAmount / the forest radius maximum to the cell of (aX, aZ) unless
	// its level has reached 1; nothing outside the square.
	void AddDestruction(f32 aX, f32 aZ, f32 anAmount);
	// The destruction of cell anIndex (0 for an index outside 0..15).
	f32 GetCellDestruction(s32 anIndex) const;
	// Sets the destruction of cell anIndex; nothing for an index outside 0..15.
	void SetCellDestruction(s32 anIndex, f32 aValue);
	// Recomputes the level of every changed cell and tells its observers.
	void Update();
	f32 GetAverageLevel() const;
	f32 GetCellLevel(s32 anIndex) const { return PrivIsIndex(anIndex) ? myCells[anIndex].myLevel : 0.0f; }
	// Adds anObserver to the cell of its position and tells it the level at
	// once; an observer outside the square is not added.
	void AddObserver(TVNO_IDestructionGridObservable* anObserver);
	// Removes anObserver from the cell it was added to.
	void RemoveObserver(TVNO_IDestructionGridObservable* anObserver);

private:
	struct Placement
	{
		TVNO_IDestructionGridObservable* myObserver;
		s32 myCell;
	};

	static bool PrivIsIndex(s32 anIndex) { return anIndex >= 0 && anIndex < NUM_CELLS; }

	TVNO_DestructionGridCell myCells[NUM_CELLS];
	f32 myMin[2];
	f32 myMax[2];
	f32 myCellSize[2];
	f32 myForestRadiusMax;
	f32 myMaxCellDestruction;
	s32 mySide = SIDE;
	QC_GrowingArray<Placement> myPlacements;
};
