/*
 * Turns the bytes of a mesh file into three flat arrays: edges, polygon starts and edge indexes.
 * Read() loads the file and hands its bytes to Parse(), which walks them twice: one cursor checks
 * every record, then a second one fills the arrays. Because the checks come first, the filling
 * loops read without tests of their own, so any new field must be added to both passes. A refused
 * file leaves the arrays empty.
 */
#include "TVNO_MeshFile.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include <cmath>
#include <cstring>

namespace
{
	// The engine's byte reader in the file's byte order: the machine's own
	// (little-endian) or, swapped, big-endian.
	class locCursor
	{
	public:
		locCursor(const u8* aData, u32 aSize, bool aSwapFlag)
			: myReader(aData, aSize)
			, mySwapFlag(aSwapFlag)
		{
		}

		u64 Remaining() const { return myReader.GetRemaining(); }

		u32 U32() { return mySwapFlag ? myReader.ReadU32BE() : myReader.ReadU32LE(); }
		s32 S32() { return s32(U32()); }
		f32 F32()
		{
			// The bits are swapped as an integer and then copied into the float, so the value
			// never exists as a float in the wrong byte order.
			u32 bits = U32();
			f32 value;
			std::memcpy(&value, &bits, 4);
			return value;
		}
		s16 S16() { return s16(mySwapFlag ? myReader.ReadU16BE() : myReader.ReadU16LE()); }

	private:
		QC_ByteReader myReader;
		bool mySwapFlag;
	};

	constexpr u32 locEdgeRecordSize = 24;
}

bool TVNO_MeshFile::Read(const char* aFileName, bool aSwapFlag)
{
	PrivClear();
	// Set again only once the file is open, so after a false result WasOpened() tells a refused
	// file from a missing one.
	myOpenedFlag = false;
	QF_File file;
	if (!aFileName || !file.Open(aFileName, QF_File::MODE_READ))
		return false;
	myOpenedFlag = true;
	u32 size = file.GetSize();
	QC_GrowingArray<u8> bytes;
	// A size above 0x7FFFFFFF does not fit the array's signed count: SetSize(0) is asked for
	// instead, the count then differs from the size, and the file is refused. An empty file skips
	// the read and is refused by Parse() as too short.
	if (size > 0 && (!bytes.SetSize(s32(size > 0x7FFFFFFFu ? 0 : size)) || bytes.Count() != s32(size) || !file.Read(bytes.GetData(), size)))
	{
		QC_ERROR("TVNO_MeshFile::Read(): %s: the file's %u bytes cannot be read", aFileName, size);
		file.Close();
		return false;
	}
	file.Close();
	return Parse(bytes.GetData(), size, aSwapFlag, aFileName);
}

bool TVNO_MeshFile::Parse(const u8* aData, u32 aSize, bool aSwapFlag, const char* aName)
{
	PrivClear();
	if (!aName)
		aName = "(mesh)";
	// Without data the size counts as 0, so the length check below refuses the call before a byte
	// is read.
	if (!aData && aSize > 0)
		aSize = 0;
	locCursor cursor(aData, aSize, aSwapFlag);
	if (cursor.Remaining() < 8)
	{
		QC_ERROR("TVNO_MeshFile::Parse(): %s: %u bytes are too short for the edge and polygon counts", aName, aSize);
		return false;
	}
	s32 edgeCount = cursor.S32();
	s32 polygonCount = cursor.S32();
	if (edgeCount < 0 || polygonCount < 0)
	{
		QC_ERROR("TVNO_MeshFile::Parse(): %s: negative count (edges %d, polygons %d)", aName, edgeCount, polygonCount);
		return false;
	}
	// Computed in 64 bits so that a large count cannot wrap around: 200000000 edges need
	// 4800000000 bytes, more than 32 bits hold.
	if (u64(edgeCount) * locEdgeRecordSize > cursor.Remaining())
	{
		QC_ERROR("TVNO_MeshFile::Parse(): %s: %d edge records need %llu bytes, the file has %llu after the counts", aName, edgeCount,
			(unsigned long long)(u64(edgeCount) * locEdgeRecordSize), (unsigned long long)cursor.Remaining());
		return false;
	}
	// Each polygon record takes at least 2 + 3 * 4 bytes.
	u64 afterEdges = cursor.Remaining() - u64(edgeCount) * locEdgeRecordSize;
	// The smallest record takes 14 bytes, so 100 polygons need at least 1400. This bounds the
	// count before the loops and Init() use it.
	if (u64(polygonCount) * (2 + 4 * ourMinPolygonEdges) > afterEdges)
	{
		QC_ERROR("TVNO_MeshFile::Parse(): %s: %d polygon records cannot fit in the %llu bytes after the edges", aName, polygonCount,
			(unsigned long long)afterEdges);
		return false;
	}

	// First pass over the polygon records: sizes and indexes, before anything is reserved.
	{
		locCursor check(aData, aSize, aSwapFlag);
		check.U32();
		check.U32();
		for (s32 i = 0; i < edgeCount; ++i)
			for (s32 k = 0; k < 6; ++k)
			{
				f32 value = check.F32();
				if (!std::isfinite(value))
				{
					QC_ERROR("TVNO_MeshFile::Parse(): %s: edge %d holds a value that is not a finite number", aName, i);
					return false;
				}
			}
		for (s32 i = 0; i < polygonCount; ++i)
		{
			if (check.Remaining() < 2)
			{
				QC_ERROR("TVNO_MeshFile::Parse(): %s: polygon %d of %d lies past the end of the file", aName, i, polygonCount);
				return false;
			}
			s32 n = check.S16();
			if (n < ourMinPolygonEdges || n > ourMaxPolygonEdges)
			{
				QC_ERROR("TVNO_MeshFile::Parse(): %s: polygon %d has %d edges; n must lie between %d and %d", aName, i, n, ourMinPolygonEdges,
					ourMaxPolygonEdges);
				return false;
			}
			if (check.Remaining() < u64(n) * 4)
			{
				QC_ERROR("TVNO_MeshFile::Parse(): %s: the %d edge indexes of polygon %d lie past the end of the file", aName, n, i);
				return false;
			}
			for (s32 k = 0; k < n; ++k)
			{
				s32 index = check.S32();
				if (index < 0 || index >= edgeCount)
				{
					QC_ERROR("TVNO_MeshFile::Parse(): %s: polygon %d names edge %d; an index must be below %d", aName, i, index, edgeCount);
					return false;
				}
			}
		}
	}

	if (!myEdges.Init(edgeCount, 0) || !myPolygonStarts.Init(polygonCount + 1, 0))
	{
		QC_ERROR("TVNO_MeshFile::Parse(): %s: no memory for %d edges and %d polygons", aName, edgeCount, polygonCount);
		PrivClear();
		return false;
	}
	for (s32 i = 0; i < edgeCount; ++i)
	{
		EdgeRecord record;
		record.myPoint0.x = cursor.F32();
		record.myPoint0.y = cursor.F32();
		record.myPoint1.x = cursor.F32();
		record.myPoint1.y = cursor.F32();
		record.myDirection.x = cursor.F32();
		record.myDirection.y = cursor.F32();
		myEdges.Add(record);
	}
	// The index bytes are bounded by the file: (size - header - edges) / 4.
	myIndexes.Init(s32(cursor.Remaining() / 4) + 1, 0);
	for (s32 i = 0; i < polygonCount; ++i)
	{
		s32 n = cursor.S16();
		// Noted before the polygon's indexes are added, so it is the position of the first one.
		myPolygonStarts.Add(myIndexes.Count());
		for (s32 k = 0; k < n; ++k)
			myIndexes.Add(cursor.S32());
	}
	return true;
}

const s32* TVNO_MeshFile::GetPolygon(s32 anIndex, s32& aCount) const
{
	if (anIndex < 0 || anIndex >= myPolygonStarts.Count())
	{
		aCount = 0;
		return nullptr;
	}
	s32 start = myPolygonStarts[anIndex];
	// A polygon ends where the next one starts, the last one at the end of the indexes. With
	// starts {0, 3, 7} and 12 indexes, polygon 1 has 4 and polygon 2 has 5.
	s32 end = anIndex + 1 < myPolygonStarts.Count() ? myPolygonStarts[anIndex + 1] : myIndexes.Count();
	aCount = end - start;
	return myIndexes.GetData() + start;
}

void TVNO_MeshFile::PrivClear()
{
	myEdges.Clear();
	myPolygonStarts.Clear();
	myIndexes.Clear();
}
