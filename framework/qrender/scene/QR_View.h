// QR_View: one rendering of a scene from one camera into the current render
// target (the main 3D view, a reflection, a shadow or minimap render, a
// render-to-texture).
//
// Each frame the owner calls BeginFrame, Activate (again whenever another
// view was current), lets the objects queue themselves (opaque items by
// material with AddObject, transparent items and particles by distance with
// AddDepthSorted), and then RenderDepthSorted, RenderObjects and
// RenderZFeatherPass(myFlareLights), or EndFrame(true). Queues are empty after
// drawing; what is queued and not drawn is dropped by the next BeginFrame.
// Light sets live until the next BeginFrame.
//
// Threads: everything runs on the main thread under the renderer's device
// lock, except AddDepthSorted and AddUpdateEmitter, which worker jobs call
// under the process-wide view queue lock, and AddLight, which takes the
// process-wide view light lock. The shared sort buffers serve one view at a
// time.
//
// What a view needs of the meshes, surfaces and particle batcher behind its
// items goes through one process-wide QR_ViewItemDrawer that the layer owning
// them installs (ourItemDrawer); without one, items are sorted and dropped.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QR_Camera.h"
#include "QR_Light.h"
#include "QR_ViewItem.h"

#include <deque>
#include <vector>

class QR_View;
struct QR_FlareVertex;

// The lights of a scene that its views gather, and how many views are in a
// frame over it. Owned by the view's owner.
struct QR_Scene
{
	std::vector<QR_Light*> myLights;
	s32 myUseCount = 0;
};

// The pass an item is drawn with.
enum QR_ViewPass : s32
{
	QR_VIEW_PASS_DEPTH = 0,                  // depth only: no materials or lights
	QR_VIEW_PASS_SURFACE = 1,                // an unlit item: the surface's own passes
	QR_VIEW_PASS_AMBIENCE = 2,               // "AmbiencePass" of a lit item
	QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT = 3,   // "AmbienceAndFirstLightPass": ambience with light 0
	QR_VIEW_PASS_LIGHT = 4,                  // the surface's pass for one light
};

// The object behind an item, for the surface constants.
struct QR_ViewItemObject
{
	QR_SurfaceInstance* myTextureObject = nullptr;
	// World time minus the object's start time, seconds.
	float myAge = 0.0f;
};

class QR_ViewItemDrawer
{
public:
	virtual ~QR_ViewItemDrawer() = default;
	// The item's surface has a pass named "AmbienceAndFirstLightPass".
	virtual bool HasMergedFirstLightPass(const QR_ViewItem& aItem) = 0;
	// Makes the item current: activates its mesh's vertex shader entry, makes
	// its world-view (or bone) matrices current, sets the two shader switches
	// and hands its light set and age to the surface. Answers the object the
	// surface constants are set from.
	virtual QR_ViewItemObject PrepareItem(QR_View& aView, const QR_ViewItem& aItem) = 0;
	// Draws the prepared item with a pass; aLightIndex is the position of the
	// light in the item's light set for the light passes, else -1.
	virtual void DrawItem(QR_View& aView, const QR_ViewItem& aItem, QR_ViewPass aPass, s32 aLightIndex) = 0;
	// Draws the particle items at aFirst .. aFirst + aCount - 1 of
	// QR_View::GetSortedItems() as one batch.
	virtual void DrawParticleBatch(s32 aFirst, s32 aCount) = 0;
	// The loaded surface of a light's flare, or null when it has none or it is
	// not loaded; lights with the same flare surface are grouped.
	virtual const void* GetFlareSurface(const QR_Light& aLight) = 0;
	// The flare pass begins: the particle batcher's default states with the
	// current world-view matrix and no bones.
	virtual void BeginFlares() = 0;
	// Makes a light's flare surface current for the flares that follow: its
	// "ZFeatherPass" with the soft-edge scale when soft particles are on,
	// else no special pass.
	virtual void PrepareFlareSurface(const QR_Light& aLight) = 0;
};

class QR_View
{
public:
	// aScene may be null (a view without scene lights).
	explicit QR_View(QR_Scene* aScene);
	~QR_View();
	QR_View(const QR_View&) = delete;
	QR_View& operator=(const QR_View&) = delete;

	// Starts a frame: view matrices, the scene's lights, the LOD scale, empty
	// queues, the clear of the viewport (colour ARGB) and the rim light.
	void BeginFrame(bool aClearFlag, u32 aClearColor);
	// Makes the view current: fog values and the device viewport.
	void Activate();
	void UpdateLodScale();
	// myLodCamera when set, else myCamera.
	const QR_Camera& GetCamera() const { return myLodCamera != nullptr ? *myLodCamera : myCamera; }

	// Registers a light for this frame when it is bright enough and in view.
	// Always answers true.
	bool AddLight(QR_Light* aLight);
	// Simple lighting: every light folded into the ambient colour.
	const QR_LightSet* GetLightSet(const float (&aPosition)[3], float aRadius, s32 aMask);
	// The ambient colour and the (at most two) nearest lights.
	const QR_LightSet* GetLightSetNearest(float aRadius, const float (&aPosition)[3], s32 aMask, bool aProjectorsFlag);

	void AddObject(const QR_ViewItem& aItem);
	void AddDepthSorted(const QR_ViewItem& aItem);
	void AddUpdateEmitter(QR_ParticleEmittor* aEmitter);

	// Draws myObjectQueue and empties it. aFlag lets the normal pass draw lit
	// items and merge their first light with the ambience.
	void RenderPass(s32 aLightMask, bool aFlag);
	// RenderPass(all lights), then the distance-sorted items, farthest first.
	void RenderObjects();
	// Moves mySortedFlares into the distance-sorted queue.
	void RenderDepthSorted();
	// Draws the flares of a list and empties it.
	void RenderZFeatherPass(std::vector<const QR_Light*>& aFlares);
	void EndFrame(bool aDrawFlag);
	void GetQueueSizes(s32& aOutObjects, s32& aOutSorted) const;
	// -2: the caller applies render states and object constants; any other
	// value: the view does both.
	void SetStateMode(s32 aMode);

	// The distance-sorted items of the RenderObjects call in progress, in draw
	// order (QR_ViewItemDrawer::DrawParticleBatch indexes it).
	static const std::vector<QR_ViewItem*>& GetSortedItems() { return ourSortedItems; }

	std::vector<QR_ViewItem> myDepthSortedQueue;
	// Laid out as the distance-sorted queue; filled by others.
	std::vector<QR_ViewItem> mySecondSortedQueue;
	std::vector<QR_ViewItem> myObjectQueue;
	// A deque keeps every light set where it is while more are added, so the
	// items' pointers stay valid as the frame goes on.
	std::deque<QR_LightSet> myLightSets;
	std::vector<QR_ParticleEmittor*> myUpdateEmitters;
	QR_Scene* myScene;
	QC_Matrix44 myViewMatrix;
	QC_Matrix44 myViewProjection;
	QC_Matrix44 myCullViewProjection;
	QR_Camera myCamera;
	// Position and field of view of this camera serve level of detail and
	// distance sorting when set.
	const QR_Camera* myLodCamera;
	float myLodScaleSquared;
	float myLodScale;
	float mySunDirection[3];
	float mySunColor[4];
	std::vector<const QR_Light*> myLights;
	std::vector<const QR_Light*> myFlareLights;
	std::vector<const QR_Light*> mySortedFlares;
	std::vector<const QR_Light*> myPendingFlares;
	// The world's fill light (direction and colour), which the normal-map
	// shader's light block carries; null: none.
	const QR_Light* myFillLight = nullptr;
	bool myUseRimLight;
	float myRimLightColor[3];
	float myRimLightParameter;
	float myRimLightScale;
	// Two directions, then the colour row with its fourth value.
	float myRimLightData[3][4];
	// 0xRRGGBB.
	u32 myAmbientColor;
	s32 myAmbientOffsets[3];
	float myLightScale;
	// ARGB.
	u32 myFogColor;
	float myFogStart;
	// 0 = the camera's far plane (set by Activate).
	float myFogEnd;
	float myFogMinimum;
	float myFogExponent;
	bool myForceFogColor;
	bool myFogColorInLightPasses;
	// 0 or below: the renderer settings' myGlobalLodFudgeValue (1 without a
	// renderer).
	float myLodDivisor;
	s32 myMaxLightsPerObject;
	// 0 draws normally; any other value draws the object queue in depth mode.
	s32 myViewMode;
	bool mySetObjectConstants;
	bool myApplyStates;

	// The view made current by Activate (null when none).
	static QR_View* ourCurrentView;
	// What the vertex shaders read: the current world-view matrix and
	// projection (null when none).
	static const QC_Matrix44* ourCurrentWorldView;
	static const QC_Matrix44* ourCurrentProjection;
	// The global LOD bias of the world renderer, 0..1.
	static float ourLodBias;
	// Point lights and projectors below this range take no part in the
	// per-object light choice.
	static float ourMinLightRange;
	// Renderer-wide fog values that Activate keeps equal to the current view's.
	static float ourFogMinimum;
	static float ourFogExponent;
	// The shaders' light type while per-light passes draw: 0 directional,
	// 1 point, 2 projector, -1 none; with the projector's texture.
	static s32 ourShaderLightType;
	static const QR_Texture* ourShaderLightTexture;
	// The light whose pass is drawn (null outside per-light passes): the
	// normal-map shader draws the variant of its place in the object's lights.
	static const QR_Light* ourShaderLight;
	// Depth bias of queued flare items.
	static float ourFlareDepthBias;
	// Flares come no closer to the camera than this, world units.
	static float ourMinFlareDistance;
	static QR_ViewItemDrawer* ourItemDrawer;

private:
	enum PrivListMode
	{
		PRIV_LIST_NORMAL,
		PRIV_LIST_PER_LIGHT,
		PRIV_LIST_DEPTH,
	};

	void PrivBuildViewMatrices();
	void PrivUpdateRimLight();
	bool PrivIsSphereVisible(const float (&aPosition)[3], float aRadius) const;
	void PrivAddFlare(const QR_Light* aLight);
	QR_LightSet* PrivNewLightSet();
	void PrivDrawList(s32 aCount, PrivListMode aMode, bool aFlag, const QR_Light* aLight);
	void PrivDrawItem(const QR_ViewItem& aItem, QR_ViewPass aPass, s32 aLightIndex, u32 aFogColor, bool aAmbientColorFlag);
	void PrivDrawSortedMesh(const QR_ViewItem& aItem);
	// The shaders' light type, texture and light and the named-pass selector
	// for the passes of one light; PrivClearLightType sets them back.
	void PrivSetLightType(const QR_Light* aLight);
	void PrivClearLightType();
	bool PrivAddFlareQuad(const QR_Light& aLight, std::vector<QR_FlareVertex>& aVertices) const;
	bool PrivDrawFlareBatch(std::vector<QR_FlareVertex>& aVertices);
	// The renderer's side (nothing without a renderer).
	void PrivClearViewport(u32 aColor);
	void PrivApplyDefaultStates();
	void PrivSetObjectConstants(const QR_ViewItemObject& aObject, u32 aColor);
	void PrivSetDeviceViewport();

	static std::vector<QR_ViewItem*> ourSortBuffer;
	static std::vector<QR_ViewItem*> ourSortedItems;
	static s32 ourViewCount;
};
