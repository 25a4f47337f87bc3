// TVNO_MeshFile: the checked contents of a navigation mesh file (".p3f" free
// mesh, ".p3b" blocking mesh), little-endian:
//   int32 E, int32 P,
//   E edge records of six floats (point 0 x, z, point 1 x, z, direction x, z),
//   P polygon records: int16 n, then n int32 edge indexes.
// Every count, index and size is checked against the file before anything is
// reserved: E and P must not be negative, the E edge records and the P
// polygon records must lie within the file, an index must be below E, and n
// must lie between 3 and 500. Coordinates must be finite. A file that breaks
// a rule is refused as a whole with one error line naming the file and the
// rule; bytes after the last polygon record are ignored.
//
// Maps (and so these files) can be downloaded: the reader never reads past
// the bytes it was given. Any thread; the object is used by one at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_MeshFile
{
public:
	static constexpr s32 ourMinPolygonEdges = 3;
	static constexpr s32 ourMaxPolygonEdges = 500;

	struct EdgeRecord
	{
		QC_Vector2f myPoint0;
		QC_Vector2f myPoint1;
		QC_Vector2f myDirection;
	};

	// Reads and checks the whole file; false when it cannot be opened (no
	// message: a missing file is not an error for the callers) or when it is
	// refused (one error line). aSwapFlag reads every 32-bit value and the
	// 16-bit counts byte-swapped.
	[[nodiscard]] bool Read(const char* aFileName, bool aSwapFlag = false);
	// Checks and takes the bytes of a file; aName only names it in the error line.
	[[nodiscard]] bool Parse(const u8* aData, u32 aSize, bool aSwapFlag, const char* aName);

	s32 GetEdgeCount() const { return myEdges.Count(); }
	const EdgeRecord& GetEdge(s32 anIndex) const { return myEdges[anIndex]; }
	s32 GetPolygonCount() const { return myPolygonStarts.Count(); }
	// The edge indexes of polygon anIndex: aCount of them from the returned pointer.
	const s32* GetPolygon(s32 anIndex, s32& aCount) const;

	// True after Read when the file existed (whether or not it was accepted).
	bool WasOpened() const { return myOpenedFlag; }

private:
	void PrivClear();

	QC_GrowingArray<EdgeRecord> myEdges;
	QC_GrowingArray<s32> myPolygonStarts;
	QC_GrowingArray<s32> myIndexes;
	bool myOpenedFlag = false;
};
