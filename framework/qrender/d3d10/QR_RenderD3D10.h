// QR_RenderD3D10: the renderer of type 2 (QR_RENDERER_D3D10) on OpenGL 4.5
// core: the Direct3D 10 contract (state descriptions, one register file of
// shader constants, ring-buffered dynamic geometry, occlusion queries) kept
// at the renderer's boundary and carried out with GL.
//
// Built so far: the device and frame over a GL context (SetupDevice: the
// back buffer as a framebuffer object, Direct3D's depth range and window
// origin through glClipControl, the samplers, the register file's uniform
// buffer), the buffers, draws and occlusion queries, the render-state shadow
// with its commit, the shader constants, the textures, the surface passes,
// and the clears, copies, read-backs, screenshots, gamma and the cursor. The
// extra screens are the operations that answer false or do nothing until
// they are built.
//
// GL contexts and threads: the device is the GL context installed in
// ourContext, current on the render thread. Any other thread that holds the
// device lock and creates or fills a buffer gets a context of its own,
// shared with the device's, made current on first use and kept for the
// thread's life; its work ends with a fence that the render thread waits for
// (glWaitSync) before its next draw. Vertex arrays and framebuffers, which
// contexts do not share, belong to the render thread only.
//
// Every operation runs under the renderer-wide device lock (the callers'
// or its own, as QR_Render says).
#pragma once

#include "QR_D3D10StateCache.h"
#include "QR_D3D10States.h"
#include "QR_D3D10TexturePool.h"
#include "QR_RenderD3D.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QR_D3D10_Texture;
class QR_GlContext;
class QR_RenderD3D10;
struct QR_InputElement10;
typedef struct __GLsync* GLsync;

// A compiled shader stage: a separable GL program made from HLSL through the
// compile bridge. Owned by its creator; delete it under the device lock.
class QR_D3D10Shader
{
public:
	~QR_D3D10Shader();
	u32 myProgram = 0;
	bool myPixelFlag = false;
};

// A vertex layout: the input elements (one slot per stream), each at the
// attribute location of its semantic (QR_GlShaderCompiler::GetSemanticLocation).
class QR_D3D10InputLayout
{
public:
	struct Attribute
	{
		u32 myLocation;
		u32 mySlot;
		u32 myOffset;
		u32 myFormat; // DXGI numbering
	};
	std::vector<Attribute> myAttributes;
};

// One output the renderer presents to. Screen 0 is the device window (or,
// without a window system, only the back buffer); an extra screen has a
// window and a context of its own that shares the device's objects. Every
// screen's back buffer is a framebuffer of the device's context (colour
// R8G8B8A8, depth D24S8); the present copies it into the window with the
// window's context.
struct QR_D3D10Screen
{
	QR_D3D10Screen() = default;
	~QR_D3D10Screen();
	QR_D3D10Screen(const QR_D3D10Screen&) = delete;
	QR_D3D10Screen& operator=(const QR_D3D10Screen&) = delete;

	SDL_Window* myWindow = nullptr; // an extra screen's own window; null for screen 0
	std::unique_ptr<QR_GlContext> myContext; // an extra screen's; null for screen 0
	u32 myFramebuffer = 0;
	u32 myColour = 0; // renderbuffers, shared with myContext
	u32 myDepth = 0;
	u32 myPresentFramebuffer = 0; // myContext's framebuffer reading myColour
	s32 myWidth = 0;
	s32 myHeight = 0;
};

class D3D10VertexBuffer : public QR_VertexBuffer
{
public:
	enum : s32
	{
		NO_RING_POSITION = 100000000,
	};
	D3D10VertexBuffer() : QR_VertexBuffer(0, 0, false, nullptr, nullptr) {}
	~D3D10VertexBuffer() override;
	void Release() override { ReleaseDeviceBuffer(); }
	[[nodiscard]] bool Setup() override;
	void ReleaseDeviceBuffer();
	// Ends a lock: uploads the copy of a static buffer, unmaps a dynamic one.
	void FinishLock();

	QR_RenderD3D10* myRender = nullptr;
	u32 myDeviceBuffer = 0; // the GL buffer
	s32 myRingPosition = 0; // bytes; NO_RING_POSITION until the frame's first ring lock
	s32 myUsedBytes = 0; // after the ring position
	s32 myLockedBytes = 0;
	s32 myLockedOffset = 0; // bytes: where a static buffer's copy goes
	std::vector<u8> myCopy; // a static buffer's locked bytes
	bool myLockedFlag = false;
};

class D3D10IndexBuffer : public QR_IndexBuffer
{
public:
	D3D10IndexBuffer() : QR_IndexBuffer(0, false, nullptr, nullptr) {}
	~D3D10IndexBuffer() override;
	void Release() override { ReleaseDeviceBuffer(); }
	[[nodiscard]] bool Setup() override;
	void ReleaseDeviceBuffer();
	void FinishLock();

	QR_RenderD3D10* myRender = nullptr;
	u32 myDeviceBuffer = 0;
	s32 myRingPosition = 0; // indices
	s32 myUsedCount = 0;
	s32 myLockedCount = 0;
	s32 myLockedOffset = 0; // indices
	std::vector<u16> myCopy;
	bool myLockedFlag = false;
};

class QR_RenderD3D10 : public QR_RenderD3D
{
	friend class D3D10VertexBuffer;
	friend class D3D10IndexBuffer;

public:
	enum : s32
	{
		STREAM_COUNT = 8,
		STAGE_COUNT = 16,
		REGISTER_COUNT = 512,
		FIRST_VERTEX_REGISTER = 18, // registers 0-15 pixel shader, 16 alpha reference, 17 fog colour
		MAX_VERTEX_REGISTERS = 256,
		SAMPLER_COUNT = 8,
		CONSTANT_RING_BYTES = 4 << 20,
	};

	// The device's context (the render thread's), installed by start-up or
	// a test before SetupDX; not owned.
	static inline QR_GlContext* ourContext = nullptr;
	// The number of streams the active vertex shader reads (each draw binds
	// that many); the vertex shaders set it.
	static inline s32 ourActiveStreamCount = 1;
	// While set, SetVertexShaderConstants leaves the register count N as it is.
	static inline bool ourHoldConstantCountFlag = false;
	// Bytes of device buffers in existence.
	static inline s64 ourVertexBufferBytes = 0;
	static inline s64 ourIndexBufferBytes = 0;

	QR_RenderD3D10();
	~QR_RenderD3D10() override;

	// Registers the constructor of type 2 and its probe with the renderer
	// factory (which creates the renderer: Open, then the reloads).
	static void Register();
	// The factory's probe: whether a GL 4.5 core context can be made.
	[[nodiscard]] static bool CanCreateDevice();
	static QR_Render* Construct();

	// --- Device and frame ---
	// Without a context installed (ourContext) and without a window system,
	// makes a headless one (EGL without a display) that the renderer owns.
	bool Open(const QR_AdapterRequest* aRequest) override;
	// True without a window system: the back buffer is a framebuffer object.
	bool CanRunWithoutWindow() const override { return ourWindows == nullptr; }
	[[nodiscard]] bool SetupDX() override;
	void ReleaseDX(bool aFullFlag) override;
	// The null texture's device data goes first, while the context exists
	// (ReleaseDX drops a device window's context), then the default
	// resources and the device.
	void Shutdown() override;
	// The device part of SetupDX on ourContext (made current here): the back
	// buffer of mySettings' size, the clip convention, samplers, the constant
	// buffer, the state shadow. False with renderer error 14 when there is no
	// context or a framebuffer is incomplete.
	[[nodiscard]] bool SetupDevice();
	// The shader defines of this device, then the quality defines
	// (SetQualityDefines): "DISABLE" added, "DESTALPHA" removed, "%dTMU"
	// added for the counts above STAGE_COUNT up to 8 and removed for 2 to
	// STAGE_COUNT, "PS1.1" to "PS4.0" removed.
	void SetDeviceDefines();
	// The shaders SetupDX makes after the device and its defines: the
	// clear-rectangle and copy pairs, the generated vertex shaders (the
	// normal map's, "NORMAL_MESH" unless the registry has a default one)
	// and the two wrappers of "NORMAL_MESH" ("CAMERA_FACING",
	// "DEPTH_SORT") unless they exist. Renderer type 1 makes the same.
	void CreateGeneratedShaders();
	// The vertex-shader settings of the Direct3D 10 contract, set by
	// SetupDevice: HLSL of generation 10 for renderer type 2, four-byte
	// bone indices; the vertex-shader version the device offers (4.0)
	// lowered to aVersionCap gives 96 registers and version 1.1 when it is
	// exactly 1.1, 256 registers and version 2.0 when it is 2.0 or more, and
	// leaves both as they are otherwise.
	static void FillVertexShaderSettings(s32 aVersionCap);
	// The full-screen size for a requested one: the listed mode of exactly
	// that size, else the listed size nearest in width, then in height (the
	// first of a full tie), else 1024 x 768 when nothing is listed. Listed
	// modes are 32 bits: a request of 16 bits is taken as 32, so that the
	// default depth does not always fall back.
	static QR_DisplayMode ChooseFullscreenMode(const std::vector<QR_DisplayMode>& aModes, s32 aWidth, s32 aHeight,
		s32 aBitDepth);
	[[nodiscard]] bool BeginScene() override;
	void EndScene() override;
	// Device and frame with windows (QR_RenderD3D10Window.cpp): the adapter
	// list from the window system's monitors (one adapter, one output per
	// monitor with each mode size once, 32 bits); nothing without a
	// request or a window system.
	void ListAdapters();
	// The full-screen size of the settings from the first output of the
	// first adapter (ChooseFullscreenMode); the settings keep their size when
	// not full-screen or when nothing is listed.
	void ApplyFullscreenMode();
	// The device's context on the device window, made and owned here when
	// none is installed; false (logged) when it cannot be made.
	[[nodiscard]] bool PrivMakeWindowContext();
	// Releases the window context of the device window and destroys that
	// window (ReleaseDX with aFullFlag).
	void PrivReleaseDeviceWindow();
	// The null texture released by this back end, its context made current
	// where one exists (the destructor and Shutdown).
	void PrivReleaseNullTexture();
	// Copies the current screen's back buffer into its window and shows it
	// (screen 0 waits for the vertical blank with myVSync).
	void PrivPresent();

	// --- Screens (QR_RenderD3D10Screens.cpp) ---
	using QR_Render::CreateExtraScreen;
	using QR_Render::SupportExtraScreen;
	// A size of 0 is the settings' size. An extra screen needs the listed
	// adapter of the settings, at most one extra screen open, a second
	// monitor and a mode of that monitor that fits (full-screen: exactly;
	// windowed: at least as large).
	bool SupportExtraScreen(s32 aWidth, s32 aHeight);
	// Opens the extra screen on the monitor of its index; its index, -1 on
	// failure (renderer error 13 for the window, 14 for the context and the
	// back buffer; a window made before the failure is destroyed).
	s32 CreateExtraScreen(s32 aWidth, s32 aHeight);
	// The interface's forms: the screen of the settings' size.
	bool SupportExtraScreen(s32 aMonitor) override;
	s32 CreateExtraScreen(s32 aMonitor) override;
	// Closes an extra screen (1 .. count - 1; others do nothing); screen 0
	// becomes current and the later screens move down.
	void ReleaseScreen(s32 aScreenIndex) override;
	// The screen the next frames draw to: the render size becomes its size,
	// its back buffer is bound with a full viewport. False for an index
	// outside the list.
	bool SelectScreen(s32 aScreenIndex) override;
	// Colour (0, 0, 0, 0), depth 1 and stencil 0 into every extra screen's
	// back buffer.
	void ClearScreenTargets();
	// Activation of the application: with myFullscreen, every screen's
	// window is shown (screen 0 maximised) or hidden (screen 0 minimised).
	void AltTabApp(bool anActiveFlag) override;
	s32 GetScreenCount() const { return s32(myScreens.size()); }
	s32 GetCurrentScreen() const { return myCurrentScreen; }
	const QR_D3D10Screen* GetScreen(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < s32(myScreens.size()) ? myScreens[size_t(anIndex)].get() : nullptr;
	}
	// Screen 0's record from the back buffer of SetupDevice; made current.
	void PrivAddMainScreen(s32 aWidth, s32 aHeight);
	// Releases every extra screen (their windows too) and forgets screen 0.
	void PrivReleaseScreens();
	void PrivReleaseScreenObjects(QR_D3D10Screen& aScreen);

	// Set while a screen operation changes windows; AltTabApp then does
	// nothing. The application-active flag is the last AltTabApp's value.
	static inline bool ourScreenBusyFlag = false;
	static inline bool ourAppActiveFlag = false;

	s32 GetD3DVersion() override { return 0x0A00; }
	s32 GetSDKVersion() override { return 29; }
	bool SupportsDX10Features() override { return true; }

	// --- Buffers, draws, occlusion queries ---
	[[nodiscard]] bool LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
		s32* aFirstVertexOut) override;
	[[nodiscard]] bool LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer,
		void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount,
		s32* aBaseVertexOut) override;
	QR_IndexBuffer* CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction,
		void* aUserValue) override;
	void ReleaseIndexBuffer(QR_IndexBuffer* aBuffer) override;
	[[nodiscard]] bool LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex, s32 aCount) override;
	void UnlockIndexBuffer(QR_IndexBuffer* aBuffer) override;
	QR_VertexBuffer* CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue) override;
	void ReleaseVertexBuffer(QR_VertexBuffer* aBuffer) override;
	[[nodiscard]] bool LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex, s32 aCount,
		bool anAppendFlag) override;
	void UnlockVertexBuffer(QR_VertexBuffer* aBuffer) override;
	void DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount) override;
	void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) override;
	void DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aFirstVertex, s32 aVertexCount, s32 aFirstIndex, s32 aPrimitiveCount) override;
	s32 CreateOcclusionQuery() override;
	void ReleaseOcclusionQuery(s32 anIndex) override;
	void BeginOcclusionQuery(s32 anIndex) override;
	void EndOcclusionQuery(s32 anIndex) override;
	s32 GetOcclusionQueryResult(s32 anIndex) override;
	void ReleaseAllOcclusionQueries() override;
	[[nodiscard]] bool ReloadAllOcclusionQueries() override;
	QR_IndexBuffer* NewDeviceIndexBuffer(s32 anIndexCount, bool aStaticFlag) override;
	QR_VertexBuffer* NewDeviceVertexBuffer(s32 aByteCount, s32 aStride, bool aStaticFlag) override;

	// --- Render states, targets, constants ---
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override;
	// The back buffer (null) gets the extra depth target as its second colour
	// target while that is on; a texture is bound without it.
	[[nodiscard]] bool SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag) override;
	// The second target of the back buffer that the passes' depth variants
	// write the depth into (the renderer's depth texture, normally); true.
	bool SetExtraDepthTarget(QR_Texture* aTexture);
	// Turns the extra depth target on or off and binds the current target
	// again; false when it is asked on without a target set.
	bool EnableExtraDepthTarget(bool anOnFlag);
	// Binds the surface of nothing (colour 0xff000000, the current time, the
	// whole pass).
	void SetNullSurface();
	bool SetWireframe(bool anOnFlag) override;
	void SetAntialiasedLines(bool anOnFlag) override;
	void SetScissorRect(bool anEnableFlag, s32 aX, s32 aY, s32 aWidth, s32 aHeight) override;
	void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth) override;
	void SetAlphaReference(s32 aValue) override;
	void SetPixelShaderConstant(s32 aRegister, const f32 aValues[4]);
	void SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override;
	// Registers 18 + aFirstRegister on; refused with a log line when
	// aFirstRegister + aRegisterCount exceeds 256 or either is negative.
	void SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override;
	void CommitStates();
	// For code that writes myShadow.myRegisters directly: the registers go
	// to the device at the next commit.
	void MarkRegistersChanged(s32 aFirst, s32 aCount);
	void ResetStateShadow();
	void MarkStatesChanged();
	void ClearDeviceState();

	// Device objects of the shader side: a stage from HLSL (through the
	// compile bridge and the shader cache, group "standard" or "ps"), a
	// layout from input elements; null on failure (renderer error 3 for a
	// shader, logged with the compiler's messages). Bound through the shadow.
	// aCompileFailedOut (optional) tells a source that does not compile from
	// a program the driver refuses.
	// aCacheGroup (optional) names another cache group.
	std::unique_ptr<QR_D3D10Shader> CreateShader(const char* aSource, bool aPixelFlag,
		bool* aCompileFailedOut = nullptr, const char* aCacheGroup = nullptr);
	static std::unique_ptr<QR_D3D10InputLayout> CreateInputLayout(const QR_InputElement10* anElements, u32 aCount);
	void SetVertexShader(const QR_D3D10Shader* aShader, const QR_D3D10InputLayout* aLayout);
	void SetPixelShader(const QR_D3D10Shader* aShader);
	// The stage from GLSL the compile bridge made; null (logged, renderer
	// error 3) when the driver refuses it.
	std::unique_ptr<QR_D3D10Shader> CreateShaderFromGlsl(const std::string& aGlsl, bool aPixelFlag);

	// --- Surface passes (QR_D3D10SurfacePass.cpp) ---
	// A pass's pixel shader: the source rewritten (QR_D3D10MakePsClean with
	// the three options), compiled through the shader cache (group "ps") and
	// created, into anOwnedOut; answers it, or the fallback pixel shader
	// (magenta) when the text does not compile (logged with the numbered
	// listing, renderer error 3) or the driver refuses the program twice
	// (the cache entry is deleted before the second try).
	const QR_D3D10Shader* CompilePixelShader(std::unique_ptr<QR_D3D10Shader>& anOwnedOut, const char* aSource,
		const char* aSurfaceName, bool aDepthTargetFlag, bool aFogInputFlag, bool anAlphaTestFlag);
	// The fallback pixel shader, made on first use (group "qrender"); null
	// when the driver refuses it twice.
	const QR_D3D10Shader* GetFallbackPixelShader();
	// Whether a surface's passes get a fog variant (the fog list, case ignored).
	static bool IsFogSurface(const char* aName);
	// Frees the device's own shaders (fallback, clear and copy pairs).
	void ReleaseOwnShaders();
	// Set by the vertex shaders: the active one delivers a fog value.
	static inline bool ourVertexFogFlag = false;
	// The extra depth target is on: passes draw with their depth variant.
	bool myExtraDepthTargetOnFlag = false;
	QR_Texture* myExtraDepthTarget = nullptr;
	std::unique_ptr<QR_D3D10Shader> myFallbackPixelShader;
	bool myFallbackTriedFlag = false;
	// Stage samplers a pass can bind (the shadow's per-stage arrays).
	static constexpr s32 MAX_PASS_TEXTURES = 8;
	// The sampler of a stage's address code (by its U and V bits).
	static s32 GetSamplerIndex(s32 anAddressCode, bool anAnisotropicFlag);
	// True for GL_RENDERER texts of Mesa's software rasterizers ("llvmpipe",
	// "softpipe", "swrast"). Their anisotropic sampling ignores the sampler's
	// largest anisotropy and takes as many taps as the footprint asks for: a
	// surface seen edge-on costs thousands of taps a pixel, and a frame with
	// the camera low over the ground took minutes. SetupDevice leaves the
	// anisotropy off there.
	static bool IsSoftwareRasterizer(const char* aRendererName);

	// --- The clear-rectangle and copy shader pairs (QR_D3D10CopyShaders.cpp) ---
	// Clear rectangle: vertices of a clip-space float4 position and an ARGB
	// colour (R8G8B8A8 in the layout, swizzled back by the shader); copy:
	// a clip-space float4 position and a float2 texture coordinate sampling
	// stage 0. Made by SetupDX (group "qrender"); a pair that fails is
	// logged and left without the shaders that failed.
	struct ShaderPair
	{
		std::unique_ptr<QR_D3D10Shader> myVertexShader;
		std::unique_ptr<QR_D3D10InputLayout> myInputLayout;
		std::unique_ptr<QR_D3D10Shader> myPixelShader;
	};
	void CreateClearRectShaders();
	void CreateCopyShaders();
	ShaderPair myClearRectShaders;
	ShaderPair myCopyShaders;

	// --- Textures (QR_RenderD3D10Textures.cpp; the device data is
	// QR_D3D10_Texture of QR_D3D10Texture.h) ---
	[[nodiscard]] bool PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount,
		s32 anAlphaKind) override;
	// Frees the device texture and empties every stage that records the
	// texture or shows its view; a texture that is the render target gives
	// the back buffer back first.
	void ReleaseTexture(QR_Texture* aTexture) override;
	// "<aName>.dds" read directly: DXT1/3/5 stay compressed, 24- and 32-bit
	// data become R8G8B8A8, the 16-bit formats and V8U8 keep their layout
	// (B5G6R5, B5G5R5A1, B4G4R4A4, R8G8_SNORM).
	[[nodiscard]] bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) override;
	void SelectTexture(QR_Texture* aTexture, s32 aStage) override;
	[[nodiscard]] bool LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 aLevel) override;
	void UnlockTexture(QR_Texture* aTexture, s32 aLevel) override;
	void UploadTexture(QR_Texture* aTexture, const u32* aPixels) override;
	// The top level as a DDS file; false when it cannot be read or written.
	[[nodiscard]] bool SaveTexture(QR_Texture* aTexture, const char* aPath) override;
	// A copy target's bytes (after CopyRenderTargetToTexture into it), or
	// any texture's top level read back: rows of the pitch, top row first.
	[[nodiscard]] bool LockTextureForRead(QR_Texture* aTexture, s32* aPitchOut, void** aPointerOut) override;
	void UnlockTextureForRead(QR_Texture* aTexture) override;
	// The whole top level of aSource into aDestination (same size and format).
	[[nodiscard]] bool CopyRenderTargetToTexture(QR_Texture* aSource, QR_Texture* aDestination) override;
	// "Not yet implemented".
	static void GetTextureManagerStats(std::string& anOutput) { anOutput = "Not yet implemented"; }
	void EnableTexturePooling(bool anOnFlag) override { myTexturePool.EnableTexturePool(anOnFlag); }
	// The texture's device data, or null.
	static QR_D3D10_Texture* GetTextureData(const QR_Texture* aTexture);

	// --- Surface passes (QR_D3D10SurfacePass.cpp) ---
	[[nodiscard]] bool PrepareSurfacePass(QR_Surface* aSurface, QR_SurfacePass* aPass) override;
	// The pass's device data, its light variants' and its sub-passes'.
	void ReleaseSurfacePass(QR_SurfacePass* aPass) override;
	void ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor) override;

	// --- Clears, copies, read-backs, screenshots, gamma and the cursor
	// (QR_RenderD3D10Screen.cpp). Rectangles are {left, top, right, bottom}
	// in pixels, null the whole; "the screen" is the back buffer. ---
	// The whole bound target (null or a rectangle covering it) through GL's
	// clears, whatever the masks; a smaller rectangle through ClearRectPass.
	void Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil) override;
	// Draws the rectangle of the bound target (measured in that target's
	// size) with the clear shaders: the colour, the depth value and the
	// stencil value as the flags say, whatever the depth test. Nothing
	// without flags or without the clear shaders.
	void ClearRectPass(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil);
	// A rectangle of aSource (null: the screen) into a rectangle of
	// aDestination (null: the screen) through glBlitFramebuffer: a plain
	// copy when the sizes match, a linear stretch otherwise; a multisampled
	// source of another size is resolved first.
	[[nodiscard]] bool CopyTextureRect(QR_Texture* aSource, QR_Texture* aDestination, const s32* aSourceRect,
		const s32* aDestinationRect);
	// aRect: the part of the screen copied (stretched over the texture).
	[[nodiscard]] bool BackbufferToTexture(QR_Texture* aTexture, const s32* aRect, const s32* aDestinationRect = nullptr) override;
	// aRect: the part of the screen drawn over.
	[[nodiscard]] bool TextureToBackbuffer(QR_Texture* aTexture, const s32* aRect) override;
	// aRect: the part of the source copied (stretched over the destination).
	[[nodiscard]] bool TextureToTexture(QR_Texture* aSource, QR_Texture* aDestination, const s32* aRect) override;
	// The screen as width x height 32-bit pixels 0xAARRGGBB, top row first,
	// through a pixel buffer made for the call.
	[[nodiscard]] bool ReadBackBuffer(u32* aDestination, bool aFrontBufferFlag) override;
	// The screen as B, G, R bytes, rows of width x 3 bytes, the bottom row
	// first, through a pixel buffer kept for the next calls (per-frame
	// capture) and made anew when the screen's size changes.
	[[nodiscard]] bool ReadBackBufferBGR(u8* aDestination);
	[[nodiscard]] bool CaptureFrame(u8* aDestination) override { return ReadBackBufferBGR(aDestination); }
	// aKeepNameFlag false: "<path without extension>.bmp" as BMP. True: the
	// path as it is, a DDS file for a ".dds" ending, else JPEG. The folders
	// are made. False when the screen cannot be read or the file written.
	[[nodiscard]] bool SaveScreenshot(const char* aPath, bool aKeepNameFlag, bool anIgnoredFlag) override;
	// The gamma ramp of the device window's display (nothing without a
	// window or when the window system sets no ramp).
	void SetBrightnessContrastGamma(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma);
	// The gamma ramp of aCount points per channel (red, then green, then
	// blue) between aMinimum and aMaximum: offsets per channel, contrast as
	// the slope tan((c + 1) pi / 4), gamma as the exponent 2^(-2 g).
	static void ComputeGammaRamp(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma, s32 aCount,
		f32 aMinimum, f32 aMaximum, f32* aRampOut);

	// The pointer's image over the device window from an image file, through
	// the window system (ourWindows): set again only on every 16th call for
	// the same name; an image that does not load gives no cursor (the
	// pointer is hidden over the window). Nothing while the resources are
	// not valid.
	void SetCursorImage(bool aShowFlag, const char* aName, bool aCentredFlag);
	// The pointer's display count raised or lowered by one (shown while it
	// is at least 0); the new count.
	s32 ShowCursor(bool aShowFlag);
	// ShowCursor until the count is at least 0 (show) or below 0 (hide).
	s32 ForceCursorVisibility(bool aShowFlag);
	// The image "<aName>", "<aName>.tga" or "<aName>.dds" as a cursor, its
	// hotspot in the middle or at the top left; null when none loads.
	void* MakeCursor(const char* aName, bool aCentredFlag);
	void DestroyCursors();

	std::map<std::string, void*> myCursors; // by image name; null: no image
	std::string myLastCursorName;
	u32 myCursorCalls = 0;
	u32 myReadbackBuffer = 0; // ReadBackBufferBGR's pixel buffer
	s32 myReadbackWidth = 0;
	s32 myReadbackHeight = 0;

	// --- The render-state shadow (what the next draw commits) ---
	struct StreamBinding
	{
		u32 myBuffer = 0;
		s32 myStride = 0;
		s32 myOffset = 0;
	};
	struct StateShadow
	{
		// The state objects GL holds now (null: unknown, sent at the next
		// commit whatever the description).
		const QR_D3D10RasterizerState* myBoundRasterizer = nullptr;
		const QR_D3D10BlendState* myBoundBlend = nullptr;
		const QR_D3D10DepthStencilState* myBoundDepthStencil = nullptr;
		u8 myBoundStencilReference = 0;
		QR_D3D10RasterizerDesc myRasterizer;
		QR_D3D10RasterizerDesc myRasterizerDefault;
		bool myRasterizerChangedFlag = true;
		QR_D3D10BlendDesc myBlend;
		QR_D3D10BlendDesc myBlendDefault;
		bool myBlendChangedFlag = true;
		QR_D3D10DepthStencilDesc myDepthStencil;
		QR_D3D10DepthStencilDesc myDepthStencilDefault;
		u8 myStencilReference = 0;
		bool myDepthStencilChangedFlag = true;
		bool myBlendOnFlag = false;

		u32 myIndexBuffer = 0;
		StreamBinding myStreams[STREAM_COUNT];
		s32 myBoundStreamCount = 0;
		s32 myTopology = 0; // the GL primitive mode + 1, 0 none

		const QR_D3D10Shader* myPixelShader = nullptr;
		bool myPixelShaderChangedFlag = true;
		const QR_D3D10Shader* myVertexShader = nullptr;
		const QR_D3D10InputLayout* myInputLayout = nullptr;
		const QR_D3D10InputLayout* myBoundInputLayout = nullptr;
		bool myVertexShaderChangedFlag = true;

		const QR_Texture* myStageTextures[STAGE_COUNT] = {}; // recorded by SelectTexture
		u32 myStageViews[STAGE_COUNT] = {}; // GL texture names bound by the commit
		u32 myStageSamplers[STAGE_COUNT] = {};
		// The samplers the GL holds on its first myBoundSamplerCount units,
		// and the programs in the pipeline (~0u not known): a commit binds
		// again only what differs.
		u32 myBoundSamplers[STAGE_COUNT] = {};
		s32 myBoundSamplerCount = 0;
		u32 myBoundVertexProgram = ~0u;
		u32 myBoundPixelProgram = ~0u;
		u8 myStageAddressCodes[STAGE_COUNT] = {};
		bool myStageAnisotropicFlags[STAGE_COUNT] = {};
		s32 myStageCount = 0;
		bool myTexturesChangedFlag = true;

		f32 myRegisters[REGISTER_COUNT][4] = {};
		bool myConstantsChangedFlag = true;
		s32 myVertexRegisterCount = 1; // N
		s32 myBoundConstantCount = -1; // N of the last bind, -1 none

		// Drops a layout or vertex program about to be deleted from what is
		// asked for and bound, so that the next draw binds it no more; a
		// deleted one that was asked for is logged (aWhat names the program).
		void ForgetInputLayout(const QR_D3D10InputLayout* aLayout);
		void ForgetVertexShader(const QR_D3D10Shader* aShader, const char* aWhat);
	};
	StateShadow myShadow;
	QR_D3D10StateCache myStateCache;
	QR_D3D10TexturePool myTexturePool; // aged by EndScene, emptied by ReleaseDX
	// State groups sent to GL by commits (each a set of GL calls).
	u32 myStateSendCount = 0;

	// Sampler objects: index 2 x addressing + anisotropic, addressing 0
	// wrap-all, 1 clamp-all, 2 clamp U / wrap V, 3 wrap U / clamp V.
	u32 mySamplers[SAMPLER_COUNT] = {};
	s32 myAlphaBlendMap[32] = {};
	s32 myViewport[4] = {0, 0, 256, 256};
	f32 myViewportDepth[2] = {0.0f, 1.0f};
	bool myViewportKnownFlag = false; // the GL's viewport and depth range are the two above
	bool myAntialiasedFlag = false;
	bool myInternalDraw = false; // the clear and copy passes bound their own states
	// The bound target: the framebuffer (the back buffer's or a target
	// texture's) and whether it has depth.
	u32 myCurrentTargetFramebuffer = 0;
	bool myCurrentDepthFlag = true;
	// Framebuffers whose whole stencil buffer holds one known value: set by
	// the clears of all of it (and a new back buffer's first clear), dropped
	// by a draw that may write the stencil and by a clear of part of it. A
	// clear of the depth alone clears the stencil to that same value with
	// it: it keeps what the stencil holds, and one clear of both is much
	// cheaper in software GL than a depth clear under a stencil mask.
	std::vector<std::pair<u32, u8>> myKnownStencils;
	// Cube maps being filled face by face: face 1 enters its data under the
	// cube's name, faces 2 to 6 of that name fill it (texture lock held).
	std::map<std::string, QR_D3D10_Texture*> myCubes;
	u32 myDrawCallCount = 0;
	std::vector<u32> myQueries; // GL query names; 0 an empty slot
	// Occlusion query results that did not arrive within their wait (each
	// read 0); the world benchmark reports them (its goal: none).
	static inline u32 ourOcclusionTimeOuts = 0;

	// Device objects of the render thread's context.
	u32 myBackBufferFramebuffer = 0;
	u32 myBackBufferColour = 0;
	u32 myBackBufferDepth = 0;
	u32 myVertexArray = 0;
	u32 myProgramPipeline = 0;
	// The constant ring: each commit of changed constants writes registers
	// 0 to 17 + N into its next slice and binds (18 + 256) registers from there.
	u32 myConstantBuffer = 0;
	s32 myConstantRingPosition = -1; // bytes; -1 until the first commit
	s32 myConstantAlignment = 256; // GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT

private:
	// Makes a context current on the calling thread: the device's on the
	// render thread, else the thread's own shared one. False without a device.
	[[nodiscard]] bool PrivUseThreadContext();
	// After work on a loading thread's context: a fence for the render thread.
	void PrivFenceThreadWork();
	void PrivWaitForLoadingThreads();
	bool PrivIsRenderThread() const;
	void PrivBindStreams(QR_VertexBuffer* const* aStreams, s32 aVertexCount);
	void PrivSetTopology(s32 aType);
	void PrivApplyInputLayout(const QR_D3D10InputLayout* aLayout);
	[[nodiscard]] bool PrivMapVertexRing(D3D10VertexBuffer& aBuffer, s32 aVertexCount, void** aPointerOut);
	void PrivReleaseDevice();
	// The stage views of the shadow to GL (the commit's texture step).
	void PrivBindStageViews();
	// Empties every stage that records aTexture or shows aView.
	void PrivUnbindTexture(const QR_Texture* aTexture, u32 aView);
	[[nodiscard]] bool PrivPrepareTarget(QR_Texture* aTexture);
	// The framebuffer that shows a texture's top level (made on first use).
	u32 PrivTextureFramebuffer(QR_D3D10_Texture& aData);
	// The screen's size and framebuffer.
	void PrivScreen(s32& aWidthOut, s32& aHeightOut, u32& aFramebufferOut) const;
	// The bound target's own size: a texture target smaller or larger than
	// the screen is measured in its own pixels.
	void PrivTargetSize(s32& aWidthOut, s32& aHeightOut) const;
	// The known stencil value of aFramebuffer (-1: not known); setting -1
	// forgets it.
	s32 PrivKnownStencil(u32 aFramebuffer) const;
	void PrivSetKnownStencil(u32 aFramebuffer, s32 aValue);
	// A new framebuffer's depth to 1 and stencil to 0, whatever the masks.
	void PrivClearNewDepthStencil(u32 aFramebuffer);
	// Before a draw: a bound state that may write the stencil makes the
	// bound target's stencil unknown.
	void PrivNoteStencilWrites()
	{
		const QR_D3D10DepthStencilState* state = myShadow.myBoundDepthStencil;
		if (!myKnownStencils.empty() && myCurrentDepthFlag
			&& (!state || (state->myDesc.myStencilEnable && state->myDesc.myStencilWriteMask)))
			PrivSetKnownStencil(myCurrentTargetFramebuffer, -1);
	}
	void PrivReleaseScreenObjects();
	[[nodiscard]] QR_D3D10_Texture* PrivPrepareCubeFace(QR_Texture* aTexture, u32 aFormat, const void* aData);

	std::vector<GLsync> myLoadingFences; // device lock
	std::vector<std::unique_ptr<QR_D3D10Screen>> myScreens; // 0 the main screen
	s32 myCurrentScreen = -1;
	u32 myEnabledAttributes = 0; // bit per attribute location of the bound layout
};
