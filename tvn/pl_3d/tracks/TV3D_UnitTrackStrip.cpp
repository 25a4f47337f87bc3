/*
 * Streams vertices into the renderer's dynamic buffers and draws them as a triangle strip. Add and
 * AddPair ask PrivRoom for space before PrivWrite copies anything, and myLast carries the join
 * from one lock to the next. The remainder is drawn by Flush, which the destructor calls too, so a
 * strip has to end before its caller changes material or target.
 */
#include "TV3D_UnitTrackStrip.h"

#include "QR_Render.h"

bool TV3D_UnitTrackStrip::PrivRoom(s32 aCount)
{
	// With 998 held a pair still fits; with 999 it does not, so the 999 are drawn first.
	if (myVertices && myCount + aCount <= LOCK_VERTICES)
		return true;
	Flush();
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || myStride > s32(sizeof(myLast[0])))
		return false;
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!renderer->DrawWithBaseIndex(myStride, &vertices, LOCK_VERTICES, &indices, LOCK_VERTICES, &base))
	{
		myVertices = nullptr;
		return false;
	}
	for (s32 i = 0; i < LOCK_VERTICES; ++i)
		indices[i] = u16(base + i);
	myVertices = static_cast<u8*>(vertices);
	myCount = 0;
	// The strip goes on from the last two vertices of the drawn lock.
	if (myWritten >= 2)
	{
		std::memcpy(myVertices, myLast[0], size_t(myStride));
		std::memcpy(myVertices + myStride, myLast[1], size_t(myStride));
		myCount = 2;
	}
	return true;
}

void TV3D_UnitTrackStrip::PrivWrite(const void* aVertex)
{
	std::memcpy(myVertices + size_t(myCount) * size_t(myStride), aVertex, size_t(myStride));
	++myCount;
	std::memcpy(myLast[0], myLast[1], sizeof(myLast[0]));
	std::memcpy(myLast[1], aVertex, size_t(myStride));
	++myWritten;
}

bool TV3D_UnitTrackStrip::Add(const void* aVertex)
{
	if (!PrivRoom(1))
		return false;
	PrivWrite(aVertex);
	return true;
}

bool TV3D_UnitTrackStrip::AddPair(const void* aFirst, const void* aSecond)
{
	if (!PrivRoom(2))
		return false;
	PrivWrite(aFirst);
	PrivWrite(aSecond);
	return true;
}

void TV3D_UnitTrackStrip::Flush()
{
	if (myVertices && myCount >= 3)
	{
		QR_Render::ourRenderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_STRIP, myCount, myCount - 2);
		++myDrawCount;
	}
	myVertices = nullptr;
	myCount = 0;
}
