// The recording renderer of the tests: a QR_Render without a device whose
// abstract operations append a line to a call log ("Clear 0 0 640 480 7
// 0x00000000 1 127"). Its buffers keep their bytes in memory, so callers can
// lock, write and draw as on a device; buffers and shaders log their own
// Setup and Release too. Test code only.
//
// Buffers are named for the log: "dynvb" and "dynib" for the dynamic pair,
// "vb<n>" and "ib<n>" in creation order from 1, unless the test renames them
// (myLabel).
#pragma once

#include "QR_Render.h"
#include "QR_RenderStates.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Collects the calls in the order they happen. The renderer owns one log and hands its address to
// the buffers it creates, so their Setup and Release lines mix with the renderer's own.
class QR_RecordingLog
{
public:
	// The hidden this argument counts as number 1, so the format string is argument 2 and its
	// values start at 3. With the attribute the compiler can check calls against the format.
	void Add(const char* aFormat, ...) __attribute__((format(printf, 2, 3)))
	{
		char line[512];
		va_list arguments;
		va_start(arguments, aFormat);
		// A line longer than 511 characters is cut, not overrun.
		std::vsnprintf(line, sizeof(line), aFormat, arguments);
		va_end(arguments);
		myLines.push_back(line);
	}

	std::vector<std::string> myLines;
};

class QR_RecordingVertexBuffer : public QR_VertexBuffer
{
public:
	// The log pointer is borrowed: the log has to live as long as the buffer uses it.
	QR_RecordingVertexBuffer(QR_RecordingLog* aLog, std::string aLabel, s32 aSize, s32 aStride, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue)
		: QR_VertexBuffer(aSize, aStride, aStaticFlag, aFillFunction, aUserValue), myLog(aLog), myLabel(aLabel) {}

	// Drops only the bytes and the created mark. Object, label and size remain, so a later Setup
	// can bring the buffer back.
	void Release() override
	{
		myLog->Add("Release %s", myLabel.c_str());
		myData.clear();
		myCreatedFlag = false;
	}
	bool Setup() override
	{
		// Logged before the outcome is decided, so a failing Setup leaves its line too.
		myLog->Add("Setup %s", myLabel.c_str());
		// CreateVertexBuffer runs the first Setup before a test gets hold of the buffer, so
		// clearing this flag afterwards affects later Setups only.
		if (!mySetupResultFlag)
			return false;
		// Bytes start at zero after each successful Setup. Storage may move here, so pointers from
		// earlier locks must not be used afterwards.
		myData.assign(size_t(mySize), 0);
		myCreatedFlag = true;
		return true;
	}

	QR_RecordingLog* myLog;
	std::string myLabel;
	bool mySetupResultFlag = true;
	std::vector<u8> myData;
};

class QR_RecordingIndexBuffer : public QR_IndexBuffer
{
public:
	QR_RecordingIndexBuffer(QR_RecordingLog* aLog, std::string aLabel, s32 anIndexCount, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue)
		: QR_IndexBuffer(anIndexCount, aStaticFlag, aFillFunction, aUserValue), myLog(aLog), myLabel(aLabel) {}

	void Release() override
	{
		myLog->Add("Release %s", myLabel.c_str());
		myData.clear();
		myCreatedFlag = false;
	}
	bool Setup() override
	{
		myLog->Add("Setup %s", myLabel.c_str());
		if (!mySetupResultFlag)
			return false;
		// Sized in indices, not bytes: the elements are u16, so 300 indices take 600 bytes.
		myData.assign(size_t(myIndexCount), 0);
		myCreatedFlag = true;
		return true;
	}

	QR_RecordingLog* myLog;
	std::string myLabel;
	bool mySetupResultFlag = true;
	std::vector<u16> myData;
};

// A vertex shader that logs its operations; its compiled entries are the
// addresses of a counter (no device objects).
class QR_RecordingVertexShader : public QR_VertexShader
{
public:
	QR_RecordingVertexShader(QR_RecordingLog* aLog, const char* aName)
		: QR_VertexShader(aName, 0), myLog(aLog) {}

	void Unload() override { myLog->Add("Unload %s", GetName()); }
	bool Reload() override
	{
		myLog->Add("Reload %s", GetName());
		// Setting the flag to false makes QR_VertexShader::ReloadAll stop at this shader and
		// report failure.
		return myReloadResultFlag;
	}
	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& /*aKey*/) override
	{
		// Each entry handed out adds one and ReleaseCompiledShader takes one away, so a test can
		// expect the count to return to its old value when callers balance their calls.
		++myEntryReferences;
		// Serves only as a non-null token. No entry object stands behind it, so it must not be
		// dereferenced.
		return reinterpret_cast<QR_VertexShaderEntry*>(&myEntryReferences);
	}
	void ReleaseCompiledShader(QR_VertexShaderEntry* /*anEntry*/) override { --myEntryReferences; }
	bool Activate(QR_VertexShaderEntry* anEntry) override
	{
		myLog->Add("Activate %s %s", GetName(), anEntry ? "entry" : "null");
		return true;
	}
	bool SetConstants(const QR_DrawObjectRecord* anObject) override
	{
		myLog->Add("SetConstants %s %s", GetName(), anObject ? "object" : "null");
		return true;
	}
	bool AddMesh(QR_Mesh* /*aMesh*/) override { return true; }
	bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
	void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
	{
		aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
	}

	QR_RecordingLog* myLog;
	bool myReloadResultFlag = true;
	// Loader threads may take and release entries at the same time.
	std::atomic<s32> myEntryReferences{0};
};

class QR_RecordingRender : public QR_Render
{
public:
	// Sizes the device-less renderer reserves for its dynamic buffers.
	static constexpr s32 DYNAMIC_INDEX_COUNT = 65536;
	static constexpr s32 DYNAMIC_VERTEX_BYTES = 524288;

	QR_RecordingRender() = default;
	// The count is static and is not reset here, so a test should compare it with the value it had
	// before.
	~QR_RecordingRender() override { ++ourDestroyedCount; }

	// Gives the live log itself, so a test can clear it to look only at the calls that follow.
	std::vector<std::string>& Calls() { return myLog.myLines; }

	void Shutdown() override { myLog.Add("Shutdown"); }
	bool LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
		s32* aFirstVertexOut) override
	{
		// Logged before the size check, so refused locks show up in the log as well.
		myLog.Add("LockDynamicVertexBuffer %s %d", PrivLabel(aBuffer), aVertexCount);
		*aPointerOut = nullptr;
		// The cast holds only for buffers of the recording classes; any other QR_VertexBuffer
		// passed in would be undefined behaviour.
		auto* buffer = static_cast<QR_RecordingVertexBuffer*>(aBuffer);
		// Multiplied in 64 bits so that a huge count cannot wrap around and pass. At a stride of
		// 32 the 524288 bytes take 16384 vertices, and 16385 are refused.
		if (aVertexCount <= 0 || s64(aVertexCount) * buffer->myStride > buffer->mySize)
			return false;
		*aPointerOut = buffer->myData.data();
		// Each lock starts at vertex 0 and so overwrites what the previous one wrote. The out
		// pointer may be null here, while LockDynamicBuffers needs a valid aBaseVertexOut.
		if (aFirstVertexOut)
			*aFirstVertexOut = 0;
		return true;
	}
	bool LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer, void** aVertexPointerOut,
		s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount, s32* aBaseVertexOut) override
	{
		myLog.Add("LockDynamicBuffers %s %s %d %d stride=%d", PrivLabel(aVertexBuffer), PrivLabel(anIndexBuffer),
			aVertexCount, anIndexCount, aVertexBuffer->myStride);
		*aVertexPointerOut = nullptr;
		*anIndexPointerOut = nullptr;
		auto* vertices = static_cast<QR_RecordingVertexBuffer*>(aVertexBuffer);
		auto* indices = static_cast<QR_RecordingIndexBuffer*>(anIndexBuffer);
		// Both requests must fit, otherwise neither pointer is handed out: they were set to null
		// above and stay so.
		if (aVertexCount <= 0 || s64(aVertexCount) * vertices->myStride > vertices->mySize || anIndexCount <= 0
			|| anIndexCount > indices->myIndexCount)
			return false;
		*aVertexPointerOut = vertices->myData.data();
		*anIndexPointerOut = indices->myData.data();
		*aBaseVertexOut = 0;
		return true;
	}
	bool Init(QR_RenderSettings& aSettings) override
	{
		myLog.Add("Init");
		mySettings = aSettings;
		// On a first Init the Setup lines of "dynib" and then "dynvb" follow the "Init" line,
		// before the base class does its part.
		if (!ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT) || !ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES))
			return false;
		return QR_Render::Init(aSettings);
	}
	bool Update(QR_RenderSettings& aSettings) override
	{
		myLog.Add("Update");
		mySettings = aSettings;
		return true;
	}
	bool Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight) override
	{
		myLog.Add("Resize %d %d %d %d", aX, aY, aWidth, aHeight);
		return true;
	}
	bool ReadBackBuffer(u32* /*aDestination*/, bool aFrontBufferFlag) override
	{
		myLog.Add("ReadBackBuffer %d", aFrontBufferFlag);
		// There are no pixels to read, so callers get the failure path and the destination stays
		// untouched.
		return false;
	}
	bool CaptureFrame(u8* /*aDestination*/) override { return false; }
	bool BeginDraw(bool aBeginSceneFlag) override
	{
		myLog.Add("BeginDraw %d", aBeginSceneFlag);
		// With the flag set, one call logs two lines, "BeginDraw 1" and then "BeginScene"; EndDraw
		// mirrors this with "EndDraw 1" and "EndScene".
		return aBeginSceneFlag ? BeginScene() : true;
	}
	void EndDraw(bool anEndSceneFlag) override
	{
		myLog.Add("EndDraw %d", anEndSceneFlag);
		if (anEndSceneFlag)
			EndScene();
	}
	bool BeginScene() override
	{
		myLog.Add("BeginScene");
		return true;
	}
	void EndScene() override { myLog.Add("EndScene"); }
	void Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil) override
	{
		// Written with %g, so a depth of 1.0 shows as "1" and 0.5 as "0.5"; expected lines in
		// tests have to use that form.
		myLog.Add("Clear %d %d %d %d %u 0x%08x %g %u", aRect[0], aRect[1], aRect[2], aRect[3], aFlags, aColor,
			double(aDepth), aStencil);
	}
	// Texture and surface preparation reports success without a log line, so these calls do not
	// disturb the sequences that tests compare.
	bool PrepareTexture(QR_Texture*, const u32* const*, s32, s32) override { return true; }
	void ReleaseTexture(QR_Texture*) override {}
	bool LoadSpecialTexture(QR_Texture*, const char*) override { return false; }
	bool LoadSurface(QR_Surface*) override { return true; }
	void ReleaseSurface(QR_Surface*) override {}
	bool PrepareSurfacePass(QR_Surface*, QR_SurfacePass*) override { return true; }
	void ReleaseSurfacePass(QR_SurfacePass*) override {}
	void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override
	{
		myLog.Add("SetObjectConstants %s 0x%08x %g %d", anInstance ? "instance" : "null", aColor, double(aTime), aStage);
	}
	void SelectTexture(QR_Texture* aTexture, s32 aStage) override
	{
		myLog.Add("SelectTexture %s %d", aTexture ? "texture" : "null", aStage);
	}
	bool LockTexture(QR_Texture*, void** aPointerOut, s32*, s32) override
	{
		*aPointerOut = nullptr;
		// Reports failure with a null pointer, so a caller must check the result before it writes
		// texels.
		return false;
	}
	void UnlockTexture(QR_Texture*, s32) override {}
	void UploadTexture(QR_Texture*, const u32*) override {}
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override
	{
		// The line holds just the mask and the depth function; the full set is copied to
		// myLastStates for tests that need the other states.
		myLog.Add("SetRenderStates %d depth=%d", aMask, aStates.myDepthFunction);
		myLastStates = aStates;
		return true;
	}
	bool SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag) override
	{
		myLog.Add("SetRenderTarget %s %d %d", aTexture ? "texture" : "null", aUseDepthFlag, aForceFlag);
		myRenderTarget = aTexture;
		return true;
	}
	QR_IndexBuffer* CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction,
		void* aUserValue) override
	{
		// The device lock covers the serial number as well as the list, so buffers created on
		// several threads get distinct names.
		EnterDeviceLock();
		// The serial is raised first, so the names start at "ib1", and a buffer whose Setup fails
		// still uses up its number.
		auto* buffer = new QR_RecordingIndexBuffer(&myLog, "ib" + std::to_string(++myIndexBufferSerial), anIndexCount,
			aStaticFlag, aFillFunction, aUserValue);
		QR_IndexBuffer* result = nullptr;
		if (buffer->Setup())
		{
			// Linked only once Setup has succeeded, so a failed buffer can be deleted without a
			// search through the list.
			buffer->myNext = myIndexBuffers;
			myIndexBuffers = buffer;
			result = buffer;
		}
		else
			delete buffer;
		LeaveDeviceLock();
		return result;
	}
	void ReleaseIndexBuffer(QR_IndexBuffer* aBuffer) override
	{
		EnterDeviceLock();
		// Walking the links rather than the buffers lets the head and a buffer further down be
		// removed by the same assignment.
		for (QR_IndexBuffer** link = &myIndexBuffers; *link; link = &(*link)->myNext)
		{
			if (*link == aBuffer)
			{
				*link = aBuffer->myNext;
				break;
			}
		}
		// Reached whether or not the buffer was found in the list. For null the walk matches
		// nothing and the delete does nothing.
		delete aBuffer;
		LeaveDeviceLock();
	}
	bool LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex, s32 aCount) override
	{
		myLog.Add("LockIndexBuffer %s %d %d", PrivLabel(aBuffer), aFirstIndex, aCount);
		auto* buffer = static_cast<QR_RecordingIndexBuffer*>(aBuffer);
		*aPointerOut = buffer->myData.data() + aFirstIndex;
		return true;
	}
	void UnlockIndexBuffer(QR_IndexBuffer* aBuffer) override { myLog.Add("UnlockIndexBuffer %s", PrivLabel(aBuffer)); }
	QR_VertexBuffer* CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue) override
	{
		EnterDeviceLock();
		// The size passed on is in bytes: a stride of 32 and 100 vertices make 3200.
		auto* buffer = new QR_RecordingVertexBuffer(&myLog, "vb" + std::to_string(++myVertexBufferSerial),
			aStride * aVertexCount, aStride, aStaticFlag, aFillFunction, aUserValue);
		QR_VertexBuffer* result = nullptr;
		if (buffer->Setup())
		{
			buffer->myNext = myVertexBuffers;
			myVertexBuffers = buffer;
			result = buffer;
		}
		else
			delete buffer;
		LeaveDeviceLock();
		return result;
	}
	void ReleaseVertexBuffer(QR_VertexBuffer* aBuffer) override
	{
		EnterDeviceLock();
		for (QR_VertexBuffer** link = &myVertexBuffers; *link; link = &(*link)->myNext)
		{
			if (*link == aBuffer)
			{
				*link = aBuffer->myNext;
				break;
			}
		}
		delete aBuffer;
		LeaveDeviceLock();
	}
	bool LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex, s32 aCount,
		bool anAppendFlag) override
	{
		myLog.Add("LockVertexBuffer %s %d %d %d", PrivLabel(aBuffer), aFirstVertex, aCount, anAppendFlag);
		// The offset is counted in the buffer's own stride: first vertex 10 at a stride of 32
		// starts at byte 320. The append flag and the count are logged but change nothing.
		auto* buffer = static_cast<QR_RecordingVertexBuffer*>(aBuffer);
		*aPointerOut = buffer->myData.data() + size_t(aFirstVertex) * size_t(buffer->myStride);
		return true;
	}
	void UnlockVertexBuffer(QR_VertexBuffer* aBuffer) override { myLog.Add("UnlockVertexBuffer %s", PrivLabel(aBuffer)); }
	void DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount) override
	{
		// Only stream 0 is named, so aStreams needs at least one element; a null first stream is
		// logged as "null".
		myLog.Add("DrawVertexBuffer %s type=%d vertices=%d", PrivLabel(aStreams[0]), aType, aVertexCount);
	}
	void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) override
	{
		myLog.Add("DrawIndexedVertexBuffer %s %s type=%d vertices=%d primitives=%d", PrivLabel(aStreams[0]),
			PrivLabel(anIndexBuffer), aType, aVertexCount, aPrimitiveCount);
	}
	void DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aFirstVertex, s32 aVertexCount, s32 aFirstIndex, s32 aPrimitiveCount) override
	{
		myLog.Add("DrawIndexedVertexBufferRange %s %s type=%d first=%d vertices=%d firstindex=%d primitives=%d",
			PrivLabel(aStreams[0]), PrivLabel(anIndexBuffer), aType, aFirstVertex, aVertexCount, aFirstIndex,
			aPrimitiveCount);
	}
	bool ReserveDynamicIndexBuffer(s32 anIndexCount) override
	{
		EnterDeviceLock();
		// The buffer only grows. A request that already fits keeps the old buffer and its content
		// and logs nothing.
		if (!myDynamicIndexBuffer || myDynamicIndexBuffer->myIndexCount < anIndexCount)
		{
			// Growing discards the old content, and pointers from earlier locks dangle. The
			// dynamic buffer is not linked into myIndexBuffers, so this is a plain delete.
			delete myDynamicIndexBuffer;
			myDynamicIndexBuffer = new QR_RecordingIndexBuffer(&myLog, "dynib", anIndexCount, false, nullptr, nullptr);
			(void)myDynamicIndexBuffer->Setup();
		}
		LeaveDeviceLock();
		return true;
	}
	bool ReserveDynamicVertexBuffer(s32 aByteCount) override
	{
		EnterDeviceLock();
		if (!myDynamicVertexBuffer || myDynamicVertexBuffer->mySize < aByteCount)
		{
			delete myDynamicVertexBuffer;
			// A stride of 1 makes the byte count the size. Lock checks use myStride, so until it
			// is changed one vertex counts as one byte.
			myDynamicVertexBuffer = new QR_RecordingVertexBuffer(&myLog, "dynvb", aByteCount, 1, false, nullptr, nullptr);
			(void)myDynamicVertexBuffer->Setup();
		}
		LeaveDeviceLock();
		return true;
	}
	// Kept in myConstantUploads, not logged.
	void SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override
	{
		// Four floats per register are copied, so 3 registers store 12 values, and the caller may
		// reuse its array at once.
		myConstantUploads.push_back({aFirstRegister, std::vector<f32>(aValues, aValues + 4 * aRegisterCount)});
	}
	s32 CreateOcclusionQuery() override { return 0; }
	void ReleaseOcclusionQuery(s32) override {}
	void BeginOcclusionQuery(s32) override {}
	void EndOcclusionQuery(s32) override {}
	s32 GetOcclusionQueryResult(s32) override { return 0; }
	bool SaveTexture(QR_Texture*, const char*) override { return false; }

	// Being inline, the counter is defined here in the header and shared by every source file that
	// includes it.
	static inline s32 ourDestroyedCount = 0;

	struct ConstantUpload
	{
		s32 myFirstRegister;
		std::vector<f32> myValues; // four a register
	};

	QR_RecordingLog myLog;
	std::vector<ConstantUpload> myConstantUploads;
	QR_RenderStates myLastStates;

private:
	// Chosen by the static type of the pointer, so a bare nullptr would be ambiguous between the
	// two overloads; a typed null gives "null".
	static const char* PrivLabel(const QR_VertexBuffer* aBuffer)
	{
		return aBuffer ? static_cast<const QR_RecordingVertexBuffer*>(aBuffer)->myLabel.c_str() : "null";
	}
	static const char* PrivLabel(const QR_IndexBuffer* aBuffer)
	{
		return aBuffer ? static_cast<const QR_RecordingIndexBuffer*>(aBuffer)->myLabel.c_str() : "null";
	}

	// Releasing a buffer does not lower the serials, so a name in the log is not given out a
	// second time by the same renderer.
	s32 myIndexBufferSerial = 0;
	s32 myVertexBufferSerial = 0;
};
