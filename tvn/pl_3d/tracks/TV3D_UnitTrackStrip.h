// TV3D_UnitTrackStrip: one long triangle strip written into the renderer's
// dynamic buffers LOCK_VERTICES at a time. Each write checks the room left in
// the lock first; a full lock is drawn and a new one taken, which starts
// with the last two vertices again so the strip goes on without a gap.
// Main thread, with a renderer.
#pragma once

#include "QC_Types.h"

#include <cstring>

class TV3D_UnitTrackStrip
{
public:
	static constexpr s32 LOCK_VERTICES = 1000;

	explicit TV3D_UnitTrackStrip(s32 aStride) : myStride(aStride) {}
	~TV3D_UnitTrackStrip() { Flush(); }
	TV3D_UnitTrackStrip(const TV3D_UnitTrackStrip&) = delete;
	TV3D_UnitTrackStrip& operator=(const TV3D_UnitTrackStrip&) = delete;

	// One vertex of myStride bytes; false when no lock can be had (the
	// caller ends its pass).
	[[nodiscard]] bool Add(const void* aVertex);
	// Two vertices in the same lock.
	[[nodiscard]] bool AddPair(const void* aFirst, const void* aSecond);
	// Draws what the lock holds (nothing below three vertices).
	void Flush();

	s32 GetDrawCount() const { return myDrawCount; }

private:
	[[nodiscard]] bool PrivRoom(s32 aCount);
	void PrivWrite(const void* aVertex);

	s32 myStride;
	u8* myVertices = nullptr;
	s32 myCount = 0;
	s32 myDrawCount = 0;
	u8 myLast[2][64] = {}; // the last two vertices written
	s32 myWritten = 0;
};
