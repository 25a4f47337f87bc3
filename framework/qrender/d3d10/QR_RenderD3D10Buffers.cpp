// Vertex and index buffers, the ring locks of dynamic buffers, the draws
// and the occlusion queries of the renderer of type 2.
//
// GL forms of the Direct3D ones: a discard is a map with
// GL_MAP_INVALIDATE_BUFFER_BIT, a no-overwrite lock a map with
// GL_MAP_UNSYNCHRONIZED_BIT of exactly the range handed out, a stream's
// offset the offset of glVertexArrayVertexBuffers, an occlusion query a
// GL_SAMPLES_PASSED query.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_GlApi.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
	enum : s32
	{
		ERROR_VERTEX_BUFFER = 17,
		ERROR_INDEX_BUFFER = 18,
		// Upper limit for the ring position in vertices plus the vertices of a new lock.
		// PrivMapVertexRing restarts the ring at 0 when a lock would go past it, even if the
		// buffer still has room.
		MAX_RING_VERTEX = 0xFFFF,
		// Longest time GetOcclusionQueryResult waits before it gives up and returns 0.
		QUERY_WAIT_MS = 200,
	};

	// A GL buffer of aBytes; dynamic ones are mapped for writing. One more
	// try when the driver runs out of memory. 0 on failure.
	u32 BuffersCreate(s32 aBytes, bool aStaticFlag)
	{
		for (int attempt = 0; attempt < 2; ++attempt)
		{
			GLuint name = 0;
			glCreateBuffers(1, &name);
			glNamedBufferData(name, aBytes, nullptr, aStaticFlag ? GL_STATIC_DRAW : GL_STREAM_DRAW);
			// glNamedBufferData returns nothing, so the error state is the sign of failure. Errors
			// other than a lack of memory, such as the one for a negative size, end the loop
			// without a second try.
			const GLenum error = glGetError();
			if (error == GL_NO_ERROR)
				return name;
			glDeleteBuffers(1, &name);
			if (error != GL_OUT_OF_MEMORY)
				break;
		}
		return 0;
	}

	// Ends a lock of either kind of buffer: a static buffer's copy of the
	// locked range goes to its place (aFirstElement) and is freed, a dynamic
	// buffer is unmapped.
	template <typename T>
	void BuffersFinishLock(u32 aBuffer, bool aStaticFlag, s32 aFirstElement, std::vector<T>& aCopy)
	{
		if (aStaticFlag)
		{
			// The place is counted in elements of T and turned into bytes here: with 16-bit
			// elements a first element of 10 writes from byte 20. The caller has to store its
			// locked offset in units of its own copy vector.
			glNamedBufferSubData(aBuffer, GLintptr(aFirstElement) * GLintptr(sizeof(T)), GLsizeiptr(aCopy.size() * sizeof(T)),
				aCopy.data());
			aCopy.clear();
			// clear() alone keeps the capacity, so this gives the memory back after the upload.
			aCopy.shrink_to_fit();
		}
		else
			glUnmapNamedBuffer(aBuffer);
	}

	// Deletes a GL buffer, unmapping it first when a dynamic lock is open.
	void BuffersDelete(u32 aBuffer, bool aMappedFlag)
	{
		if (aMappedFlag)
			glUnmapNamedBuffer(aBuffer);
		glDeleteBuffers(1, &aBuffer);
	}

	// Maps for writing; returns null when GL refuses. A discard drops the contents of the whole
	// buffer, not just of the range, so draws still pending can go on reading the old storage.
	// Without it GL does not wait for those draws, so the range must be one that they don't read.
	void* BuffersMap(u32 aBuffer, s32 anOffset, s32 aLength, bool aDiscardFlag)
	{
		const GLbitfield access = GL_MAP_WRITE_BIT | (aDiscardFlag ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT);
		return glMapNamedBufferRange(aBuffer, anOffset, aLength, access);
	}

	// Number of indices a draw reads for aPrimitiveCount primitives. The types are in the order of
	// the mode table in PrivSetTopology: 10 primitives take 30 indices as a triangle list, 12 as a
	// strip or fan, 20 as lines and 11 as a line strip. Other types get a count too, but
	// PrivSetTopology leaves them without a mode and nothing is drawn.
	s32 BuffersIndexCount(s32 aType, s32 aPrimitiveCount)
	{
		switch (aType)
		{
		case 0: return 3 * aPrimitiveCount;
		case 1:
		case 2: return aPrimitiveCount + 2;
		case 3: return 2 * aPrimitiveCount;
		case 4: return aPrimitiveCount + 1;
		default: return aPrimitiveCount;
		}
	}
}

// --- Buffer objects ---

D3D10VertexBuffer::~D3D10VertexBuffer()
{
	ReleaseDeviceBuffer();
}

// Makes the GL storage from mySize and myStaticFlag, which must be set beforehand. The byte
// counter goes up on success alone, which matches ReleaseDeviceBuffer taking the bytes off for a
// non-zero name.
bool D3D10VertexBuffer::Setup()
{
	if (!myRender || !myRender->PrivUseThreadContext())
		return false;
	myDeviceBuffer = BuffersCreate(mySize, myStaticFlag);
	if (!myDeviceBuffer)
	{
		QR_SET_ERROR(ERROR_VERTEX_BUFFER);
		return false;
	}
	QR_RenderD3D10::ourVertexBufferBytes += mySize;
	myCreatedFlag = true;
	myRender->PrivFenceThreadWork();
	return true;
}

// Does nothing without an open lock, so the unlock, the next lock and a draw can all call it. That
// is how a draw right after a lock works without an unlock in between.
void D3D10VertexBuffer::FinishLock()
{
	if (!myLockedFlag)
		return;
	BuffersFinishLock(myDeviceBuffer, myStaticFlag, myLockedOffset, myCopy);
	myLockedFlag = false;
}

// Drops the GL side and keeps size, stride and fill function, so Setup can build the buffer again
// from the same object. A static copy that has not been uploaded is thrown away.
void D3D10VertexBuffer::ReleaseDeviceBuffer()
{
	if (myDeviceBuffer && myRender && myRender->PrivUseThreadContext())
	{
		// A locked static buffer has a copy in memory but no GL mapping, so only a dynamic one
		// counts as mapped.
		BuffersDelete(myDeviceBuffer, myLockedFlag && !myStaticFlag);
		QR_RenderD3D10::ourVertexBufferBytes -= mySize;
	}
	myCopy.clear();
	myLockedFlag = false;
	myDeviceBuffer = 0;
	myCreatedFlag = false;
}

D3D10IndexBuffer::~D3D10IndexBuffer()
{
	ReleaseDeviceBuffer();
}

// Also puts the ring back to the start, since new storage holds nothing that earlier draws could
// use.
bool D3D10IndexBuffer::Setup()
{
	myRingPosition = 0;
	myUsedCount = 0;
	myLockedFlag = false;
	if (!myRender || !myRender->PrivUseThreadContext())
		return false;
	// Indices are 16 bits wide, so 3000 of them take 6000 bytes. The draw relies on the same width
	// with GL_UNSIGNED_SHORT.
	myDeviceBuffer = BuffersCreate(2 * myIndexCount, myStaticFlag);
	if (!myDeviceBuffer)
	{
		QR_SET_ERROR(ERROR_INDEX_BUFFER);
		return false;
	}
	QR_RenderD3D10::ourIndexBufferBytes += 2 * myIndexCount;
	myCreatedFlag = true;
	myRender->PrivFenceThreadWork();
	return true;
}

void D3D10IndexBuffer::FinishLock()
{
	if (!myLockedFlag)
		return;
	BuffersFinishLock(myDeviceBuffer, myStaticFlag, myLockedOffset, myCopy);
	myLockedFlag = false;
}

void D3D10IndexBuffer::ReleaseDeviceBuffer()
{
	if (myDeviceBuffer && myRender && myRender->PrivUseThreadContext())
	{
		BuffersDelete(myDeviceBuffer, myLockedFlag && !myStaticFlag);
		QR_RenderD3D10::ourIndexBufferBytes -= 2 * myIndexCount;
	}
	myCopy.clear();
	myLockedFlag = false;
	myDeviceBuffer = 0;
	myCreatedFlag = false;
}

// Fills in the object without touching GL; there is no device buffer until Setup has run.
QR_IndexBuffer* QR_RenderD3D10::NewDeviceIndexBuffer(s32 anIndexCount, bool aStaticFlag)
{
	D3D10IndexBuffer* buffer = new D3D10IndexBuffer();
	buffer->myRender = this;
	buffer->myIndexCount = anIndexCount;
	buffer->myStaticFlag = aStaticFlag;
	return buffer;
}

QR_VertexBuffer* QR_RenderD3D10::NewDeviceVertexBuffer(s32 aByteCount, s32 aStride, bool aStaticFlag)
{
	D3D10VertexBuffer* buffer = new D3D10VertexBuffer();
	buffer->myRender = this;
	buffer->mySize = aByteCount;
	buffer->myStride = aStride;
	buffer->myStaticFlag = aStaticFlag;
	return buffer;
}

QR_VertexBuffer* QR_RenderD3D10::CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
	QR_BufferFillFunction aFillFunction, void* aUserValue)
{
	// The device lock covers both the creation and the change of the buffer list.
	EnterDeviceLock();
	D3D10VertexBuffer* buffer = static_cast<D3D10VertexBuffer*>(NewDeviceVertexBuffer(0, 0, aStaticFlag));
	// Must come before Setup, which reads mySize: a stride of 32 and 1000 vertices ask for 32000
	// bytes.
	buffer->mySize = aStride * aVertexCount;
	buffer->myStride = aStride;
	// The fill function and its value are stored here, not called; the new buffer has no defined
	// contents yet.
	buffer->myFillFunction = aFillFunction;
	buffer->myUserValue = aUserValue;
	buffer->myStaticFlag = aStaticFlag;
	if (!buffer->Setup())
	{
		// The buffer is not in the list at this point, so it can be deleted without unlinking. The
		// caller gets null.
		delete buffer;
		buffer = nullptr;
	}
	else
	{
		buffer->myNext = myVertexBuffers;
		myVertexBuffers = buffer;
	}
	LeaveDeviceLock();
	return buffer;
}

QR_IndexBuffer* QR_RenderD3D10::CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag,
	QR_BufferFillFunction aFillFunction, void* aUserValue)
{
	EnterDeviceLock();
	D3D10IndexBuffer* buffer = static_cast<D3D10IndexBuffer*>(NewDeviceIndexBuffer(0, aStaticFlag));
	buffer->myIndexCount = anIndexCount;
	buffer->myFillFunction = aFillFunction;
	buffer->myUserValue = aUserValue;
	buffer->myStaticFlag = aStaticFlag;
	if (!buffer->Setup())
	{
		delete buffer;
		buffer = nullptr;
	}
	else
	{
		// New buffers go to the head of the list, and only after Setup has succeeded.
		buffer->myNext = myIndexBuffers;
		myIndexBuffers = buffer;
	}
	LeaveDeviceLock();
	return buffer;
}

void QR_RenderD3D10::ReleaseVertexBuffer(QR_VertexBuffer* aBuffer)
{
	if (!aBuffer)
		return;
	EnterDeviceLock();
	// Walks the links rather than the buffers, so the head needs no case of its own. A buffer that
	// is not in the list is still deleted below.
	for (QR_VertexBuffer** link = &myVertexBuffers; *link; link = &(*link)->myNext)
		if (*link == aBuffer)
		{
			*link = aBuffer->myNext;
			break;
		}
	// GL can give a deleted name to a later buffer. If the shadow kept the old name,
	// PrivBindStreams would take the new buffer for one already bound and skip the bind. The test
	// for a non-zero name leaves empty slots alone.
	const u32 name = static_cast<D3D10VertexBuffer*>(aBuffer)->myDeviceBuffer;
	for (StreamBinding& binding : myShadow.myStreams)
		if (name && binding.myBuffer == name)
			binding = StreamBinding();
	delete aBuffer;
	LeaveDeviceLock();
}

void QR_RenderD3D10::ReleaseIndexBuffer(QR_IndexBuffer* aBuffer)
{
	if (!aBuffer)
		return;
	EnterDeviceLock();
	for (QR_IndexBuffer** link = &myIndexBuffers; *link; link = &(*link)->myNext)
		if (*link == aBuffer)
		{
			*link = aBuffer->myNext;
			break;
		}
	// Same reason as for the streams: a reused name must not look like the index buffer already
	// bound.
	if (myShadow.myIndexBuffer == static_cast<D3D10IndexBuffer*>(aBuffer)->myDeviceBuffer)
		myShadow.myIndexBuffer = 0;
	delete aBuffer;
	LeaveDeviceLock();
}

// --- Locks ---

bool QR_RenderD3D10::LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex, s32 aCount,
	bool anAppendFlag)
{
	D3D10VertexBuffer& buffer = *static_cast<D3D10VertexBuffer*>(aBuffer);
	*aPointerOut = nullptr;
	// A stride of 0 gives a capacity of 0, which avoids the division and makes the range test
	// below fail.
	const s32 capacity = buffer.myStride > 0 ? buffer.mySize / buffer.myStride : 0;
	// -1 means up to the end: with 3200 bytes, a stride of 32 and a first vertex of 40, the count
	// becomes 100 - 40 = 60.
	if (aCount == -1)
		aCount = capacity - aFirstVertex;
	if (aFirstVertex < 0 || aCount <= 0 || aFirstVertex + aCount > capacity)
	{
		QC_ERROR("LockVertexBuffer called with wrong parameters, %d, %d, %d", aFirstVertex, aCount, capacity);
		return false;
	}
	if (!PrivUseThreadContext())
		return false;
	// Closes a lock left open, as GL refuses to map a buffer twice and a static copy would be
	// overwritten before its upload.
	buffer.FinishLock();
	const s32 offset = aFirstVertex * buffer.myStride;
	const s32 length = aCount * buffer.myStride;
	if (buffer.myStaticFlag)
	{
		// The copy covers the locked vertices only and goes to their place.
		buffer.myCopy.assign(size_t(length), 0);
		// In bytes, unlike the index buffer's, which counts indices.
		buffer.myLockedOffset = offset;
		*aPointerOut = buffer.myCopy.data();
	}
	else
	{
		// An append lock keeps the other contents and does not wait for the GPU, so the caller
		// must pick vertices that pending draws don't read. Any other lock discards the whole
		// buffer, however small the range, and so the ring starts again at 0.
		const bool appendFlag = anAppendFlag && buffer.myRingPosition != D3D10VertexBuffer::NO_RING_POSITION;
		if (!appendFlag)
			buffer.myRingPosition = 0;
		*aPointerOut = BuffersMap(buffer.myDeviceBuffer, offset, length, !appendFlag);
		if (!*aPointerOut)
		{
			QR_SET_ERROR(ERROR_VERTEX_BUFFER);
			return false;
		}
	}
	// Set after the map has succeeded, so that FinishLock does not unmap a buffer that was never
	// mapped.
	buffer.myLockedBytes = length;
	buffer.myLockedFlag = true;
	return true;
}

void QR_RenderD3D10::UnlockVertexBuffer(QR_VertexBuffer* aBuffer)
{
	if (!aBuffer || !PrivUseThreadContext())
		return;
	D3D10VertexBuffer& buffer = *static_cast<D3D10VertexBuffer*>(aBuffer);
	if (!buffer.myLockedFlag)
		return;
	buffer.FinishLock();
	// An explicit unlock counts the whole locked range as used, and the next ring lock steps past
	// all of it. When a draw closes the lock instead, PrivBindStreams counts just the vertices
	// drawn.
	if (!buffer.myStaticFlag && buffer.myUsedBytes < buffer.myLockedBytes)
		buffer.myUsedBytes = buffer.myLockedBytes;
	PrivFenceThreadWork();
}

bool QR_RenderD3D10::LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex, s32 aCount)
{
	D3D10IndexBuffer& buffer = *static_cast<D3D10IndexBuffer*>(aBuffer);
	*aPointerOut = nullptr;
	// -1 means from aFirstIndex to the end of the buffer.
	if (aCount == -1)
		aCount = buffer.myIndexCount - aFirstIndex;
	if (aFirstIndex < 0 || aCount <= 0 || aFirstIndex + aCount > buffer.myIndexCount)
	{
		QC_ERROR("LockIndexBuffer called with wrong parameters, %d, %d, %d", aFirstIndex, aCount, buffer.myIndexCount);
		return false;
	}
	if (!PrivUseThreadContext())
		return false;
	buffer.FinishLock();
	if (buffer.myStaticFlag)
	{
		buffer.myCopy.assign(size_t(aCount), 0);
		// In indices; BuffersFinishLock multiplies by the element size.
		buffer.myLockedOffset = aFirstIndex;
		*aPointerOut = buffer.myCopy.data();
	}
	else
	{
		*aPointerOut = static_cast<u16*>(BuffersMap(buffer.myDeviceBuffer, 2 * aFirstIndex, 2 * aCount, true));
		if (!*aPointerOut)
		{
			QR_SET_ERROR(ERROR_VERTEX_BUFFER);
			return false;
		}
	}
	buffer.myLockedCount = aCount;
	buffer.myLockedFlag = true;
	// A plain lock puts draws back to the start of the buffer, because the draw adds the ring
	// position to its first index.
	buffer.myRingPosition = 0;
	return true;
}

void QR_RenderD3D10::UnlockIndexBuffer(QR_IndexBuffer* aBuffer)
{
	if (!aBuffer || !PrivUseThreadContext())
		return;
	D3D10IndexBuffer& buffer = *static_cast<D3D10IndexBuffer*>(aBuffer);
	if (!buffer.myLockedFlag)
		return;
	buffer.FinishLock();
	if (!buffer.myStaticFlag && buffer.myUsedCount < buffer.myLockedCount)
		buffer.myUsedCount = buffer.myLockedCount;
	PrivFenceThreadWork();
}

// Maps the next aVertexCount vertices at the ring position. The caller has checked that they fit
// into an empty buffer, so after a restart at 0 the range is inside the buffer.
bool QR_RenderD3D10::PrivMapVertexRing(D3D10VertexBuffer& aBuffer, s32 aVertexCount, void** aPointerOut)
{
	const s32 stride = aBuffer.myStride;
	const s32 length = aVertexCount * stride;
	bool discardFlag = false;
	// With a stride of 32, a position of 2080000 is vertex 65000; 600 more would give 65600, past
	// 65535, so the ring restarts even in a larger buffer. The restart must discard, since earlier
	// draws may still read the start.
	if (aBuffer.mySize < aBuffer.myRingPosition + length
		|| aVertexCount + aBuffer.myRingPosition / stride > MAX_RING_VERTEX)
	{
		aBuffer.myRingPosition = 0;
		discardFlag = true;
	}
	*aPointerOut = BuffersMap(aBuffer.myDeviceBuffer, aBuffer.myRingPosition, length, discardFlag);
	if (!*aPointerOut)
	{
		QR_SET_ERROR(ERROR_VERTEX_BUFFER);
		return false;
	}
	aBuffer.myLockedBytes = length;
	aBuffer.myLockedFlag = true;
	return true;
}

namespace
{
	// Steps the ring past what the draws used, to a whole vertex.
	void BuffersAdvanceRing(D3D10VertexBuffer& aBuffer)
	{
		if (aBuffer.myRingPosition == D3D10VertexBuffer::NO_RING_POSITION)
			return;
		// If the last lock was neither unlocked nor drawn, myUsedBytes is 0 and the same place is
		// handed out again.
		aBuffer.myRingPosition += aBuffer.myUsedBytes;
		aBuffer.myUsedBytes = 0;
		const s32 stride = aBuffer.myStride;
		// Rounds up to a multiple of the stride: position 100 with a stride of 32 becomes 131 / 32
		// * 32 = 128. The callers have made sure that the stride is above 0.
		aBuffer.myRingPosition = (aBuffer.myRingPosition + stride - 1) / stride * stride;
	}
}

bool QR_RenderD3D10::LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
	s32* aFirstVertexOut)
{
	D3D10VertexBuffer& buffer = *static_cast<D3D10VertexBuffer*>(aBuffer);
	*aPointerOut = nullptr;
	if (aVertexCount <= 0 || buffer.myStride <= 0 || aVertexCount > buffer.mySize / buffer.myStride)
		return false;
	if (!PrivUseThreadContext())
		return false;
	// The order matters: the old mapping has to end before the ring moves and the buffer is mapped
	// again.
	buffer.FinishLock();
	BuffersAdvanceRing(buffer);
	if (!PrivMapVertexRing(buffer, aVertexCount, aPointerOut))
		return false;
	// 0 because the ring position reaches GL as the stream's byte offset in PrivBindStreams;
	// adding it to the vertex numbers as well would count it twice.
	if (aFirstVertexOut)
		*aFirstVertexOut = 0;
	return true;
}

// Locks a stretch of both rings for one indexed draw. Either both buffers are locked on return or
// neither is, and the pointers are null on failure.
bool QR_RenderD3D10::LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer,
	void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount, s32* aBaseVertexOut)
{
	D3D10VertexBuffer& vertices = *static_cast<D3D10VertexBuffer*>(aVertexBuffer);
	D3D10IndexBuffer& indices = *static_cast<D3D10IndexBuffer*>(anIndexBuffer);
	*aVertexPointerOut = nullptr;
	*anIndexPointerOut = nullptr;
	if (aVertexCount <= 0 || anIndexCount <= 0 || vertices.myStride <= 0
		|| aVertexCount > vertices.mySize / vertices.myStride || anIndexCount > indices.myIndexCount)
		return false;
	if (!PrivUseThreadContext())
		return false;
	vertices.FinishLock();
	indices.FinishLock();
	BuffersAdvanceRing(vertices);
	if (indices.myRingPosition != D3D10VertexBuffer::NO_RING_POSITION)
	{
		indices.myRingPosition += indices.myUsedCount;
		indices.myUsedCount = 0;
	}
	if (!PrivMapVertexRing(vertices, aVertexCount, aVertexPointerOut))
		return false;
	bool discardFlag = false;
	// The index ring counts in indices: with 6000 in the buffer and the position at 5900, a lock
	// of 300 does not fit and starts again at 0 with a discard. The two rings restart
	// independently of each other.
	if (indices.myIndexCount < anIndexCount + indices.myRingPosition)
	{
		indices.myRingPosition = 0;
		discardFlag = true;
	}
	*anIndexPointerOut =
		static_cast<u16*>(BuffersMap(indices.myDeviceBuffer, 2 * indices.myRingPosition, 2 * anIndexCount, discardFlag));
	if (!*anIndexPointerOut)
	{
		QR_SET_ERROR(ERROR_VERTEX_BUFFER);
		// Undoes the vertex lock. Its used bytes are still 0, so the next lock gets the same
		// place.
		vertices.FinishLock();
		*aVertexPointerOut = nullptr;
		return false;
	}
	indices.myLockedCount = anIndexCount;
	indices.myLockedFlag = true;
	// 0 for the same reason as in LockDynamicVertexBuffer: indices count from the first vertex of
	// this lock.
	if (aBaseVertexOut)
		*aBaseVertexOut = 0;
	return true;
}

// --- Draws ---

void QR_RenderD3D10::PrivBindStreams(QR_VertexBuffer* const* aStreams, s32 aVertexCount)
{
	// Brings the vertex array in line with aStreams and calls GL only when the shadow shows a
	// difference. It also ends open locks, which has to happen before the draw reads the buffers.
	const s32 count = ourActiveStreamCount < STREAM_COUNT ? ourActiveStreamCount : STREAM_COUNT;
	bool changedFlag = false;
	for (s32 j = 0; j < count; ++j)
	{
		D3D10VertexBuffer* buffer = static_cast<D3D10VertexBuffer*>(aStreams[j]);
		// An empty entry leaves the slot's shadow binding as it was.
		if (!buffer)
			continue;
		if (buffer->myLockedFlag)
		{
			buffer->FinishLock();
			// Only the drawn part counts: after a lock of 100 vertices with a stride of 32, a draw
			// of 40 uses 1280 of the 3200 bytes, and the next ring lock starts right behind them.
			buffer->myUsedBytes = aVertexCount * buffer->myStride;
		}
		StreamBinding& binding = myShadow.myStreams[j];
		const s32 offset = buffer->myRingPosition == D3D10VertexBuffer::NO_RING_POSITION ? 0 : buffer->myRingPosition;
		// With a vertex count of 0 the locks are closed, but these slots keep their bindings.
		if (aVertexCount != 0
			&& (binding.myBuffer != buffer->myDeviceBuffer || binding.myStride != buffer->myStride
				|| binding.myOffset != offset))
		{
			binding.myBuffer = buffer->myDeviceBuffer;
			binding.myStride = buffer->myStride;
			binding.myOffset = offset;
			changedFlag = true;
		}
	}
	s32 bindCount = 0;
	// The last bind reached further than this draw needs. With 3 streams bound and 1 wanted, slots
	// 1 and 2 are cleared and all 3 are sent, so GL lets go of the old buffers.
	if (myShadow.myBoundStreamCount > count)
	{
		for (s32 j = count; j < myShadow.myBoundStreamCount; ++j)
			myShadow.myStreams[j] = StreamBinding();
		bindCount = myShadow.myBoundStreamCount;
	}
	else if (changedFlag)
		bindCount = count;
	if (bindCount == 0)
		return;
	GLuint buffers[STREAM_COUNT];
	GLintptr offsets[STREAM_COUNT];
	GLsizei strides[STREAM_COUNT];
	for (s32 j = 0; j < bindCount; ++j)
	{
		buffers[j] = myShadow.myStreams[j].myBuffer;
		offsets[j] = myShadow.myStreams[j].myOffset;
		strides[j] = myShadow.myStreams[j].myStride;
	}
	glVertexArrayVertexBuffers(myVertexArray, 0, bindCount, buffers, offsets, strides);
	myShadow.myBoundStreamCount = count;
}

// Stores the GL mode plus 1, so that 0 can mean a type without a mode; the draws stop on 0 and
// subtract the 1 again.
void QR_RenderD3D10::PrivSetTopology(s32 aType)
{
	static const GLenum modes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES, GL_LINE_STRIP};
	myShadow.myTopology = aType >= 0 && aType <= 4 ? s32(modes[aType]) + 1 : 0;
}

void QR_RenderD3D10::DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount)
{
	// Comes before the test for 0 vertices so that such a draw still ends the locks of its
	// streams.
	PrivBindStreams(aStreams, aVertexCount);
	if (aVertexCount == 0)
		return;
	// An internal draw runs with the states as they are and is left out of the stencil note below.
	if (!myInternalDraw)
		CommitStates();
	PrivSetTopology(aType);
	if (myShadow.myTopology == 0)
		return;
	if (!myInternalDraw)
		PrivNoteStencilWrites();
	// Starts at vertex 0, as the streams' offsets already point at the ring's stretch.
	glDrawArrays(GLenum(myShadow.myTopology - 1), 0, aVertexCount);
	++myDrawCallCount;
}

void QR_RenderD3D10::DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer,
	s32 aType, s32 aVertexCount, s32 aPrimitiveCount)
{
	DrawIndexedVertexBufferRange(aStreams, anIndexBuffer, aType, 0, aVertexCount, 0, aPrimitiveCount);
}

// aFirstVertex has no effect on the draw; the index values and the streams' offsets place the
// vertices. With a vertex count of 0 it returns before it touches the streams, so open locks stay
// open, unlike in DrawVertexBuffer.
void QR_RenderD3D10::DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer,
	s32 aType, s32 aFirstVertex, s32 aVertexCount, s32 aFirstIndex, s32 aPrimitiveCount)
{
	(void)aFirstVertex;
	if (aVertexCount == 0)
		return;
	PrivBindStreams(aStreams, aVertexCount);
	D3D10IndexBuffer& indices = *static_cast<D3D10IndexBuffer*>(anIndexBuffer);
	const s32 indexCount = BuffersIndexCount(aType, aPrimitiveCount);
	if (indices.myLockedFlag)
	{
		indices.FinishLock();
		// Lets the next LockDynamicBuffers step past the indices of this draw instead of the whole
		// locked range.
		indices.myUsedCount = indexCount;
	}
	// The element buffer belongs to the vertex array, so it stays bound between draws and is set
	// on a change only.
	if (myShadow.myIndexBuffer != indices.myDeviceBuffer)
	{
		glVertexArrayElementBuffer(myVertexArray, indices.myDeviceBuffer);
		myShadow.myIndexBuffer = indices.myDeviceBuffer;
	}
	++myDrawCallCount;
	CommitStates();
	PrivSetTopology(aType);
	if (myShadow.myTopology == 0)
		return;
	PrivNoteStencilWrites();
	const s32 ring = indices.myRingPosition == D3D10VertexBuffer::NO_RING_POSITION ? 0 : indices.myRingPosition;
	// The last argument is a byte offset into the bound index buffer: a first index of 6 at ring
	// position 300 gives 2 * 306 = 612.
	glDrawElements(GLenum(myShadow.myTopology - 1), indexCount, GL_UNSIGNED_SHORT,
		reinterpret_cast<const void*>(uintptr_t(2 * (aFirstIndex + ring))));
}

// --- Occlusion queries ---

s32 QR_RenderD3D10::CreateOcclusionQuery()
{
	// Hands out an index into myQueries rather than the GL name, or -1 when GL gives no query.
	EnterDeviceLock();
	s32 index = -1;
	GLuint query = 0;
	if (PrivUseThreadContext())
		glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
	if (query)
	{
		// Takes the first empty slot before growing the list.
		for (size_t i = 0; i < myQueries.size() && index < 0; ++i)
			if (!myQueries[i])
			{
				myQueries[i] = query;
				index = s32(i);
			}
		if (index < 0)
		{
			myQueries.push_back(query);
			index = s32(myQueries.size()) - 1;
		}
	}
	LeaveDeviceLock();
	return index;
}

void QR_RenderD3D10::ReleaseOcclusionQuery(s32 anIndex)
{
	EnterDeviceLock();
	if (anIndex >= 0 && anIndex < s32(myQueries.size()) && myQueries[size_t(anIndex)])
	{
		glDeleteQueries(1, &myQueries[size_t(anIndex)]);
		// The slot is emptied, not erased, so the indices of the other queries don't shift.
		myQueries[size_t(anIndex)] = 0;
	}
	LeaveDeviceLock();
}

void QR_RenderD3D10::BeginOcclusionQuery(s32 anIndex)
{
	// Indices out of range or of an empty slot are ignored, -1 from a failed creation among them.
	// GL allows one active query per target, so pairs of begin and end must not be nested.
	if (anIndex >= 0 && anIndex < s32(myQueries.size()) && myQueries[size_t(anIndex)])
		glBeginQuery(GL_SAMPLES_PASSED, myQueries[size_t(anIndex)]);
}

void QR_RenderD3D10::EndOcclusionQuery(s32 anIndex)
{
	if (anIndex >= 0 && anIndex < s32(myQueries.size()) && myQueries[size_t(anIndex)])
		glEndQuery(GL_SAMPLES_PASSED);
}

s32 QR_RenderD3D10::GetOcclusionQueryResult(s32 anIndex)
{
	if (anIndex < 0 || anIndex >= s32(myQueries.size()) || !myQueries[size_t(anIndex)])
		return 0;
	const GLuint query = myQueries[size_t(anIndex)];
	GLuint availableFlag = 0;
	// Asked once before the clock starts, so a finished query is read without waiting.
	glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &availableFlag);
	const auto start = std::chrono::steady_clock::now();
	while (!availableFlag)
	{
		std::this_thread::yield();
		if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(QUERY_WAIT_MS))
		{
			// A timeout returns 0 just as a query without visible samples does; this counter is
			// what tells them apart.
			++ourOcclusionTimeOuts;
			return 0;
		}
		glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &availableFlag);
	}
	GLuint64 count = 0;
	glGetQueryObjectui64v(query, GL_QUERY_RESULT, &count);
	return s32(u32(count));
}

// Deletes the GL queries but keeps the slots, so indices handed out earlier work again after
// ReloadAllOcclusionQueries.
void QR_RenderD3D10::ReleaseAllOcclusionQueries()
{
	for (u32& query : myQueries)
		if (query)
		{
			glDeleteQueries(1, &query);
			query = 0;
		}
}

bool QR_RenderD3D10::ReloadAllOcclusionQueries()
{
	for (u32& query : myQueries)
		if (!query)
		{
			glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
			// Slots after the failed one stay 0. A later call goes on from there, as it skips
			// those already filled.
			if (!query)
				return false;
		}
	return true;
}
