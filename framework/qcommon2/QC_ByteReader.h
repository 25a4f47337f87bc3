// The one little-endian reader and writer of the engine: every file and wire
// format keeps its byte order (little-endian, some image formats big-endian)
// whatever the host's, so bytes are put together here and nowhere else.
//
// - QC_LoadU16LE and its kin read a value at a pointer, QC_StoreU16LE and its
//   kin write one: for fixed layouts whose size the caller has checked.
// - QC_ByteReader is a bounds-checked cursor over outside data: a read, skip
//   or seek past the end delivers zeros, marks the reader failed and never
//   touches a byte outside the buffer.
// - QC_ByteWriter is its counterpart over a caller's buffer of fixed size: a
//   write past the end writes nothing and marks the writer failed.
//
// The buffers stay owned by the caller and must outlive the cursor. One
// thread at a time per cursor.
#pragma once

#include "QC_Types.h"

#include <cstring>

inline u16 QC_LoadU16LE(const u8* aBytes)
{
	return u16(aBytes[0] | (aBytes[1] << 8));
}

inline u32 QC_LoadU32LE(const u8* aBytes)
{
	return u32(aBytes[0]) | (u32(aBytes[1]) << 8) | (u32(aBytes[2]) << 16) | (u32(aBytes[3]) << 24);
}

inline u16 QC_LoadU16BE(const u8* aBytes)
{
	return u16((aBytes[0] << 8) | aBytes[1]);
}

inline u32 QC_LoadU32BE(const u8* aBytes)
{
	return (u32(aBytes[0]) << 24) | (u32(aBytes[1]) << 16) | (u32(aBytes[2]) << 8) | u32(aBytes[3]);
}

inline f32 QC_LoadF32LE(const u8* aBytes)
{
	u32 bits = QC_LoadU32LE(aBytes);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

inline void QC_StoreU16LE(u8* aBytes, u32 aValue)
{
	aBytes[0] = u8(aValue);
	aBytes[1] = u8(aValue >> 8);
}

inline void QC_StoreU32LE(u8* aBytes, u32 aValue)
{
	aBytes[0] = u8(aValue);
	aBytes[1] = u8(aValue >> 8);
	aBytes[2] = u8(aValue >> 16);
	aBytes[3] = u8(aValue >> 24);
}

inline void QC_StoreU16BE(u8* aBytes, u32 aValue)
{
	aBytes[0] = u8(aValue >> 8);
	aBytes[1] = u8(aValue);
}

inline void QC_StoreU32BE(u8* aBytes, u32 aValue)
{
	aBytes[0] = u8(aValue >> 24);
	aBytes[1] = u8(aValue >> 16);
	aBytes[2] = u8(aValue >> 8);
	aBytes[3] = u8(aValue);
}

inline void QC_StoreF32LE(u8* aBytes, f32 aValue)
{
	u32 bits;
	std::memcpy(&bits, &aValue, sizeof(bits));
	QC_StoreU32LE(aBytes, bits);
}

class QC_ByteReader
{
public:
	QC_ByteReader(const u8* aData, u32 aSize) : myData(aData), mySize(aSize), myPosition(0), myFailedFlag(false) {}

	u32 GetPosition() const { return myPosition; }
	u32 GetSize() const { return mySize; }
	u32 GetRemaining() const { return mySize - myPosition; }
	// True once any read, skip or seek went past the end.
	bool HasFailed() const { return myFailedFlag; }
	// The bytes at the position (valid for GetRemaining bytes).
	const u8* GetCurrent() const { return myData + myPosition; }

	// False (and the position unchanged) past the end.
	bool Seek(u64 aPosition);
	bool Skip(u64 aCount) { return Seek(u64(myPosition) + aCount); }
	// All aCount bytes or none (false, the destination untouched).
	bool ReadBytes(void* aDestination, u32 aCount);
	// The next aCount bytes, stepped over; null (position unchanged) when
	// fewer are left.
	const u8* Take(u32 aCount);

	u8 ReadU8() { return PrivRead<1>(+[](const u8* aBytes) { return aBytes[0]; }); }
	u16 ReadU16LE() { return PrivRead<2>(QC_LoadU16LE); }
	u32 ReadU32LE() { return PrivRead<4>(QC_LoadU32LE); }
	s32 ReadS32LE() { return s32(ReadU32LE()); }
	f32 ReadF32LE() { return PrivRead<4>(QC_LoadF32LE); }
	u16 ReadU16BE() { return PrivRead<2>(QC_LoadU16BE); }
	u32 ReadU32BE() { return PrivRead<4>(QC_LoadU32BE); }

private:
	// True when aCount more bytes are there; marks the failure otherwise.
	bool PrivHave(u32 aCount);
	// The value of the next Size bytes, or 0 past the end.
	template <u32 Size, typename T>
	T PrivRead(T (*aLoad)(const u8*))
	{
		const u8* at = Take(Size);
		return at ? aLoad(at) : T(0);
	}

	const u8* myData;
	u32 mySize;
	u32 myPosition;
	bool myFailedFlag;
};

class QC_ByteWriter
{
public:
	QC_ByteWriter(u8* aData, u32 aCapacity) : myData(aData), myCapacity(aCapacity), myPosition(0), myFailedFlag(false) {}

	// The bytes written so far (the position).
	u32 GetPosition() const { return myPosition; }
	// True once any write or seek went past the capacity.
	bool HasFailed() const { return myFailedFlag; }

	// False (and the position unchanged) past the capacity.
	bool Seek(u64 aPosition);
	// All aCount bytes or none.
	bool WriteBytes(const void* aSource, u32 aCount);
	bool WriteZeros(u32 aCount);
	bool WriteU8(u32 aValue) { return PrivWrite<1>(+[](u8* aBytes, u32 aByte) { aBytes[0] = u8(aByte); }, aValue); }
	bool WriteU16LE(u32 aValue) { return PrivWrite<2>(QC_StoreU16LE, aValue); }
	bool WriteU32LE(u32 aValue) { return PrivWrite<4>(QC_StoreU32LE, aValue); }
	bool WriteS32LE(s32 aValue) { return WriteU32LE(u32(aValue)); }
	bool WriteF32LE(f32 aValue) { return PrivWrite<4>(QC_StoreF32LE, aValue); }

private:
	// A place for aCount more bytes, stepped over; null (and the failure
	// marked) when they do not fit.
	u8* PrivTake(u32 aCount);
	template <u32 Size, typename T>
	bool PrivWrite(void (*aStore)(u8*, T), T aValue)
	{
		u8* at = PrivTake(Size);
		if (at)
			aStore(at, aValue);
		return at != nullptr;
	}

	u8* myData;
	u32 myCapacity;
	u32 myPosition;
	bool myFailedFlag;
};
