// QR_RenderD3D: the layer the device back ends share above QR_Render. This
// file holds its surface operations: LoadSurface reads a ".sur" file (the
// names "INTERNAL_SOLID" and "INTERNAL_ALPHA" stand for the two system
// surfaces), ReleaseSurface drops the device data of a surface's pass sets,
// and SetObjectConstants (the surface selection of a draw) picks the pass,
// computes its pixel-shader constants from named scene values, uploads
// c0 up to the highest register written in one SetPixelShaderConstants call
// (the constant registers c0 to c15 of the surface passes) and lets the back
// end apply the pass (ApplySurfacePass).
//
// The bodies are static operations on any renderer, so that the layer's
// behaviour is the same on every back end and checkable on a recording
// renderer; the overrides below call them.
//
// The frame and device-reset part (QR_RenderD3DFrame.cpp, QR_RenderD3DReset.cpp)
// owns the device window and the frame: Init creates the window (a child of
// the application's top-level window, or an own popup) and the device,
// BeginDraw rebuilds a lost device through Resize (five failed restores in a
// row end the program), Update and Resize release everything, set the
// device up again and reload every kind of resource in one fixed order.
//
// Threads: LoadSurface and ReleaseSurface take the device lock; the
// selection runs in drawing code that holds it. The selection state and the
// staging registers are process-wide and used by one drawing thread at a
// time.
#pragma once

#include "QR_DeviceWindows.h"
#include "QR_Render.h"

#include <atomic>
#include <string>

class QR_DeviceWindows;
struct QR_AdapterRequest;
class QR_Surface;
class QR_SurfaceInstance;
class QR_SurfacePass;

class QR_RenderD3D : public QR_Render
{
public:
	enum : s32
	{
		STAGING_REGISTERS = 16, // c0 to c15
	};

	bool LoadSurface(QR_Surface* aSurface) override { return LoadSurfaceFile(aSurface); }
	void ReleaseSurface(QR_Surface* aSurface) override { ReleaseSurfacePasses(*this, aSurface); }
	// aStage: -1 chooses the pass set of the instance; otherwise the index of
	// a sub-pass of the current pass set. aTime in seconds; negative: the
	// renderer's time.
	void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override;

	// Binds the pass's shader, states and textures.
	virtual void ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor) = 0;
	// Off: every texture the device back end needs is created anew and
	// deleted when given back, none kept for reuse (the start-up switch
	// "notexpooling"). A renderer without a texture pool ignores it.
	virtual void EnableTexturePooling(bool /*anOnFlag*/) {}

	// Empties the surface and reads its file (device lock). False with the
	// renderer error: 1 the file does not open (detail: the name), 5 the first
	// line does not start with "VERSION", or the reader's; a version other
	// than 2 fails without an error.
	[[nodiscard]] static bool LoadSurfaceFile(QR_Surface* aSurface);
	// ReleaseSurfacePass on the normal pass set, the fade pass set (unless
	// absent or the normal one) and every extra pass set (device lock).
	static void ReleaseSurfacePasses(QR_Render& aRender, QR_Surface* aSurface);
	// Steps 1 to 6 of the surface selection on aRender: chooses the pass,
	// uploads the constants and answers the pass (null when there is none);
	// anInstance becomes the instance the pass is applied with.
	static QR_SurfacePass* SelectSurfacePass(QR_Render& aRender, QR_SurfaceInstance* aNullInstance,
		QR_SurfaceInstance*& anInstance, u32 aColor, f32 aTime, s32 aStage);

	// The instance of "surfaces/system/systemnullsurface.sur", used where a
	// surface of nothing is bound (made by the device set-up).
	QR_SurfaceInstance* myNullSurfaceInstance = nullptr;

	// Selection state (the current instance and the named-pass selector are
	// QR_SurfaceInstance's: the views, below this folder, set the selector).
	static inline s32 ourCurrentAlpha = 255;
	static inline f32 ourCurrentTime = 0.0f;
	static inline QR_SurfacePass* ourCurrentPassSet = nullptr;
	static inline QR_SurfacePass* ourCurrentPass = nullptr;
	static inline f32 ourStagingRegisters[STAGING_REGISTERS][4] = {};

	// --- Device window, frame and reset ---

	// The window system of the device window; start-up installs it (the SDL2
	// layer), Init fails without one.
	static inline QR_DeviceWindows* ourWindows = nullptr;
	// Process-wide state of the layer; read by the window thread without a lock.
	static inline std::atomic<bool> ourResourcesValidFlag{false}; // device resources match the settings
	static inline std::atomic<bool> ourRestorePendingFlag{false}; // BeginDraw must rebuild the device
	static inline std::atomic<bool> ourLoadingScreenFlag{false};
	static inline std::atomic<bool> ourShuttingDownFlag{false};
	static inline std::atomic<s32> ourRestoreFailureCount{0}; // consecutive failed restores
	// Restores that may fail in a row; the next failure posts the quit message.
	static constexpr s32 MAX_RESTORE_FAILURES = 4;
	static constexpr u32 RESTORE_RETRY_WAIT_MS = 500;

	// Makes the particle batcher (myParticleBatcher, without device objects).
	QR_RenderD3D();
	// Sets the shutting-down flag and releases the null texture; deletes
	// the particle batcher.
	~QR_RenderD3D() override;

	// Creates the device window and the device (device lock); error 13 for a
	// window problem. On success aSettings receives the settings in force.
	// The particle batcher's Setup runs last and answers for Init (on the
	// program's renderer, QR_Render::ourRenderer, only).
	[[nodiscard]] bool Init(QR_RenderSettings& aSettings) override;
	// The particle batcher's device objects, then the default shader entries.
	void ReleaseDefaultResources() override;
	[[nodiscard]] bool Update(QR_RenderSettings& aSettings) override;
	[[nodiscard]] bool Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight) override;
	// Restores a pending device first (see the class comment); false only
	// when BeginScene fails.
	[[nodiscard]] bool BeginDraw(bool aBeginSceneFlag) override;
	// One rendered frame begins (the back ends' BeginScene of the main
	// screen): the renderer frame counter (QR_MainObject::ourRenderFrame) goes
	// one on and the renderer's clock (QR_Render::ourRendererTime) takes the
	// frame clock's time.
	static void AdvanceFrame();
	void EndDraw(bool anEndSceneFlag) override;
	// A filled rectangle {x, y, width, height} in pixels of ARGB colour
	// through the dynamic vertex buffer, colour writes limited to
	// aColorWriteMask; false when that buffer cannot be locked.
	[[nodiscard]] virtual bool FillRect(const s32 aRect[4], u32 aColor, s32 aColorWriteMask);
	[[nodiscard]] bool ReserveDynamicIndexBuffer(s32 anIndexCount) override;
	[[nodiscard]] bool ReserveDynamicVertexBuffer(s32 aByteCount) override;
	// The loading screen: while on, BeginDraw paints the reloading message
	// instead of restoring.
	void SetLoading(bool aLoadingFlag) override { ourLoadingScreenFlag = aLoadingFlag; }
	// The system announced suspension: restore at the next BeginDraw.
	void ForceDeviceRestore() override;
	// Places the parent window for fullscreen, borderless or captioned
	// windowed mode and the device window inside it (no lock).
	void UpdateWindowPlacement() override;
	// The pointer moved over the output window through the window system
	// (nothing without a window).
	void SetCursorPosition(s32 aX, s32 aY) override;

	// --- Operations of the back ends ---

	// Loads the graphics library and, with a request, lists the adapters.
	[[nodiscard]] virtual bool Open(const QR_AdapterRequest* aRequest) = 0;
	// Base step, called by the back ends' SetupDX: the null surface instance,
	// the depth or height-map texture; clears the restore-pending flag.
	[[nodiscard]] virtual bool SetupDX();
	// Base step, called by the back ends' ReleaseDX: aFullFlag also destroys
	// the null surface instance.
	virtual void ReleaseDX(bool aFullFlag);
	virtual void ReleaseAllOcclusionQueries() = 0;
	[[nodiscard]] virtual bool ReloadAllOcclusionQueries() = 0;
	// New buffer objects of the back end (not created on the device).
	virtual QR_IndexBuffer* NewDeviceIndexBuffer(s32 anIndexCount, bool aStaticFlag) = 0;
	virtual QR_VertexBuffer* NewDeviceVertexBuffer(s32 aByteCount, s32 aStride, bool aStaticFlag) = 0;
	// Whether the device can be rebuilt now; base: true.
	virtual bool CanRestoreDevice() { return true; }
	// Whether the back end draws without a device window when there is no
	// window system (Init then skips the window); base: false.
	virtual bool CanRunWithoutWindow() const { return false; }

	// The reloading message as painted: the text, and with the spinner two
	// blanks and the character of the quarter second; aFillFlag tells whether
	// the background is painted black (always without the spinner, else once
	// a second).
	static std::wstring GetReloadMessageText(const wchar_t* aText, bool aSpinnerFlag, u64 aMilliseconds,
		bool& aFillFlag);

	// The placement of the parent window for the current settings
	// (fullscreen: topmost over the monitor). aMonitor: the monitor nearest the parent; aParentRect its
	// current rectangle; aVirtualLeft and aVirtualTop the virtual screen's
	// origin.
	QR_WindowPlacement PlanParentPlacement(const QR_WindowRect& aMonitor, const QR_WindowRect& aParentRect,
		s32 aVirtualLeft, s32 aVirtualTop, bool aBorderlessFlag) const;

	bool myLockCheckFlag = false; // the back ends verify each locked pointer
	// The pointer's display count (shown while at least 0): Init lowers it
	// when it hides the pointer over its own popup window, the back ends'
	// ShowCursor moves it by one.
	s32 myCursorDisplayCount = 0;
	// Init succeeded (with or without a device window) and no full release
	// followed: a second Init is refused.
	bool myInitDoneFlag = false;
	QR_Texture* myNullTexture = nullptr; // "NULL", 4 x 4 opaque black
	s32 mySavedWindowLeft = 0; // the parent's position before fullscreen
	s32 mySavedWindowTop = 0;
	SDL_Window* myParentWindow = nullptr; // the top-level window holding the device window
	QR_Texture* myHeightMapTexture = nullptr; // "pl_heightmap" (not on the Direct3D 10 type)
	QR_Texture* myDepthTexture = nullptr; // "pl_depthtexture" (Direct3D 10 type)

private:
	void PrivPaintReloadMessage(s32 aWidth, s32 aHeight, bool aSpinnerFlag);
	// The reload is over: the message goes.
	void PrivEndReloadMessage();
	[[nodiscard]] bool PrivReloadResources(const char* aFunction);
	void PrivRestoreDevice();
	[[nodiscard]] bool PrivCreateDeviceWindow(QR_RenderSettings& aSettings);
};
