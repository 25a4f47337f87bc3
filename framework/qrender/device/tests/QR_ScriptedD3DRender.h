// The scripted test back end of the Direct3D layer: a QR_RenderD3D whose
// device operations append to a call log and fail when the test says so,
// and a scripted window system that hands out fake windows, logs every call
// and never waits. Test code only.
#pragma once

#include "QR_DeviceWindows.h"
#include "QR_RecordingRender.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"

#include <string>
#include <vector>

// Answers window requests from public fields that a test sets beforehand, and adds a line to myLog
// for the calls that would act on a window. The queries (focus window, rectangles, clock) read
// those fields and leave no line. Index 1 of Window() is the top-level window, 2 the focus window
// inside it, 3 the child and 4 the popup, the same numbering Name() uses for its texts.
class QR_ScriptedWindows : public QR_DeviceWindows
{
public:
	// Fake windows: addresses inside this array, never dereferenced.
	static SDL_Window* Window(s32 anIndex) { return reinterpret_cast<SDL_Window*>(&ourWindowBytes[anIndex]); }

	SDL_Window* GetFocusWindow() override { return myFocusWindow; }
	// Window 2 is the one window with another above it. Any other pointer, null included, comes
	// back as its own top level.
	SDL_Window* GetTopLevelWindow(SDL_Window* aWindow) override { return aWindow == Window(2) ? Window(1) : aWindow; }
	SDL_Window* CreateChildWindow(SDL_Window* aParent, const char* aTitle, s32 aLeft, s32 aTop, s32 aWidth,
		s32 aHeight) override
	{
		// Logged before the fail flag is looked at, so a refused creation still shows in the log.
		myLog.Add("CreateChildWindow %s \"%s\" %d %d %d %d", Name(aParent), aTitle, aLeft, aTop, aWidth, aHeight);
		if (myCreateFailFlag)
			return nullptr;
		// myCreateFailFlag has been dealt with by now, so it wins when both flags are set.
		return myChildIsParentFlag ? aParent : Window(3);
	}
	SDL_Window* CreatePopupWindow(s32 aLeft, s32 aTop, s32 aWidth, s32 aHeight) override
	{
		myLog.Add("CreatePopupWindow %d %d %d %d", aLeft, aTop, aWidth, aHeight);
		return myCreateFailFlag ? nullptr : Window(4);
	}
	void DestroyWindow(SDL_Window* aWindow) override { myLog.Add("DestroyWindow %s", Name(aWindow)); }
	void HideCursor() override { myLog.Add("HideCursor"); }
	void ReleaseCursorClip() override { myLog.Add("ReleaseCursorClip"); }
	bool GetWindowRect(SDL_Window*, QR_WindowRect& aRectOut) override
	{
		// The same rectangle answers for whatever window is asked about. A test that needs another
		// one changes myParentRect before the call.
		aRectOut = myParentRect;
		return true;
	}
	QR_WindowRect GetMonitorRect(SDL_Window*) override { return myMonitor; }
	void GetVirtualScreenOrigin(s32& aLeftOut, s32& aTopOut) override
	{
		// The virtual screen starts at the monitor's corner, so a test that moves myMonitor moves
		// both answers together.
		aLeftOut = myMonitor.myLeft;
		aTopOut = myMonitor.myTop;
	}
	void PlaceWindow(SDL_Window* aWindow, const QR_WindowPlacement& aPlacement) override
	{
		myLog.Add("PlaceWindow %s style=%d topmost=%d keepsize=%d %d %d %d %d", Name(aWindow), aPlacement.myStyle,
			aPlacement.myTopmostFlag, aPlacement.myKeepSizeFlag, aPlacement.myLeft, aPlacement.myTop,
			aPlacement.myWidth, aPlacement.myHeight);
	}
	void PaintMessage(SDL_Window* aWindow, s32 aWidth, s32 aHeight, const wchar_t* aText, bool aFillFlag) override
	{
		// A null text is the call that ends a message. It gets a line of its own, without size or
		// fill.
		if (!aText)
		{
			myLog.Add("PaintMessage %s end", Name(aWindow));
			return;
		}
		// The log keeps the sort of text, not its words: a last character of '.' gives "plain",
		// anything else "spinner". L"Please wait." is logged as plain and L"Please wait |" as
		// spinner. The text must hold at least one character, because back() needs one.
		myLog.Add("PaintMessage %s %d %d %s fill=%d", Name(aWindow), aWidth, aHeight,
			std::wstring(aText).back() == L'.' ? "plain" : "spinner", aFillFlag);
	}
	// The clock stands still until the test writes myMilliseconds. Wait() logs its argument and
	// does not move the clock either.
	u64 GetMilliseconds() override { return myMilliseconds; }
	void Wait(u32 aMilliseconds) override { myLog.Add("Wait %u", aMilliseconds); }
	void PostQuit(s32 anExitCode) override { myLog.Add("PostQuit %d", anExitCode); }
	void SetCursorPosition(SDL_Window* aWindow, s32 aX, s32 aY, s32 aWidth, s32 aHeight) override
	{
		myLog.Add("SetCursorPosition %s %d %d of %d x %d", Name(aWindow), aX, aY, aWidth, aHeight);
	}

	// Turns a fake window into a stable word, so that expected log lines do not depend on
	// addresses. Null, Window(0) and foreign pointers all give "none". A new fake window needs an
	// entry in ourNames and a higher loop bound.
	static const char* Name(SDL_Window* aWindow)
	{
		static const char* const ourNames[] = {"none", "top", "focus", "child", "popup"};
		for (s32 i = 1; i < 5; ++i)
			if (aWindow == Window(i))
				return ourNames[i];
		return ourNames[0];
	}

	QR_RecordingLog myLog;
	SDL_Window* myFocusWindow = nullptr;
	bool myCreateFailFlag = false;
	bool myChildIsParentFlag = false; // as SDL2: the "child" is the parent itself
	QR_WindowRect myParentRect = {100, 50, 900, 650};
	QR_WindowRect myMonitor = {0, 0, 1920, 1080};
	u64 myMilliseconds = 0;

private:
	// Eight bytes give distinct addresses for indices 0 to 7.
	static inline char ourWindowBytes[8] = {};
};

// Device operations log into the windows' log, so one log shows the order
// of both.
class QR_ScriptedD3DRender : public QR_RenderD3D
{
public:
	// Binds to the log inside aWindows and publishes aWindows through the static ourWindows. The
	// windows object must therefore outlive this renderer, whose destructor still writes to that
	// log.
	explicit QR_ScriptedD3DRender(QR_ScriptedWindows& aWindows) : myLog(aWindows.myLog)
	{
		QR_RenderD3D::ourWindows = &aWindows;
		ourRendererType = QR_RENDERER_D3D9;
		myNullSurfaceInstance = new QR_SurfaceInstance();
	}
	~QR_ScriptedD3DRender() override
	{
		// Called here because a virtual call from the base destructor would no longer reach this
		// class's override. It adds a last "ReleaseDX 1" line, and ourWindows stays set until it
		// has returned.
		ReleaseDX(true);
		if (ourRenderer == this)
			ourRenderer = nullptr;
		QR_RenderD3D::ourWindows = nullptr;
	}

	// Script.
	bool myOpenResultFlag = true;
	bool mySetupResultFlag = true;
	bool myQueriesResultFlag = true;
	bool myBeginSceneResultFlag = true;
	bool myLockFailFlag = false;

	bool Open(const QR_AdapterRequest*) override
	{
		myLog.Add("Open");
		return myOpenResultFlag;
	}
	bool SetupDX() override
	{
		myLog.Add("SetupDX");
		// With mySetupResultFlag false the && stops before the base class, so a scripted failure
		// does none of the base's setup.
		return mySetupResultFlag && QR_RenderD3D::SetupDX();
	}
	void ReleaseDX(bool aFullFlag) override
	{
		myLog.Add("ReleaseDX %d", aFullFlag);
		// The flag drops before the callbacks run, so they already see the resources as invalid.
		// The base release comes after them.
		ourResourcesValidFlag = false;
		CallResourceCallbacksReleased();
		QR_RenderD3D::ReleaseDX(aFullFlag);
	}
	void ReleaseAllOcclusionQueries() override { myLog.Add("ReleaseAllOcclusionQueries"); }
	bool ReloadAllOcclusionQueries() override
	{
		myLog.Add("ReloadAllOcclusionQueries");
		return myQueriesResultFlag;
	}
	QR_IndexBuffer* NewDeviceIndexBuffer(s32 anIndexCount, bool aStaticFlag) override
	{
		// Labelled "dynib" to tell it from the "ib" buffers of CreateIndexBuffer. It gets neither
		// a fill function nor a user value.
		return new QR_RecordingIndexBuffer(&myLog, "dynib", anIndexCount, aStaticFlag, nullptr, nullptr);
	}
	QR_VertexBuffer* NewDeviceVertexBuffer(s32 aByteCount, s32 aStride, bool aStaticFlag) override
	{
		return new QR_RecordingVertexBuffer(&myLog, "dynvb", aByteCount, aStride, aStaticFlag, nullptr, nullptr);
	}
	void ApplySurfacePass(QR_SurfaceInstance*, QR_SurfacePass*, u32) override {}

	// The rest of the renderer: logged where the layer calls it, inert otherwise.
	void Shutdown() override {}
	// Hands out the start of the recording buffer's own memory and first vertex 0, so each lock
	// writes over the vertices of the one before. The cast needs a buffer that
	// NewDeviceVertexBuffer made. aVertexCount is logged but not compared with the buffer's size.
	// With myLockFailFlag set the pointer is null and the result false.
	bool LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
		s32* aFirstVertexOut) override
	{
		myLog.Add("LockDynamicVertexBuffer %d stride=%d", aVertexCount, aBuffer->myStride);
		*aPointerOut = myLockFailFlag ? nullptr : static_cast<QR_RecordingVertexBuffer*>(aBuffer)->myData.data();
		*aFirstVertexOut = 0;
		return !myLockFailFlag;
	}
	void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override
	{
		// The line starts with "SetSurface", not the method's name, and expected logs must match
		// that. A null instance with colour 0xff0000ff, time 0.5 and stage 2 gives "SetSurface
		// null 0xff0000ff 0.5 2".
		myLog.Add("SetSurface %s 0x%08x %g %d", anInstance ? "instance" : "null", aColor, double(aTime), aStage);
	}
	// Refuses every lock without a log line. Both pointers are set to null, and the first-vertex
	// output is left as the caller had it.
	bool LockDynamicBuffers(QR_VertexBuffer*, QR_IndexBuffer*, void** aVertexPointerOut, s32, u16** anIndexPointerOut,
		s32, s32*) override
	{
		*aVertexPointerOut = nullptr;
		*anIndexPointerOut = nullptr;
		return false;
	}
	bool ReadBackBuffer(u32*, bool) override { return false; }
	bool CaptureFrame(u8*) override { return false; }
	bool BeginScene() override
	{
		myLog.Add("BeginScene");
		return myBeginSceneResultFlag;
	}
	void EndScene() override { myLog.Add("EndScene"); }
	void Clear(const s32*, u32, u32, f32, u32) override {}
	bool PrepareTexture(QR_Texture*, const u32* const*, s32, s32) override { return true; }
	void ReleaseTexture(QR_Texture*) override {}
	bool LoadSpecialTexture(QR_Texture*, const char*) override { return false; }
	bool PrepareSurfacePass(QR_Surface*, QR_SurfacePass*) override { return true; }
	void ReleaseSurfacePass(QR_SurfacePass*) override {}
	void SelectTexture(QR_Texture*, s32) override {}
	bool LockTexture(QR_Texture*, void** aPointerOut, s32*, s32) override
	{
		*aPointerOut = nullptr;
		return false;
	}
	void UnlockTexture(QR_Texture*, s32) override {}
	void UploadTexture(QR_Texture*, const u32*) override {}
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override
	{
		myLog.Add("SetRenderStates %d colorwrite=%d", aMask, aStates.myColorWriteMask);
		return true;
	}
	void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth) override
	{
		myLog.Add("SetViewport %d %d %d %d %g %g", aX, aY, aWidth, aHeight, double(aMinDepth), double(aMaxDepth));
	}
	bool SetRenderTarget(QR_Texture*, bool, bool) override { return true; }
	QR_IndexBuffer* CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction,
		void* aUserValue) override
	{
		auto* buffer = new QR_RecordingIndexBuffer(&myLog, "ib", anIndexCount, aStaticFlag, aFillFunction, aUserValue);
		(void)buffer->Setup();
		// Linked in at the head, so the list runs from newest to oldest: after creating A and then
		// B it reads B, A. ReleaseIndexBuffer does nothing, so a released buffer stays linked.
		buffer->myNext = myIndexBuffers;
		myIndexBuffers = buffer;
		return buffer;
	}
	void ReleaseIndexBuffer(QR_IndexBuffer*) override {}
	bool LockIndexBuffer(QR_IndexBuffer*, u16**, s32, s32) override { return false; }
	void UnlockIndexBuffer(QR_IndexBuffer*) override {}
	QR_VertexBuffer* CreateVertexBuffer(s32, s32, bool, QR_BufferFillFunction, void*) override { return nullptr; }
	void ReleaseVertexBuffer(QR_VertexBuffer*) override {}
	bool LockVertexBuffer(QR_VertexBuffer*, void**, s32, s32, bool) override { return false; }
	void UnlockVertexBuffer(QR_VertexBuffer*) override {}
	void DrawVertexBuffer(QR_VertexBuffer* const*, s32 aType, s32 aVertexCount) override
	{
		myLog.Add("DrawVertexBuffer type=%d vertices=%d", aType, aVertexCount);
	}
	void DrawIndexedVertexBuffer(QR_VertexBuffer* const*, QR_IndexBuffer*, s32, s32, s32) override {}
	void DrawIndexedVertexBufferRange(QR_VertexBuffer* const*, QR_IndexBuffer*, s32, s32, s32, s32, s32) override {}
	// Each query gets the same handle, -1, and each result reads as 0.
	s32 CreateOcclusionQuery() override { return -1; }
	void ReleaseOcclusionQuery(s32) override {}
	void BeginOcclusionQuery(s32) override {}
	void EndOcclusionQuery(s32) override {}
	s32 GetOcclusionQueryResult(s32) override { return 0; }
	bool SaveTexture(QR_Texture*, const char*) override { return false; }

	// A reference to the windows' log, not a log of its own.
	QR_RecordingLog& myLog;
};
