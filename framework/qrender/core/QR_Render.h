// QR_Render: the renderer interface every drawing part of the program talks
// to, reached through the one global renderer (QR_Render::ourRenderer).
//
// There is one instance, made by the renderer factory of the device back ends
// and deleted by DestroyRenderer. The base owns what every renderer shares:
// the settings record, the lists of vertex and index buffers and the two
// dynamic buffers of immediate drawing, the resource callbacks, the shader
// defines, the adapter list and the texture-loading task. The back ends (the
// OpenGL device, the renderer without a device) implement the abstract
// operations; the base bodies are the defaults they keep.
//
// Locks: two process-wide re-entrant locks serialise the renderer. The device
// lock guards every use of the graphics device, the buffer lists and the
// renderer's own lists; the resource lock guards the lists of loaded
// resources (vertex shaders, surfaces, textures, meshes, model templates).
// A thread that needs both enters the device lock first. Each thread counts
// its own depth, so the lock itself is entered once per outermost enter.
// Any thread may call them; a leave without its enter is the caller's fault.
// Operations marked "device lock" below run under it (the base bodies take
// it themselves; the back ends take it in theirs).
//
// Failure is the result (false, null, -1 or 0 as each operation says); the
// renderers also record the renderer error (QR_Error.h).
//
// Conventions of every draw operation:
// - Primitive types: QR_PRIM_TRIANGLE_LIST 0, QR_PRIM_TRIANGLE_STRIP 1,
//   QR_PRIM_TRIANGLE_FAN 2, QR_PRIM_LINE_LIST 3, QR_PRIM_LINE_STRIP 4.
// - Rectangles are four int32: {left, top, right, bottom} for Clear and the
//   copies (BackbufferToTexture, TextureToBackbuffer, TextureToTexture,
//   CopyTextureRect), {x, y, width, height} for ClearRect and SetScissorRect.
// - Colours are 32-bit ARGB. Indices are 16-bit.
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <vector>

struct SDL_Window;
class QC_Image;
class QT_Supervisor;
class QR_Texture;
class QR_Surface;
class QR_SurfacePass;
class QR_SurfaceInstance;
class QR_Mesh;
class QR_ParticleRender;
struct QR_DrawObjectRecord;
struct QR_RenderStates;
struct QR_VertexShaderKey;
struct QR_VertexShaderEntry;
template <typename T>
class QC_Vector3;

enum QR_PrimitiveType : s32
{
	QR_PRIM_TRIANGLE_LIST = 0,
	QR_PRIM_TRIANGLE_STRIP = 1,
	QR_PRIM_TRIANGLE_FAN = 2,
	QR_PRIM_LINE_LIST = 3,
	QR_PRIM_LINE_STRIP = 4,
};

// The process-wide renderer type, set by the constructors of the renderers.
enum QR_RendererType : s32
{
	QR_RENDERER_NO_DEVICE = 0,
	QR_RENDERER_D3D9 = 1,
	QR_RENDERER_D3D10 = 2,
};

// Clear flags.
enum : u32
{
	QR_CLEAR_COLOR = 1,
	QR_CLEAR_DEPTH = 2,
	QR_CLEAR_STENCIL = 4,
};

// Primitives drawn from aCount indices (or vertices) of primitive type aType:
// list of triangles n / 3, strip and fan n - 2, line list n / 2, line strip
// n - 1; 0 for fewer than one primitive and for an unknown type.
s32 QR_GetPrimitiveCount(s32 aType, s32 aCount);

// The renderer settings, copied in and out whole by Init and Update.
struct QR_RenderSettings
{
	s32 myAdapterIndex = -1; // -1 = the default adapter
	s32 myWindowX = 0;
	s32 myWindowY = 0;
	s32 myWidth = 640; // render size in pixels
	s32 myHeight = 480;
	s32 myBitDepth = 16; // colour bits
	bool myFullscreen = true;
	SDL_Window* myWindowHandle = nullptr; // null = the window that has the focus
	s32 myVertexShaderVersionCap = 0xffff; // 0xffff = no cap
	s32 myPixelShaderVersionCap = 0xffff;
	bool myVSync = true;
	s32 myForceSyncFrame = 1; // frames the device may run ahead
	s32 myRefreshRate = 0; // 0 = the default rate
	f32 myDisplayAdjust[3] = {0.0f, 0.0f, 0.0f};
	bool myStencilBuffer = false;
	bool myAlphaBuffer = false;
	bool myZFeather = false; // soft particle edges (depth texture)
	s32 myFSAA = 0; // multisample count
	s32 myCSAALevel = 0;
	s32 myAnisoFilteringValue = 0;
	s32 myTextureQuality = 0; // 0 high, 1 medium, 2 low
	f32 myMipMapLodBias = 0.0f; // of all eight samplers (QR_RenderStates)
	s32 myTextureFilterMethod = 5; // QR_RenderStates' filter method
	s32 myMeshPerfSetting = 3; // 0..3
	s32 mySurfacePerfSetting = 3; // 0..3
	bool myRenderWindows = true;
	bool myRenderDetails = true;
	f32 myGlobalLodFudgeValue = 1.0f; // divisor of every view's level-of-detail scale
	f32 myGlobalParticleEmitRate = 1.0f;
	s32 myParticlesPerfSetting = 3;
};

// Refills a buffer after its device buffer was recreated; false on failure.
typedef bool (*QR_BufferFillFunction)(void* aUserValue);

// A renderer vertex buffer; each renderer derives its own. Static buffers are
// filled once and drawn many times, dynamic ones rewritten every frame.
// Made by QR_Render::CreateVertexBuffer, listed on the renderer, deleted by
// QR_Render::ReleaseVertexBuffer or with the renderer.
class QR_VertexBuffer
{
public:
	QR_VertexBuffer(s32 aSize, s32 aStride, bool aStaticFlag, QR_BufferFillFunction aFillFunction, void* aUserValue)
		: mySize(aSize), myStride(aStride), myStaticFlag(aStaticFlag), myFillFunction(aFillFunction),
		  myUserValue(aUserValue) {}
	// Releases the device buffer.
	virtual ~QR_VertexBuffer() {}
	QR_VertexBuffer(const QR_VertexBuffer&) = delete;
	QR_VertexBuffer& operator=(const QR_VertexBuffer&) = delete;

	// Frees the device buffer and clears the created flag (device lock).
	virtual void Release() = 0;
	// Creates the device buffer and sets the created flag.
	[[nodiscard]] virtual bool Setup() = 0;

	QR_VertexBuffer* myNext = nullptr; // the renderer's list, newest first
	s32 mySize; // bytes
	s32 myStride; // bytes per vertex
	bool myCreatedFlag = false; // the device buffer exists
	bool myStaticFlag;
	QR_BufferFillFunction myFillFunction; // may be null
	void* myUserValue;
};

// A renderer index buffer of 16-bit indices; as QR_VertexBuffer.
class QR_IndexBuffer
{
public:
	QR_IndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction, void* aUserValue)
		: myIndexCount(anIndexCount), myStaticFlag(aStaticFlag), myFillFunction(aFillFunction),
		  myUserValue(aUserValue) {}
	virtual ~QR_IndexBuffer() {}
	QR_IndexBuffer(const QR_IndexBuffer&) = delete;
	QR_IndexBuffer& operator=(const QR_IndexBuffer&) = delete;

	virtual void Release() = 0;
	[[nodiscard]] virtual bool Setup() = 0;

	QR_IndexBuffer* myNext = nullptr;
	s32 myIndexCount;
	bool myCreatedFlag = false;
	bool myStaticFlag;
	QR_BufferFillFunction myFillFunction;
	void* myUserValue;
};

// A named, reference-counted vertex shader. Construction links it into the
// process-wide registry (newest first) with one reference and destruction
// unlinks it, both under the resource lock; the shader named exactly
// "NORMAL_MESH" becomes the default vertex shader, which the renderer and the
// views use for every mesh without a special shader. The generated shaders
// and the back ends' special shaders derive from it. Register names in upper
// case: GetVertexShader upper-cases its query.
class QR_VertexShader
{
public:
	// aFlags is the user value (1 "DEPTH_SORT", 2 "CAMERA_FACING", else 0).
	QR_VertexShader(const char* aName, u32 aFlags);
	virtual ~QR_VertexShader();
	QR_VertexShader(const QR_VertexShader&) = delete;
	QR_VertexShader& operator=(const QR_VertexShader&) = delete;

	// Releases the device objects on device loss; base: nothing.
	virtual void Unload();
	// Recreates them after the device returned; base: true.
	[[nodiscard]] virtual bool Reload();
	// Finds or creates the compiled entry for aKey, adding a reference; null
	// on failure.
	virtual QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) = 0;
	// Drops a reference of an entry from GetCompiledShader.
	virtual void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) = 0;
	// Makes the entry current.
	virtual bool Activate(QR_VertexShaderEntry* anEntry) = 0;
	// Uploads the constants of the next draw; null = the current
	// world-view-projection only.
	virtual bool SetConstants(const QR_DrawObjectRecord* anObject) = 0;
	virtual bool AddMesh(QR_Mesh* aMesh) = 0;
	virtual bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) = 0;
	// Completes a mesh's key from the surface's ten output codes; base: nothing.
	virtual void PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey);
	// Base: 1000.
	virtual s32 GetMaxBones(const QR_Mesh* aMesh);
	// The three floats at the start of vertex anIndex of the mesh's vertex data.
	// Pure until the mesh record exists (its base body reads data + index x
	// stride of the mesh).
	virtual void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) = 0;

	// Unload on every listed shader, then clears the current vertex shader
	// (device lock, then resource lock).
	static void ReleaseAll();
	// Clears the current vertex shader and calls Reload on every listed
	// shader, in list order; false at the first failure, the later ones stay
	// unloaded (device lock, then resource lock).
	[[nodiscard]] static bool ReloadAll();
	// The first listed shader whose name or define string equals aName in
	// upper case (at most 255 characters of it), with one more reference;
	// null when none matches (resource lock).
	static QR_VertexShader* GetVertexShader(const char* aName);
	// The shader a wrapper shader made current when it selected a variant;
	// null after ReleaseAll and ReloadAll.
	static QR_VertexShader* GetCurrentShader();
	static void SetCurrentShader(QR_VertexShader* aShader);
	// The shader named "NORMAL_MESH" that lives now; null without one.
	static QR_VertexShader* GetDefaultShader();
	// The listed shader of that exact name; null when there is none (resource
	// lock). No reference is added.
	static QR_VertexShader* Find(const char* aName);

	const char* GetName() const { return myName; }
	// The second name a generator gives its shader; null when it has none.
	const char* GetDefineString() const { return myDefineString; }
	void SetDefineString(const char* aDefineString);
	u32 GetFlags() const { return myFlags; }

	void AddRef() { myRefCount.fetch_add(1); }
	// Drops one reference; the last deletes the shader.
	void Release();
	s32 GetRefCount() const { return myRefCount.load(); }

private:
	std::atomic<s32> myRefCount{1};
	char* myName; // heap copy
	char* myDefineString = nullptr; // heap copy or null
	QR_VertexShader* myPrevious = nullptr; // process-wide list, newest first
	QR_VertexShader* myNext = nullptr;
	u32 myFlags;
};

// Called with phase 0 before the device resources are released and with
// phase 1 after they were recreated. In phase 1 false makes the device update
// fail; in phase 0 the answer is ignored.
typedef bool (*QR_ResourceCallbackFunction)(s32 aPhase, void* aUserValue);

struct QR_ResourceCallback
{
	QR_ResourceCallbackFunction myFunction;
	void* myUserValue; // handed back unchanged

	bool operator==(const QR_ResourceCallback& aOther) const = default;
};

// One display mode of an adapter's mode list.
struct QR_DisplayMode
{
	s32 myWidth;
	s32 myHeight;
	s32 myBitDepth;
};

struct QR_DisplayModeList
{
	char* myName = nullptr; // heap copy
	std::vector<QR_DisplayMode> myModes;
};

// An output adapter with its named mode lists; owned by the renderer.
struct QR_DisplayAdapter
{
	char* myName = nullptr; // heap copy
	std::vector<QR_DisplayModeList*> myModeLists;
	// The back ends' own: two flags (the renderer without a device sets both)
	// and a value.
	bool myFirstFlag = false;
	bool mySecondFlag = false;
	s32 myValue = 0;
};

// One indexed draw of DrawIndexedBufferRange.
struct QR_IndexedDraw
{
	QR_VertexBuffer* myVertexBuffer;
	QR_IndexBuffer* myIndexBuffer;
	s32 myType;
	s32 myVertexCount;
	s32 myPrimitiveCount;
};

// One entry of the renderer-wide shader defines (31 characters and the
// terminator).
// A vertex of the debug lines and triangles: world position and 32-bit ARGB
// colour (vertex format 0x11, 16 bytes).
struct QR_LineVertex
{
	f32 myX, myY, myZ;
	u32 myColor;
};

struct QR_ShaderDefine
{
	char myName[32];
};

class QR_Render
{
public:
	// The renderer in use; null before the factory ran and after DestroyRenderer.
	static QR_Render* ourRenderer;
	// QR_RendererType of the renderer in use (set by the renderers' constructors).
	static s32 ourRendererType;
	// The configured display aspect ratio (4:3 until the options set it).
	static f32 ourDisplayAspectRatio;
	// The renderer's current time in seconds: the frame clock's time
	// (QI_Time::ourCurrentTime) that the device layer latches at the start of
	// each frame of the main screen; 0 before the first (and without a
	// device). Surface selections of a negative time and animated light lists
	// read it.
	static inline f32 ourRendererTime = 0.0f;

	// Settings defaults, empty lists, the texture-loading task "TextureTask"
	// with one worker.
	QR_Render();
	// Frees what the base owns: the particle batcher, the dynamic buffers,
	// every listed index buffer, then every listed vertex buffer, the adapters,
	// the shader defines, the resource callbacks.
	virtual ~QR_Render();
	QR_Render(const QR_Render&) = delete;
	QR_Render& operator=(const QR_Render&) = delete;

	// --- Virtual operations, in slot order ---

	// Releases the default shader entries and the particle batcher's device
	// objects.
	virtual void ReleaseDefaultResources();
	// Releases the device and everything on it.
	virtual void Shutdown() = 0;
	// Release on the dynamic index buffer, the dynamic vertex buffer and every
	// listed buffer (device lock).
	virtual void ReleaseAllBuffers();
	// After the device was recreated: Setup on the dynamic vertex buffer, the
	// dynamic index buffer, every listed index buffer and every listed vertex
	// buffer whose created flag is clear, and after Setup of a listed buffer
	// its fill callback; false at the first failure (device lock).
	[[nodiscard]] virtual bool ReloadAllVertexBuffers();
	// The quality defines from the settings (the shader defines' code).
	virtual void SetQualityDefines();
	// Reserves aVertexCount vertices of the buffer's stride; false, null
	// pointer, when the count is 0 or does not fit the buffer (device lock).
	[[nodiscard]] virtual bool LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
		s32* aFirstVertexOut) = 0;
	// Reserves vertices and 16-bit indices together (device lock).
	[[nodiscard]] virtual bool LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer,
		void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount,
		s32* aBaseVertexOut) = 0;
	// Base: creates the default shader entries and the particle batcher's
	// device objects and answers the batcher's result. Every renderer copies
	// the settings in, sets the device up, copies the resulting settings back
	// into aSettings, creates the dynamic buffers and then calls the base.
	[[nodiscard]] virtual bool Init(QR_RenderSettings& aSettings);
	// Applies a changed settings record and copies the settings in force back
	// (device lock).
	[[nodiscard]] virtual bool Update(QR_RenderSettings& aSettings) = 0;
	// Moves or resizes the output; nothing when the size is unchanged (device lock).
	[[nodiscard]] virtual bool Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight) = 0;
	// Copies the back buffer (or the front buffer) as width x height 32-bit
	// pixels (device lock).
	[[nodiscard]] virtual bool ReadBackBuffer(u32* aDestination, bool aFrontBufferFlag) = 0;
	// Base (scene/QR_RenderCapture.cpp): reads the render-sized buffer and
	// saves it with 24 bits per pixel through the image factory (the saver of
	// the extension); false, and nothing written, with aDirectFlag set or when
	// the read or the save fails (logged). Device lock.
	[[nodiscard]] virtual bool SaveScreenshot(const char* aPath, bool aDirectFlag, bool aBackBufferFlag);
	// A 32-bit image of the render size read from the buffer, null when the
	// read fails; pixels a read leaves alone are 0. The caller owns the image.
	virtual QC_Image* GetScreenImage(bool aFrontBufferFlag);
	// The 256 x 4 lookup ramp of that name filled from aPixels (0xAARRGGBB),
	// made when new; one reference for the caller, null on failure.
	QR_Texture* CreateRampTexture(const char* aName, const u32* aPixels);

	// Debug primitives in world space (scene/QR_RenderDebug.cpp), queued from
	// the main thread while it holds the device lock for the frame. A
	// triangle fades from its first corner: b and c get colour 0.
	void AddLine(const QC_Vector3<f32>& aStart, const QC_Vector3<f32>& anEnd, u32 aStartColor, u32 anEndColor);
	void AddTriangle(const QC_Vector3<f32>& aCornerA, const QC_Vector3<f32>& aCornerB,
		const QC_Vector3<f32>& aCornerC, u32 aColor);
	// Draws and empties both queues with the current view's matrix and the
	// given states (null: the defaults), triangles in batches of whole
	// triangles through the dynamic vertex buffer; what a failed lock leaves
	// stays queued. Under the caller's device lock, while a frame is drawn.
	void RenderLines(const QR_RenderStates* aStates);
	// Copies the back buffer for video recording (device lock).
	[[nodiscard]] virtual bool CaptureFrame(u8* aDestination) = 0;
	// Restores a lost device when due, then BeginScene when asked; full
	// viewport and default render states; false when BeginScene fails.
	[[nodiscard]] virtual bool BeginDraw(bool aBeginSceneFlag) = 0;
	// Full viewport and, when asked, EndScene.
	virtual void EndDraw(bool anEndSceneFlag) = 0;
	// Begins the scene, counts the frame, marks the dynamic buffers' append
	// positions unset.
	[[nodiscard]] virtual bool BeginScene() = 0;
	// Ends the scene and presents.
	virtual void EndScene() = 0;
	// QR_CLEAR_ flags; the rectangle {left, top, right, bottom} is clamped to
	// the target and made at least one pixel wide and high.
	virtual void Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil) = 0;
	// Base: false. {x, y, width, height}.
	[[nodiscard]] virtual bool ClearRect(const s32 aRect[4], u32 aColor, s32 aBlendSetting);
	// Creates the device texture from 32-bit levels (device lock).
	[[nodiscard]] virtual bool PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount,
		s32 anAlphaKind) = 0;
	// Unbinds it from every stage and frees the device texture (device lock).
	virtual void ReleaseTexture(QR_Texture* aTexture) = 0;
	// Loads "<aName>.dds" directly.
	[[nodiscard]] virtual bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) = 0;
	// Loads the device part of a surface (device lock).
	[[nodiscard]] virtual bool LoadSurface(QR_Surface* aSurface) = 0;
	// Releases every pass of the surface (device lock).
	virtual void ReleaseSurface(QR_Surface* aSurface) = 0;
	[[nodiscard]] virtual bool PrepareSurfacePass(QR_Surface* aSurface, QR_SurfacePass* aPass) = 0;
	virtual void ReleaseSurfacePass(QR_SurfacePass* aPass) = 0;
	// The texture, colour, alpha and time constants of the next surface draw;
	// aStage -1 sets the global values.
	virtual void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) = 0;
	// Null binds the blank texture.
	virtual void SelectTexture(QR_Texture* aTexture, s32 aStage) = 0;
	[[nodiscard]] virtual bool LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 aLevel) = 0;
	virtual void UnlockTexture(QR_Texture* aTexture, s32 aLevel) = 0;
	// Refills the device texture from 32-bit pixels of the texture's size.
	virtual void UploadTexture(QR_Texture* aTexture, const u32* aPixels) = 0;
	// Applies the groups of aStates selected by aMask (QR_RenderStates.h); -1 all.
	virtual bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) = 0;
	// Base: the default vertex shader with the screen-space entry (textured or
	// coloured) and its constants without an object, default render states
	// with depth test mode 7 under the mask -21; answers SetRenderStates'
	// result.
	virtual bool SetScreenSpaceMode(bool aTexturedFlag);
	// The texture must carry the render-target flag 0x100, else false; null
	// selects the back buffer; nothing when unchanged and not forced.
	[[nodiscard]] virtual bool SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag) = 0;
	// Creates, sets up and lists a buffer; null (nothing listed) when Setup
	// fails (device lock).
	virtual QR_IndexBuffer* CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction,
		void* aUserValue) = 0;
	// Unbinds, unlinks and deletes it (device lock).
	virtual void ReleaseIndexBuffer(QR_IndexBuffer* aBuffer) = 0;
	// aCount -1 = to the end (device lock).
	[[nodiscard]] virtual bool LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex,
		s32 aCount) = 0;
	virtual void UnlockIndexBuffer(QR_IndexBuffer* aBuffer) = 0;
	// Size = stride x count (device lock).
	virtual QR_VertexBuffer* CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue) = 0;
	virtual void ReleaseVertexBuffer(QR_VertexBuffer* aBuffer) = 0;
	// A static buffer locks plainly; a dynamic one appends when aAppendFlag is
	// set and its position is set, else discards and restarts at 0. Logs
	// "LockVertexBuffer called with wrong parameters, %d, %d, %d" when the
	// range exceeds the buffer (device lock).
	[[nodiscard]] virtual bool LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex,
		s32 aCount, bool anAppendFlag) = 0;
	virtual void UnlockVertexBuffer(QR_VertexBuffer* aBuffer) = 0;
	// Unlocks the streams (one vertex buffer per stream) and draws.
	virtual void DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount) = 0;
	// Nothing when aVertexCount is 0.
	virtual void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) = 0;
	virtual void DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer,
		s32 aType, s32 aFirstVertex, s32 aVertexCount, s32 aFirstIndex, s32 aPrimitiveCount) = 0;
	// Immediate drawing through the dynamic buffers: Begin hands out room for
	// exactly the announced counts; write them and call the matching End
	// before any other draw.
	[[nodiscard]] virtual bool BeginIndexedPrimitives(s32 aType, s32 aVertexCount, s32 aStride,
		void** aVertexPointerOut, s32 anIndexCount, u16** anIndexPointerOut);
	virtual void EndIndexedPrimitives();
	[[nodiscard]] virtual bool BeginPrimitives(s32 aType, s32 aVertexCount, s32 aStride, void** aVertexPointerOut);
	virtual void EndPrimitives();
	// Base: true.
	[[nodiscard]] virtual bool CanAllocateBuffers(s32 aVertexBytes, s32 anIndexBytes);
	// Creates the dynamic index buffer or grows it to at least the count
	// (device lock).
	[[nodiscard]] virtual bool ReserveDynamicIndexBuffer(s32 anIndexCount) = 0;
	// Likewise for the dynamic vertex buffer (dynamic, stride 1 until a draw
	// sets it).
	[[nodiscard]] virtual bool ReserveDynamicVertexBuffer(s32 aByteCount) = 0;
	// Base: true (the device back ends may reorder the list in place).
	[[nodiscard]] virtual bool OptimizeTriangleList(u16* anIndices, s32 anIndexCount, s32 aVertexCount);
	// Base: true.
	[[nodiscard]] virtual bool CheckTriangleList(const u16* anIndices, s32 anIndexCount, s32 aVertexCount);
	// Profiler markers; base: nothing.
	virtual void SetPerfMarker(u32 aColor, const wchar_t* aName);
	virtual void BeginPerfEvent(u32 aColor, const wchar_t* aName);
	virtual void EndPerfEvent();
	// -1 on failure.
	virtual s32 CreateOcclusionQuery() = 0;
	virtual void ReleaseOcclusionQuery(s32 anIndex) = 0;
	virtual void BeginOcclusionQuery(s32 anIndex) = 0;
	virtual void EndOcclusionQuery(s32 anIndex) = 0;
	// Waits for the pixel count, giving up after 200 ms; 0 for a bad index.
	virtual s32 GetOcclusionQueryResult(s32 anIndex) = 0;
	// Answers the previous state; base: false.
	virtual bool SetWireframe(bool anOnFlag);
	virtual void SetAntialiasedLines(bool anOnFlag);
	virtual void SetScissorRect(bool anEnableFlag, s32 aX, s32 aY, s32 aWidth, s32 aHeight);
	virtual void SetGamma(const f32 aDisplayValues[4]);
	virtual void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth);
	virtual void SetAlphaReference(s32 aValue);
	virtual void SetVertexShaderConstant(s32 aRegister, const f32 aValues[4]);
	virtual void SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount);
	// Pixel-shader registers from aFirstRegister (the pass constants c0 to
	// c15); base: nothing.
	virtual void SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount);
	// Copies; base: false. A null rectangle is the whole surface. The back
	// buffer's rectangle goes to aDestinationRect of the texture (stretched
	// when the sizes differ).
	[[nodiscard]] virtual bool BackbufferToTexture(QR_Texture* aTexture, const s32* aRect, const s32* aDestinationRect = nullptr);
	[[nodiscard]] virtual bool TextureToBackbuffer(QR_Texture* aTexture, const s32* aRect);
	[[nodiscard]] virtual bool TextureToTexture(QR_Texture* aSource, QR_Texture* aDestination, const s32* aRect);
	// The back ends restore a lost device at the first BeginDraw after loading.
	virtual void SetLoading(bool aLoadingFlag);
	// Base: 0.
	virtual s32 GetD3DVersion();
	virtual s32 GetSDKVersion();
	[[nodiscard]] virtual bool SaveTexture(QR_Texture* aTexture, const char* aPath) = 0;
	// Base: false / nothing.
	[[nodiscard]] virtual bool LockTextureForRead(QR_Texture* aTexture, s32* aPitchOut, void** aPointerOut);
	virtual void UnlockTextureForRead(QR_Texture* aTexture);
	[[nodiscard]] virtual bool CopyRenderTargetToTexture(QR_Texture* aSource, QR_Texture* aDestination);
	// Extra output screens; base: none.
	virtual bool SupportExtraScreen(s32 aMonitor);
	virtual s32 CreateExtraScreen(s32 aMonitor);
	virtual void ReleaseScreen(s32 aScreenIndex);
	virtual bool SelectScreen(s32 aScreenIndex);
	// True where callers may take their Direct3D 10 paths; base: false.
	virtual bool SupportsDX10Features();
	virtual bool SetExtraScreenSource(QR_Texture* aTexture);
	virtual bool EnableExtraScreenSource(bool anOnFlag);
	// Base: true.
	virtual bool ResolveScreen(bool aFlag, bool aCopyFlag);
	// Moves the hardware cursor to the pixel (aX, aY) of the render size;
	// base: nothing (no window).
	virtual void SetCursorPosition(s32 aX, s32 aY);
	virtual void PresentExtraScreens();
	virtual void UpdateWindowPlacement();
	virtual void AltTabApp(bool anActiveFlag);
	// Marks the device lost so that the next BeginDraw restores it; base: nothing.
	virtual void ForceDeviceRestore();

	// --- Locks and resource callbacks ---

	static void EnterDeviceLock();
	static void LeaveDeviceLock();
	static void EnterResourceLock();
	static void LeaveResourceLock();

	// Appends {aFunction, aUserValue} (device lock); the same pair may be added
	// twice.
	void AddResourceCallback(QR_ResourceCallbackFunction aFunction, void* aUserValue);
	// Removes the first entry equal in both fields, moving the last entry into
	// its place (device lock); false when there is none.
	bool RemoveResourceCallback(QR_ResourceCallbackFunction aFunction, void* aUserValue);
	// For the renderers: phase 0 to every callback in order, answers ignored
	// (device lock).
	void CallResourceCallbacksReleased();
	// For the renderers: phase 1 to every callback in order; the first that
	// answers false stops the pass, is logged as "myResourceCallbacks[%d].myFunction
	// failed" and makes the result false (device lock).
	[[nodiscard]] bool CallResourceCallbacksRecreated();

	// --- Shader defines and the shader cache (their bodies are the shaders
	// folder's) ---

	// Appends the define (cut to 31 characters, upper case) unless an entry
	// equals it ignoring case; always true (device lock).
	bool AddShaderDefine(const char* aDefine);
	// Removes the first entry equal ignoring case, moving the last entry into
	// its place; false when absent (device lock).
	bool RemoveShaderDefine(const char* aDefine);
	// The compiled program cached for exactly this source text in the cache
	// group aGroup ("ps", "standard", ...): true with a new block the caller
	// frees with delete[]. A miss answers false.
	[[nodiscard]] bool ShaderCache_Read(const char* aSource, u8** aDataOut, u32* aSizeOut, const char* aGroup);
	// Stores the source text and its compiled program; false when not written.
	bool ShaderCache_Write(const char* aSource, const void* aData, u32 aSize, const char* aGroup);
	// Deletes both files of the source text's entry.
	void ShaderCache_DeleteEntry(const char* aSource, const char* aGroup);

	// --- Other operations of the base ---

	// Windowed: myWidth / myHeight. Otherwise the configured display aspect
	// ratio, unless that is 3.0 or more and myWidth / myHeight is below 3.0.
	static f32 GetAspectRatio();
	// Every surface's device data released and loaded again, then every
	// texture's (the console's "ReloadAllTextures"), under the device lock;
	// false at the first reload that fails, the rest left released. Defined
	// beside the surface list (surfaces/QR_SurfaceCache.cpp).
	[[nodiscard]] bool ReloadSurfacesAndTextures();
	// Stops the texture task, Shutdown, deletes the renderer and clears the
	// global pointer, then calls ourDestroyedHook; nothing without a renderer.
	static void DestroyRenderer();
	// Frees what a higher layer made for the renderer (the expressions'
	// shared context installs its Destroy here). Null when nothing is to go.
	static void (*ourDestroyedHook)();

	// DrawIndexedVertexBuffer on the dynamic buffers.
	void DrawIndexedBuffers(s32 aType, s32 aVertexCount, s32 aPrimitiveCount)
	{
		QR_VertexBuffer* streams[1] = {myDynamicVertexBuffer};
		DrawIndexedVertexBuffer(streams, myDynamicIndexBuffer, aType, aVertexCount, aPrimitiveCount);
	}
	// DrawIndexedVertexBuffer with the record's buffers.
	void DrawIndexedBufferRange(const QR_IndexedDraw& aDraw)
	{
		QR_VertexBuffer* streams[1] = {aDraw.myVertexBuffer};
		DrawIndexedVertexBuffer(streams, aDraw.myIndexBuffer, aDraw.myType, aDraw.myVertexCount, aDraw.myPrimitiveCount);
	}
	// Sets the dynamic vertex buffer's stride and locks room in both dynamic
	// buffers.
	[[nodiscard]] bool DrawWithBaseIndex(s32 aStride, void** aVertexPointerOut, s32 aVertexCount,
		u16** anIndexPointerOut, s32 anIndexCount, s32* aBaseVertexOut);

	// --- Members ---

	QR_RenderSettings mySettings;
	QR_Texture* myRenderTarget = nullptr; // null = the back buffer

	// Device limits, filled by the renderers at device set-up.
	s32 myMinTextureSize = 1;
	s32 myMaxTextureSize = 256;
	s32 myMaxTextureAspectRatio = 8;
	s32 myDeviceLimits[4] = {16, 4, 1, 1}; // the back ends' own
	s32 myVertexShaderVersion = 0; // each clamped to the settings' cap
	s32 myPixelShaderVersion = 0;
	bool mySupportsDXT5Flag = false; // block-compressed files load directly
	bool myDeviceLimitFlag = true; // the back ends' own

	std::vector<QR_DisplayAdapter*> myDisplayAdapters; // owned

	QR_IndexBuffer* myIndexBuffers = nullptr; // every live buffer, newest first; owned
	QR_VertexBuffer* myVertexBuffers = nullptr;
	QR_IndexBuffer* myDynamicIndexBuffer = nullptr; // owned
	QR_VertexBuffer* myDynamicVertexBuffer = nullptr;

	// Entries of the default vertex shader: (a) screen-space coloured
	// textured vertices (format 0x450), (b) screen-space coloured (0x410),
	// (c) 3D coloured (0x11), (d) a second 0x410 entry.
	QR_VertexShaderEntry* myDefaultShaders[4] = {nullptr, nullptr, nullptr, nullptr};

	std::vector<QR_ResourceCallback> myResourceCallbacks; // device lock
	std::vector<QR_ShaderDefine> myShaderDefines; // device lock

	// Written by game code; a surface constant "CUSTOM<n>" reads entry n.
	f32 myCustomConstants[16][4] = {};

	QT_Supervisor* myTextureTask = nullptr; // "TextureTask", one worker; owned
	std::vector<QR_LineVertex> myTriangleVertices; // three per triangle
	std::vector<QR_LineVertex> myLineVertices; // two per line
	SDL_Window* myWindow = nullptr; // the back ends' output window
	// The particle batcher; made, released and deleted with the renderer once
	// its code exists (null until then).
	QR_ParticleRender* myParticleBatcher = nullptr;
	const wchar_t* myReloadMessage = L"Torvane is reloading resources, please wait...";

	// Immediate-draw state between Begin...Primitives and End...Primitives.
	s32 myImmediateType = 0;
	s32 myImmediateVertexCount = 0;
	s32 myImmediatePrimitiveCount = 0;
};
