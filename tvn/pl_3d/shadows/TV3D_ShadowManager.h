// TV3D_ShadowManager: the one shadow manager of the engine. The world queues
// the shadow instances of its visible models (AddForRendering, following the
// companion chain by distance), starts the frame's stencil shadows
// (RenderStencil_Start: the frame light, culling of each entry's swept sphere
// against the view, scissor buckets and the volume updates, whole instances
// in batches of eight on the worker pool when threaded), and draws them
// (RenderStencil: hard passes, and with soft shadows the alpha term for the
// post-effect blur). Blob shadows queue their grids into the blob buckets
// (one per texture) while their model is within the blob distance and are
// drawn by RenderBlobs, fading out past 0.8 of that distance.
//
// It also owns the shadows' global settings: the shadow mode, the template
// and instance memory, the default switch distance and the values of the
// "Shadows." console variables (which the world registers and copies in).
//
// Created by the renderer owner's set-up (Create), destroyed with it. Main
// thread; the volume jobs read the frame light and the settings only, and
// RenderStencil waits for them (FinishUpdates) before any volume is read.
#pragma once

#include "QC_Types.h"

#include "TV3D_ShadowBlobBucket.h"

#include <atomic>
#include <vector>

class QR_D3DVS_NormalMesh;
class QR_VertexShader;
class QR_View;
struct QR_VertexShaderEntry;
class TV3D_ShadowBlobInstance;
class TV3D_ShadowInstance;
class TV3D_ShadowStencilRenderer;

// The world's light record for a frame.
struct TV3D_ShadowLight
{
	f32 myPosition[3] = {0.0f, 1000.0f, 0.0f};
	f32 myDirection[3] = {0.0f, -1.0f, 0.0f}; // where the light travels
	s32 myPointFlag = 0;
};

// The frame's light as the manager copied it; the volume builders read it.
struct TV3D_ShadowFrameLight
{
	f32 myCamera[3] = {};
	f32 myLightPosition[3] = {};
	f32 myLightDirection[3] = {0.0f, -1.0f, 0.0f};
	const void* myStamp = nullptr; // the world's light record
	bool myPointFlag = false;
	s32 myFullPath = -1; // -1: neither soft shadows nor a point light
	f32 myZoom = 1.0f; // the view's factor on squared distances
};

struct TV3D_ShadowRenderEntry
{
	TV3D_ShadowInstance* myInstance = nullptr;
	s32 myPart = -1; // -1: the whole instance
	s32 myBucket = 0;
};

// The console variables the manager reads (the world copies them in).
struct TV3D_ShadowSettings
{
	bool myThreadedUpdateFlag = true; // "Shadows.ThreadedUpdate"
	bool mySoftEnabledFlag = false; // "Shadows.SoftEnabled" with the post effects
	bool myScissorEnableFlag = true; // "Shadows.ScissorEnable"
	bool myScissorStatsFlag = false; // "Shadows.ScissorStats"
	bool myScreenFadeEnableFlag = true; // "Shadows.ScreenFadeEnable"
	f32 myScreenFadeStart = 1.0f; // "Shadows.ScreenFadeStart"
	f32 myScreenFadeStop = 0.677f; // "Shadows.ScreenFadeStop"
	bool myCullAgainstTerrainFlag = true; // "CullShadowsAgainstTerrain"
	bool myLightElevationClampFlag = true; // off for cinematic frames
	bool myScreenFadeSuppressedFlag = false; // the world turns the fade off
};

class TV3D_ShadowManager
{
public:
	enum : s32
	{
		BATCH_SIZE = 8,
		SCISSOR_BANDS = 10,
		BLOB_ITEMS = 64, // the blob item array at start
		// Grids drawn in one lock of the dynamic buffers (16-bit indices).
		BLOB_GRIDS_PER_DRAW = 128,
	};
	// Beyond it no blob is queued; the fade starts at 0.8 of it.
	static constexpr f32 BLOB_DISTANCE = 600.0f;
	static inline f32 ourBlobFadeStart = 0.8f * BLOB_DISTANCE;

	// The shadow mode: 0 no shadows (no file is read), 1 stencil shadows.
	static inline s32 ourShadowMode = 1;
	// The bytes of the loaded templates and of the instances ("Shadows.
	// MemoryStats"); a subtraction never takes them below 0.
	static inline s32 ourTemplateMemory = 0;
	static inline s32 ourInstanceMemory = 0;
	static void AddTemplateMemory(s32 aBytes);
	static void AddInstanceMemory(s32 aBytes);
	// The switch distance of a template without one (the world's default
	// shadow distance).
	static inline f32 ourDefaultSwitchDistance = 600.0f;
	static inline TV3D_ShadowSettings ourSettings;
	static inline TV3D_ShadowFrameLight ourFrameLight;
	// The world's segment test against the ground: true with the first hit.
	typedef bool (*GroundSegmentFunction)(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3]);
	static inline GroundSegmentFunction ourGroundSegment = nullptr;
	// The ground height under a point (the screen fade), or null.
	typedef bool (*GroundHeightFunction)(f32 aX, f32 aZ, f32& aHeightOut);
	static inline GroundHeightFunction ourGroundHeight = nullptr;
	// The height a blob lies on: the higher of the ground objects and the
	// map's height field (its shadow grid when asked), or false without a map.
	typedef bool (*BlobGroundFunction)(f32 aX, f32 aZ, bool aShadowGridFlag, f32& aHeightOut);
	static inline BlobGroundFunction ourBlobGroundHeight = nullptr;

	static TV3D_ShadowManager* GetInstance() { return ourInstance; }
	// Keeps the names; true when the manager exists, else constructs and
	// initialises it (false, and no manager, when that fails).
	static bool Create(const char* aStencilSurface, const char* aBlobTexture, const char* aBlobSurface);
	static void Destroy();

	static void AddForRendering(TV3D_ShadowInstance* anInstance, TV3D_ShadowManager* aManager, s32 aPart);
	// The view culls and projects (null: every entry visible, bucket 0).
	static void RenderStencil_Start(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight);
	static void RenderStencil(
		TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight, u32 aShadowColor, bool aKeepQueueFlag);
	// The screen fade band (fractions of the viewport height) of the current
	// view: (0, 0) when off.
	static void GetScreenFade(f32& aStartOut, f32& aStopOut);
	// The blob pass: every bucket with items in one draw per
	// BLOB_GRIDS_PER_DRAW grids, the grids' alpha from aColor's alpha faded
	// by distance; then the buckets and the items are emptied.
	static void RenderBlobs(TV3D_ShadowManager* aManager, u32 aColor);
	// The debug views: the volumes' layers added up in alpha and shown in red
	// over aTarget (null: the current target) ("DebugShadowOverdraw"; it
	// starts and draws the frame's queue again, which the caller kept), and
	// the swept cylinders and the casters' triangles of the visible entries
	// as debug lines ("DebugShadowBounds", "DebugShadowGeometry").
	static void RenderOverdrawDebug(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight, f32 anAlpha,
		s32 aMaxLayers, class QR_Texture* aTarget);
	static void DrawDebugBounds(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight);
	static void DrawDebugGeometry(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight);
	// "Shadows.ScissorStats": the non-zero counts of the bands, each
	// "(band: count), ", into aText (empty when none).
	void FormatScissorStats(char* aText, s32 aSize) const;
	// A blob's alpha at aDistance from the camera.
	static u32 BlobAlpha(u32 anAlpha, f32 aDistance);
	static void GetScreenFadeFor(const f32 (&aViewDirection)[3], f32 aCameraHeight, bool aGroundFlag,
		f32 aGroundHeight, f32& aStartOut, f32& aStopOut);

	TV3D_ShadowManager();
	~TV3D_ShadowManager();
	TV3D_ShadowManager(const TV3D_ShadowManager&) = delete;
	TV3D_ShadowManager& operator=(const TV3D_ShadowManager&) = delete;
	bool Init();
	void Release();

	// Updates the entries of the unfinished batch here, then waits for the
	// posted jobs.
	void FinishUpdates();
	// The scissor band below the extrusion's lower projected end.
	s32 GetScissorBucket(const f32 (&aStart)[3], const f32 (&anEnd)[3]) const;
	static s32 GetScissorBucketForY(f32 aScreenY);
	// Builds one entry's volume (either thread).
	static void UpdateInstanceVolume(const TV3D_ShadowRenderEntry& anEntry);

	// "Shadows.Stats" and "Shadows.MemoryStats": the lines, and the console
	// commands that print them.
	void FormatStats(char* aText, s32 aSize) const;
	static void FormatMemoryStats(char* aText, s32 aSize);
	static bool StatsCommand(char* anArguments);
	static bool MemoryStatsCommand(char* anArguments);

	const std::vector<TV3D_ShadowRenderEntry>& GetQueue() const { return myQueue; }
	const std::vector<TV3D_ShadowRenderEntry>& GetRenderList() const { return myRenderList; }
	TV3D_ShadowStencilRenderer* GetRenderer() const { return myRenderer; }
	void ClearQueue() { myQueue.clear(); }
	const char* GetStencilSurfaceName() const { return myStencilSurfaceName; }
	const char* GetBlobTextureName() const { return myBlobTextureName; }
	// The index of the bucket of a texture (its name without extension),
	// made with the blob surface when new; -1 when the surface cannot be
	// made.
	s32 GetBlobBucket(const char* aTexture);
	const std::vector<TV3D_ShadowBlobBucket*>& GetBlobBuckets() const { return myBlobBuckets; }
	s32 GetBlobItemCount() const { return myBlobItemCount; }
	s32 GetBlobCapacity() const { return s32(myBlobItems.size()); }
	s32 GetBlobRequestedCapacity() const { return myBlobRequestedCapacity; }
	const TV3D_ShadowBlobItem& GetBlobItem(s32 anIndex) const { return myBlobItems[std::size_t(anIndex)]; }

	bool myBlobEnabledFlag = true;
	bool myStencilEnabledFlag = true;
	// Statistics of the frame.
	s32 myHardDepthPassEntries = 0;
	s32 mySoftDepthPassEntries = 0;
	s32 myHardCappedEntries = 0;
	s32 mySoftCappedEntries = 0;
	s32 myPartsDrawn = 0;
	s32 myDrawCalls = 0;
	s32 myComputedVertices = 0;
	s32 myRenderedVertices[2] = {};
	// Entries queued, frames started and entries drawn since construction.
	s32 myQueuedEntries = 0;
	s32 myStartCount = 0;
	s32 myRenderedEntries = 0;
	// Blob draws and blob vertices of the last blob pass.
	s32 myBlobDraws = 0;
	s32 myBlobVertices = 0;
	// Jobs posted and entries updated by FinishUpdates this frame.
	s32 myPostedJobs = 0;
	s32 myFinishedEntries = 0;
	// The scissor bands and their entry counts.
	f32 myScissorRects[SCISSOR_BANDS][4] = {};
	s32 myScissorCounts[SCISSOR_BANDS] = {};

private:
	static inline TV3D_ShadowManager* ourInstance = nullptr;
	struct Job;
	static void PrivRunJob(class QT_PooledThread* aThread, void* anArgument);
	void PrivPostBatch();
	void PrivRenderPass(s32 aPass, s32 aVertexSet, bool aSoftFlag, bool aScissorFlag, s32& aLastRect);
	// An entry's swept segment: its centre, the extrusion's end and the
	// radius; false when its part is out of the model's bones.
	// Whether the sphere lies outside the view (false without a view).
	static bool PrivCulled(const QR_View* aView, const f32 (&aCentre)[3], f32 aRadius);
	static bool PrivSweep(const TV3D_ShadowRenderEntry& anEntry, f32 (&aCentre)[3], f32 (&anEnd)[3], f32& aRadius);
	void PrivQueueBlob(TV3D_ShadowBlobInstance* anInstance);
	void PrivReleaseBlobs();
	void PrivDrawBlobBucket(const TV3D_ShadowBlobBucket& aBucket, u32 aColor);

	TV3D_ShadowStencilRenderer* myRenderer = nullptr;
	std::vector<TV3D_ShadowRenderEntry> myRenderList;
	std::vector<TV3D_ShadowRenderEntry> myQueue;
	TV3D_ShadowRenderEntry myBatch[BATCH_SIZE];
	s32 myBatchCount = 0;
	std::atomic<s32> myOutstandingJobs{0};
	const QR_View* myView = nullptr;
	char myStencilSurfaceName[256] = {};
	char myBlobTextureName[256] = {};
	char myBlobSurfaceName[256] = {};
	std::vector<TV3D_ShadowBlobBucket*> myBlobBuckets; // owned
	std::vector<TV3D_ShadowBlobItem> myBlobItems;
	s32 myBlobItemCount = 0;
	s32 myBlobRequestedCapacity = BLOB_ITEMS;
	s32 myBlobPassCount = 0; // blob passes since construction
	struct QR_RenderStates* myBlobStates = nullptr;
	// The blob pass's vertex shader entry, kept with one reference from the
	// first pass to PrivReleaseBlobs while the default shader is the
	// generated one that made it.
	QR_D3DVS_NormalMesh* myBlobShader = nullptr;
	QR_VertexShaderEntry* myBlobShaderEntry = nullptr;
	QR_VertexShaderEntry* PrivBlobShaderEntry(QR_VertexShader& aShader);
	void PrivReleaseBlobShaderEntry();
};
