// The shadow manager: queueing, the frame's culling and volume updates, the
// stencil passes and the statistics.
#include "TV3D_ShadowManager.h"

#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"
#include "QT_PooledThread.h"
#include "TV3D_ShadowBlobInstance.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilRenderer.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
	// Takes shadow instances queued during the frame and turns them into stencil volumes and a
	// darkening fill on the screen. AddForRendering picks the level of detail and fills myQueue;
	// RenderStencil_Start sets the shared ourFrameLight, culls the queue into myRenderList and
	// starts the volume updates; RenderStencil waits for them, draws the passes and normally
	// empties the queue. Those three run in that order. Worker jobs read ourFrameLight and write
	// to the instances, so neither may be touched elsewhere between RenderStencil_Start and the
	// end of FinishUpdates. Blob shadows leave this path in AddForRendering.
	void locAdd(s32& aCounter, s32 aBytes)
	{
		// The sum is made in 64 bits and then clamped, so the counter neither wraps nor goes
		// negative: 100 with -150 added gives 0.
		const s64 total = s64(aCounter) + aBytes;
		aCounter = total < 0 ? 0 : total > INT_MAX ? INT_MAX : s32(total);
	}

	// Null becomes an empty name, and a name longer than 255 characters is cut and still
	// terminated.
	void locCopyName(char (&aOut)[256], const char* aName)
	{
		std::snprintf(aOut, sizeof(aOut), "%s", aName ? aName : "");
	}

	// Without a model, a stencil instance answers with the position of its part 0; another kind
	// stays at the origin.
	void locModelPosition(const TV3D_ShadowInstance* anInstance, f32 (&aOut)[3])
	{
		aOut[0] = aOut[1] = aOut[2] = 0.0f;
		if (const QR_MainObject* model = anInstance->GetModel())
			for (s32 k = 0; k < 3; ++k)
				aOut[k] = model->myMatrix.m[3][k];
		else if (anInstance->GetTemplate()->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL)
			static_cast<const TV3D_ShadowStencilInstance*>(anInstance)->GetPartPosition(0, aOut);
	}

	f32 locModelRadius(const TV3D_ShadowInstance* anInstance)
	{
		const QR_MainObject* model = anInstance->GetModel();
		return model ? model->GetBoundingRadius(false) : 1.0f;
	}

	f32 locDistanceSquared(const f32 (&aA)[3], const f32 (&aB)[3])
	{
		const f32 d[3] = {aA[0] - aB[0], aA[1] - aB[1], aA[2] - aB[2]};
		return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
	}

	// Normalised screen y (0 at the top) of a world point, or -1 behind.
	f32 locScreenY(const QR_View* aView, const f32 (&aPoint)[3])
	{
		const f32 point[4] = {aPoint[0], aPoint[1], aPoint[2], 1.0f};
		f32 clip[4];
		aView->myViewProjection.MultiplyVector4(point, clip);
		// Dividing by a w of zero or less would give a meaningless height. The 1 returned matches
		// no narrower band, so the scissor choice falls back to bucket 0, the full height.
		if (clip[3] <= 0.0f)
			return 1.0f;
		return std::clamp(0.5f - 0.5f * clip[1] / clip[3], 0.0f, 1.0f);
	}
}

// One full batch on its way to a worker. It holds copies of the entries, so myBatch can be
// refilled at once; whoever runs the job deletes it.
struct TV3D_ShadowManager::Job
{
	TV3D_ShadowManager* myManager;
	TV3D_ShadowRenderEntry myEntries[BATCH_SIZE];
};

void TV3D_ShadowManager::AddTemplateMemory(s32 aBytes)
{
	locAdd(ourTemplateMemory, aBytes);
}

void TV3D_ShadowManager::AddInstanceMemory(s32 aBytes)
{
	locAdd(ourInstanceMemory, aBytes);
}

TV3D_ShadowManager::TV3D_ShadowManager()
{
	myRenderList.reserve(128);
	myBlobItems.resize(BLOB_ITEMS);
	static const f32 heights[SCISSOR_BANDS] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
	for (s32 i = 0; i < SCISSOR_BANDS; ++i)
	{
		myScissorRects[i][0] = 0.0f;
		myScissorRects[i][1] = 0.0f;
		myScissorRects[i][2] = 1.0f;
		myScissorRects[i][3] = heights[i];
	}
}

TV3D_ShadowManager::~TV3D_ShadowManager()
{
	Release();
}

// A second call while a manager exists succeeds and ignores its names. ourInstance is set only
// after Init succeeds, so a failed start leaves no half-made manager visible.
bool TV3D_ShadowManager::Create(const char* aStencilSurface, const char* aBlobTexture, const char* aBlobSurface)
{
	if (ourInstance)
		return true;
	auto* manager = new TV3D_ShadowManager();
	locCopyName(manager->myStencilSurfaceName, aStencilSurface);
	locCopyName(manager->myBlobTextureName, aBlobTexture);
	locCopyName(manager->myBlobSurfaceName, aBlobSurface);
	if (!manager->Init())
	{
		// Release runs here and again from the destructor, so it has to stand being called twice;
		// that is why it nulls myRenderer after the delete.
		manager->Release();
		delete manager;
		return false;
	}
	ourInstance = manager;
	return true;
}

void TV3D_ShadowManager::Destroy()
{
	if (!ourInstance)
		return;
	ourInstance->Release();
	delete ourInstance;
	ourInstance = nullptr;
}

bool TV3D_ShadowManager::Init()
{
	myQueue.reserve(64);
	myRenderer = new TV3D_ShadowStencilRenderer(myStencilSurfaceName);
	myBlobItems.resize(BLOB_ITEMS);
	myBlobRequestedCapacity = BLOB_ITEMS;
	myBlobItemCount = 0;
	// The blob pass: laid over the ground, never written to the depth
	// buffer, either side up.
	myBlobStates = new QR_RenderStates();
	myBlobStates->myDepthWriteFlag = false;
	myBlobStates->myCullMode = QR_CULL_NONE;
	myBlobStates->myBlendOverrideFlag = true;
	myBlobStates->mySrcBlend = QR_BLEND_SRC_ALPHA;
	myBlobStates->myDestBlend = QR_BLEND_INV_SRC_ALPHA;
	return myRenderer != nullptr;
}

void TV3D_ShadowManager::Release()
{
	// Running jobs hold a pointer to this manager and count down in it, so nothing may be freed
	// until the count is zero.
	while (myOutstandingJobs.load() > 0)
		std::this_thread::yield();
	delete myRenderer;
	myRenderer = nullptr;
	PrivReleaseBlobs();
	myQueue.clear();
	myRenderList.clear();
	myBatchCount = 0;
}

// Walks the chain of companions, from the instance given towards those for greater distances, and
// queues the first whose switch distance covers the camera. The last in the chain is queued at any
// distance. aPart is kept along the way, so it has to mean the same part in each companion.
void TV3D_ShadowManager::AddForRendering(TV3D_ShadowInstance* anInstance, TV3D_ShadowManager* aManager, s32 aPart)
{
	if (!aManager)
		return;
	for (TV3D_ShadowInstance* instance = anInstance; instance;)
	{
		const TV3D_ShadowTemplate* shadow = instance->GetTemplate();
		if (!shadow)
			return;
		if (shadow->GetType() == TV3D_ShadowTemplate::TYPE_BLOB)
		{
			aManager->PrivQueueBlob(static_cast<TV3D_ShadowBlobInstance*>(instance));
			return;
		}
		if (shadow->GetType() != TV3D_ShadowTemplate::TYPE_STENCIL)
		{
			QC_ERROR("bad shadow template type: %d (%s)", shadow->GetType(), shadow->GetName());
			return;
		}
		const auto* stencil = static_cast<const TV3D_ShadowStencilTemplate*>(shadow);
		auto* stencilInstance = static_cast<TV3D_ShadowStencilInstance*>(instance);
		const f32 switchDistance = stencil->GetPartSwitchDistance(aPart);
		f32 point[3];
		if (aPart >= 0)
			stencilInstance->GetPartPosition(aPart, point);
		else
			locModelPosition(instance, point);
		// The zoom is the one stored by the last RenderStencil_Start, while the camera is taken
		// fresh from the current view when there is one.
		const f32 zoom = ourFrameLight.myZoom;
		f32 camera[3] = {ourFrameLight.myCamera[0], ourFrameLight.myCamera[1], ourFrameLight.myCamera[2]};
		if (const QR_View* view = QR_View::ourCurrentView)
		{
			const QC_Matrix44& matrix = view->GetCamera().myWorldMatrix;
			for (s32 k = 0; k < 3; ++k)
				camera[k] = matrix.m[3][k];
		}
		// Both sides are squared, which saves a root. With a switch distance of 50 and zoom 1, a
		// camera 60 away gives 3600 against 2500, so the companion is tried next.
		if (!stencilInstance->myCompanion || locDistanceSquared(camera, point) * zoom < switchDistance * switchDistance)
		{
			TV3D_ShadowRenderEntry entry;
			entry.myInstance = instance;
			entry.myPart = aPart;
			aManager->myQueue.push_back(entry);
			++aManager->myQueuedEntries;
			return;
		}
		instance = stencilInstance->myCompanion;
	}
}

// Searches from the lowest band up and returns the smallest one that still reaches below aScreenY.
// For 0.35 the bands 0.1, 0.2 and 0.3 fail and 0.4 fits, giving 6; a y of 1 fits none and gives 0.
s32 TV3D_ShadowManager::GetScissorBucketForY(f32 aScreenY)
{
	static const f32 heights[SCISSOR_BANDS] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
	for (s32 i = SCISSOR_BANDS - 1; i >= 0; --i)
		if (heights[i] > aScreenY)
			return i;
	return 0;
}

s32 TV3D_ShadowManager::GetScissorBucket(const f32 (&aStart)[3], const f32 (&anEnd)[3]) const
{
	if (ourFrameLight.myPointFlag || !myView)
		return 0;
	// y grows downwards and each band starts at the top, so the lower of the two ends decides how
	// tall the band must be.
	const f32 y = std::max(locScreenY(myView, aStart), locScreenY(myView, anEnd));
	for (s32 i = SCISSOR_BANDS - 1; i >= 0; --i)
		if (myScissorRects[i][1] + myScissorRects[i][3] > y)
			return i;
	return 0;
}

// Prepares one entry and builds its volume. It runs on the main thread or on a worker, so it may
// write only to the entry's instance and must treat ourFrameLight as read-only.
void TV3D_ShadowManager::UpdateInstanceVolume(const TV3D_ShadowRenderEntry& anEntry)
{
	auto* instance = static_cast<TV3D_ShadowStencilInstance*>(anEntry.myInstance);
	const TV3D_ShadowStencilTemplate* shadow = instance->GetStencilTemplate();
	const TV3D_ShadowFrameLight& light = ourFrameLight;
	// 1.
	instance->ChooseCapping();
	// A model whose bone count no longer matches the stamp has its bones looked up again before
	// any part position is read below.
	if (const QR_MainObject* model = instance->GetModel(); model && model->myBoneCountAtBind != instance->myBoneStamp)
		instance->RefreshBones();
	// 2.
	f32 offset = shadow->myOffset;
	f32 softDistance = shadow->mySoftDistance;
	f32 fadeDistance = shadow->mySwitchDistance;
	bool fadeFlag = shadow->myFadeFlag;
	const std::vector<TV3D_ShadowPartLod>& lods = shadow->GetPartLods();
	// A part with a detail record uses that record's distances; a whole-model entry, or a part
	// beyond the list, keeps the template's.
	if (anEntry.myPart >= 0 && anEntry.myPart < s32(lods.size()))
	{
		const TV3D_ShadowPartLod& lod = lods[std::size_t(anEntry.myPart)];
		offset = lod.myOffset;
		softDistance = lod.mySoftDistance;
		fadeDistance = lod.mySwitchDistance;
		fadeFlag = lod.myFadeFlag != 0;
	}
	f32 point[3];
	if (anEntry.myPart >= 0)
		instance->GetPartPosition(anEntry.myPart, point);
	else
		locModelPosition(instance, point);
	// Only x and z move along the light; the height stays that of the part or model.
	point[0] += light.myLightDirection[0] * offset;
	point[2] += light.myLightDirection[2] * offset;
	const f32 d = std::sqrt(locDistanceSquared(point, light.myCamera));
	// 3.
	const bool softFlag = shadow->mySoftFlag && softDistance * softDistance > d * d * light.myZoom;
	// 4.
	const f32 m = fadeDistance > 0.0f ? std::min(d / fadeDistance, 1.0f) : 1.0f;
	// The fade covers the last quarter of the distance: with a fade distance of 40 and d at 35, m
	// is 0.875 and alpha 0.5, reaching 0 at 40. A template with a companion does not fade, since
	// the companion takes over there.
	const f32 alpha = fadeFlag && m > 0.75f && !shadow->GetCompanion() ? 1.0f - (m - 0.75f) * 4.0f : 1.0f;
	// PrivRenderPass chooses between the part's state and the instance's by the same test, so the
	// two must stay in step.
	if (anEntry.myPart >= 0 && anEntry.myPart < s32(instance->GetPartStates().size()))
	{
		TV3D_ShadowStencilPartState& state = instance->GetPartStates()[std::size_t(anEntry.myPart)];
		state.mySoftFlag = softFlag;
		state.myFadeAlpha = alpha;
	}
	else
	{
		instance->mySoftFlag = softFlag;
		instance->myFadeAlpha = alpha;
	}
	// 5.
	instance->Update(anEntry.myPart);
}

// Handles all BATCH_SIZE entries without a count, which holds because only full batches are
// posted.
void TV3D_ShadowManager::PrivRunJob(QT_PooledThread* aThread, void* anArgument)
{
	(void)aThread;
	Job* job = static_cast<Job*>(anArgument);
	for (const TV3D_ShadowRenderEntry& entry : job->myEntries)
		UpdateInstanceVolume(entry);
	// The manager pointer is taken out before the job that holds it is deleted.
	TV3D_ShadowManager* manager = job->myManager;
	delete job;
	// This must come last: once the count reaches zero, the main thread may draw the instances or
	// destroy the manager.
	manager->myOutstandingJobs.fetch_sub(1);
}

void TV3D_ShadowManager::PrivPostBatch()
{
	Job* job = new Job;
	job->myManager = this;
	std::copy(myBatch, myBatch + BATCH_SIZE, job->myEntries);
	myBatchCount = 0;
	// Counted before posting, because a worker can finish the job before RunTask returns and would
	// otherwise take the count below zero.
	myOutstandingJobs.fetch_add(1);
	++myPostedJobs;
	if (!QT_PooledThread::RunTask(&PrivRunJob, job))
		PrivRunJob(nullptr, job); // no pool: the batch is built here
}

// Builds the last, partly filled batch on the calling thread, then waits for the posted ones.
// After it returns, no job touches an instance, so their volumes can be read.
void TV3D_ShadowManager::FinishUpdates()
{
	for (s32 i = 0; i < myBatchCount; ++i)
		UpdateInstanceVolume(myBatch[i]);
	myFinishedEntries += myBatchCount;
	myBatchCount = 0;
	while (myOutstandingJobs.load() > 0)
		std::this_thread::yield();
}

// Without a view nothing is culled.
bool TV3D_ShadowManager::PrivCulled(const QR_View* aView, const f32 (&aCentre)[3], f32 aRadius)
{
	if (!aView)
		return false;
	const f32 point[4] = {aCentre[0], aCentre[1], aCentre[2], 1.0f};
	f32 clip[4];
	aView->myCullViewProjection.MultiplyVector4(point, clip);
	return aView->GetCamera().IsSphereCulled(clip, aRadius);
}

// Gives the line the shadow volume sweeps, from the caster's centre to the end of its extrusion,
// and the caster's radius. False means the part index is outside the bones or part states, and the
// outputs must not be used.
bool TV3D_ShadowManager::PrivSweep(
	const TV3D_ShadowRenderEntry& anEntry, f32 (&aCentre)[3], f32 (&anEnd)[3], f32& aRadius)
{
	auto* instance = static_cast<TV3D_ShadowStencilInstance*>(anEntry.myInstance);
	const TV3D_ShadowFrameLight& light = ourFrameLight;
	aRadius = locModelRadius(instance);
	if (anEntry.myPart < 0)
		locModelPosition(instance, aCentre);
	else
	{
		const QR_MainObject* model = instance->GetModel();
		// Without a model, the number of part states stands in for the bone count.
		const s32 bones = model ? s32(model->myBoneCountAtBind) : s32(instance->GetPartStates().size());
		if (anEntry.myPart >= bones || anEntry.myPart >= s32(instance->GetPartStates().size()))
			return false;
		instance->GetPartPosition(anEntry.myPart, aCentre);
		const std::vector<TV3D_ShadowPartLod>& lods = instance->GetStencilTemplate()->GetPartLods();
		if (anEntry.myPart < s32(lods.size()))
			aRadius = lods[std::size_t(anEntry.myPart)].mySwitchDistance;
	}
	f32 along[3];
	if (light.myPointFlag)
	{
		for (s32 k = 0; k < 3; ++k)
			along[k] = aCentre[k] - light.myLightPosition[k];
		// A light exactly at the centre gives length 0; the direction then stays zero and the end
		// falls on the centre, with no division by zero.
		const f32 l = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
		if (l > 0.0f)
			for (f32& c : along)
				c /= l;
	}
	else
		std::memcpy(along, light.myLightDirection, sizeof(along));
	f32 extrusion[3] = {along[0] * instance->myExtrusionLength, along[1] * instance->myExtrusionLength,
		along[2] * instance->myExtrusionLength};
	// A directional light's extrusion stops at the plane y = 0.
	if (!light.myPointFlag && aCentre[1] > 0.0f && aCentre[1] + extrusion[1] < 0.0f)
	{
		// With the centre at height 2 and a vertical extrusion of -10, cut is 0.2, which scales
		// the whole vector so that it ends at height 0.
		const f32 cut = aCentre[1] / -extrusion[1];
		for (f32& c : extrusion)
			c *= cut;
	}
	for (s32 k = 0; k < 3; ++k)
		anEnd[k] = aCentre[k] + extrusion[k];
	return true;
}

// Begins the frame for one light, after the queueing and before RenderStencil. The counters and
// render list are cleared even when it returns early, so nothing from an earlier light is drawn or
// reported.
void TV3D_ShadowManager::RenderStencil_Start(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight)
{
	if (!aManager)
		return;
	TV3D_ShadowManager& manager = *aManager;
	++manager.myStartCount;
	// 1.
	manager.myHardDepthPassEntries = manager.mySoftDepthPassEntries = 0;
	manager.myHardCappedEntries = manager.mySoftCappedEntries = 0;
	manager.myPartsDrawn = manager.myDrawCalls = manager.myComputedVertices = 0;
	manager.myRenderedVertices[0] = manager.myRenderedVertices[1] = 0;
	manager.myPostedJobs = manager.myFinishedEntries = 0;
	std::fill(std::begin(manager.myScissorCounts), std::end(manager.myScissorCounts), 0);
	manager.myRenderList.clear();
	if (!manager.myStencilEnabledFlag || manager.myQueue.empty())
		return;
	// 2.
	manager.myView = QR_View::ourCurrentView;
	TV3D_ShadowFrameLight& light = ourFrameLight;
	// With no current view, the camera and zoom keep their earlier values.
	if (manager.myView)
	{
		const QC_Matrix44& camera = manager.myView->GetCamera().myWorldMatrix;
		for (s32 k = 0; k < 3; ++k)
			light.myCamera[k] = camera.m[3][k];
		light.myZoom = manager.myView->myLodScale;
	}
	std::memcpy(light.myLightPosition, aLight.myPosition, sizeof(light.myLightPosition));
	std::memcpy(light.myLightDirection, aLight.myDirection, sizeof(light.myLightDirection));
	const f32 length = std::sqrt(light.myLightDirection[0] * light.myLightDirection[0]
		+ light.myLightDirection[1] * light.myLightDirection[1] + light.myLightDirection[2] * light.myLightDirection[2]);
	// The direction is later multiplied by offsets and extrusion lengths, so it must have length
	// 1; a zero direction is left as it is.
	if (length > 0.0f)
		for (f32& c : light.myLightDirection)
			c /= length;
	light.myStamp = &aLight;
	light.myPointFlag = aLight.myPointFlag != 0;
	// The same choice as vertexSet in RenderStencil; change both together.
	light.myFullPath = ourSettings.mySoftEnabledFlag || light.myPointFlag ? 0 : -1;
	// 3.
	for (const TV3D_ShadowRenderEntry& queued : manager.myQueue)
	{
		auto* instance = static_cast<TV3D_ShadowStencilInstance*>(queued.myInstance);
		if (!instance || !instance->GetTemplate()
			|| instance->GetTemplate()->GetType() != TV3D_ShadowTemplate::TYPE_STENCIL)
			continue;
		f32 centre[3];
		f32 end[3];
		f32 radius = 0.0f;
		if (!PrivSweep(queued, centre, end, radius))
		{
			QC_ERROR("Shadow bone index out of range: %d", queued.myPart);
			continue;
		}
		// The culling sphere encloses the caster's sphere at both ends of the sweep. With centre
		// height 10, end height 0 and radius 2, it sits at height 5 with radius 7. A caster off
		// screen is thus kept while its shadow may be in view.
		const f32 middle[3] = {0.5f * (centre[0] + end[0]), 0.5f * (centre[1] + end[1]), 0.5f * (centre[2] + end[2])};
		const f32 swept = radius + 0.5f * std::sqrt(locDistanceSquared(centre, end));
		instance->myVisibleFlag = !PrivCulled(manager.myView, middle, swept);
		if (!instance->myVisibleFlag)
			continue;
		// The bucket goes into a copy, leaving the queued entry unchanged for a caller that keeps
		// the queue for another light.
		TV3D_ShadowRenderEntry entry = queued;
		entry.myBucket = ourSettings.myScissorEnableFlag ? manager.GetScissorBucket(centre, end) : 0;
		manager.myRenderList.push_back(entry);
		// Only whole-model entries are batched. Part entries can share one instance, which two
		// jobs must not update at the same time, so they are built here at once.
		if (entry.myPart < 0 && ourSettings.myThreadedUpdateFlag)
		{
			manager.myBatch[manager.myBatchCount++] = entry;
			if (manager.myBatchCount == BATCH_SIZE)
				manager.PrivPostBatch();
		}
		else
			UpdateInstanceVolume(entry);
	}
}

// Draws the entries whose instance belongs to aPass; a soft pass also skips those not marked soft.
// aLastRect carries the current band from one pass to the next, so the rectangle is set again only
// when the band changes.
void TV3D_ShadowManager::PrivRenderPass(s32 aPass, s32 aVertexSet, bool aSoftFlag, bool aScissorFlag, s32& aLastRect)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	s32 entries = 0;
	s32 parts = 0;
	for (const TV3D_ShadowRenderEntry& entry : myRenderList)
	{
		auto* instance = static_cast<TV3D_ShadowStencilInstance*>(entry.myInstance);
		if (instance->myPass != aPass)
			continue;
		std::vector<TV3D_ShadowStencilPartState>& states = instance->GetPartStates();
		const bool partFlag = entry.myPart >= 0 && entry.myPart < s32(states.size());
		if (aSoftFlag && !(partFlag ? states[std::size_t(entry.myPart)].mySoftFlag : instance->mySoftFlag))
			continue;
		if (aScissorFlag && entry.myBucket != aLastRect && renderer)
		{
			// The volumes collected so far belong to the old rectangle and must be drawn before it
			// changes.
			myRenderer->FlushVolumes();
			aLastRect = entry.myBucket;
			// The bands are fractions of the viewport, or of the whole screen without a view: band
			// 5 in a viewport 720 high covers its top 360 rows.
			const f32* rect = myScissorRects[std::clamp(entry.myBucket, 0, SCISSOR_BANDS - 1)];
			const QR_Camera* camera = myView ? &myView->myCamera : nullptr;
			const f32 x = camera ? f32(camera->myViewportX) : 0.0f;
			const f32 y = camera ? f32(camera->myViewportY) : 0.0f;
			const f32 w = camera ? f32(camera->myViewportWidth) : f32(renderer->mySettings.myWidth);
			const f32 h = camera ? f32(camera->myViewportHeight) : f32(renderer->mySettings.myHeight);
			renderer->SetScissorRect(true, s32(x + rect[0] * w), s32(y + rect[1] * h), s32((rect[0] + rect[2]) * w),
				s32((rect[1] + rect[3]) * h));
		}
		++entries;
		const f32 fade = partFlag ? states[std::size_t(entry.myPart)].myFadeAlpha : instance->myFadeAlpha;
		// A part entry draws just its own part, a whole-model entry every part shown.
		const s32 first = partFlag ? entry.myPart : 0;
		const s32 last = partFlag ? entry.myPart + 1 : s32(states.size());
		for (s32 p = first; p < last; ++p)
		{
			if (!instance->IsPartShown(p) || !renderer)
				continue;
			f32 position[3];
			instance->GetPartPosition(p, position);
			myRenderer->AppendVolume(states[std::size_t(p)], aVertexSet, *renderer, position, fade);
			++parts;
		}
	}
	if (aSoftFlag)
		(aPass == 0 ? mySoftDepthPassEntries : mySoftCappedEntries) += entries;
	else
		(aPass == 0 ? myHardDepthPassEntries : myHardCappedEntries) += entries;
	myPartsDrawn += parts;
	// Soft entries were already counted by the hard pass, so they are not added again.
	if (!aSoftFlag)
		myRenderedEntries += entries;
	// The caller changes the pass or fills the screen next, so no collected volume may be left
	// undrawn.
	myRenderer->FlushVolumes();
	myRenderer->myPassFlag = 1;
}

// Finishes what RenderStencil_Start began, for the same light. With soft shadows on, the hard
// volumes are filled first, then the soft entries are drawn again with vertex set 1 and filled a
// second time.
void TV3D_ShadowManager::RenderStencil(
	TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight, u32 aShadowColor, bool aKeepQueueFlag)
{
	if (!aManager)
		return;
	TV3D_ShadowManager& manager = *aManager;
	const bool scissorFlag = ourSettings.myScissorEnableFlag;
	// 1.
	if (ourSettings.myScissorStatsFlag)
		for (const TV3D_ShadowRenderEntry& entry : manager.myRenderList)
			++manager.myScissorCounts[std::clamp(entry.myBucket, 0, SCISSOR_BANDS - 1)];
	// 2.
	if (manager.myStencilEnabledFlag && !manager.myQueue.empty() && manager.myRenderer)
	{
		const bool softFlag = ourSettings.mySoftEnabledFlag;
		const s32 vertexSet = softFlag || aLight.myPointFlag ? 0 : -1;
		// Must come before the passes, which read the soft flags, fades and volumes that jobs may
		// still be writing.
		manager.FinishUpdates();
		// Sorting groups equal bands, so each pass sets a rectangle once per band; the stable sort
		// keeps queue order within a band.
		if (scissorFlag)
			std::stable_sort(manager.myRenderList.begin(), manager.myRenderList.end(),
				[](const TV3D_ShadowRenderEntry& aA, const TV3D_ShadowRenderEntry& aB) {
					return aA.myBucket < aB.myBucket;
				});
		TV3D_ShadowStencilRenderer& renderer = *manager.myRenderer;
		renderer.BeginVolumes();
		// The flag is 0 for the first pass and 1 for the second, as PrivRenderPass sets it on
		// leaving; it goes back to 0 before each fill.
		renderer.myPassFlag = 0;
		// -1 is no bucket, so the first entry always sets its rectangle.
		s32 lastRect = -1;
		manager.PrivRenderPass(0, vertexSet, false, scissorFlag, lastRect);
		manager.PrivRenderPass(1, vertexSet, false, scissorFlag, lastRect);
		if (scissorFlag && QR_Render::ourRenderer)
			QR_Render::ourRenderer->SetScissorRect(false, 0, 0, 0, 0);
		renderer.myPassFlag = 0;
		if (softFlag)
		{
			// The soft path replaces the colour's alpha: 0x80102030 becomes 0xFF102030 here and
			// 0x10102030 in the second fill. The hard path uses the colour as given.
			renderer.FillShadow((aShadowColor & 0x00FFFFFFu) | 0xFF000000u, false, true, 0);
			renderer.BeginVolumes();
			renderer.myPassFlag = 0;
			lastRect = -1;
			manager.PrivRenderPass(0, 1, true, false, lastRect);
			manager.PrivRenderPass(1, 1, true, false, lastRect);
			renderer.myPassFlag = 0;
			renderer.FillShadow((aShadowColor & 0x00FFFFFFu) | 0x10000000u, false, true, 1);
		}
		else
			renderer.FillShadow(aShadowColor, true, false, -1);
		renderer.myPassFlag = 0;
	}
	// 3.
	if (!aKeepQueueFlag)
		manager.myQueue.clear();
	// The default states are put back even when nothing was drawn, so later drawing does not
	// inherit the scissor or stencil setup.
	if (QR_Render* render = QR_Render::ourRenderer)
	{
		if (scissorFlag)
			render->SetScissorRect(false, 0, 0, 0, 0);
		(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	}
}

void TV3D_ShadowManager::GetScreenFadeFor(const f32 (&aViewDirection)[3], f32 aCameraHeight, bool aGroundFlag,
	f32 aGroundHeight, f32& aStartOut, f32& aStopOut)
{
	const f32 d = std::clamp(aViewDirection[1], -1.0f, 1.0f);
	// Looking level (d = 0) gives c = 0.5 and, after the doubling below, the full fade distances;
	// looking straight down gives c = 1 and distances of 0.
	const f32 c = std::clamp((1.0f - 1.5f * d) * 0.5f, 0.0f, 1.0f);
	f32 f = 1.0f - c;
	if (aGroundFlag)
	{
		const f32 h = std::clamp((aCameraHeight - aGroundHeight) * 0.025f, 0.0f, 1.0f);
		// Near the ground the distances shrink: a level view at ground height gives 0.5 - 0.15 =
		// 0.35, doubled to 0.7. From 40 units up, h is 1 and nothing is taken off.
		f -= (1.0f - h) * 0.15f;
	}
	f = std::clamp(2.0f * f, 0.0f, 1.0f);
	aStartOut = ourSettings.myScreenFadeStart * f;
	aStopOut = ourSettings.myScreenFadeStop * f;
}

void TV3D_ShadowManager::GetScreenFade(f32& aStartOut, f32& aStopOut)
{
	// Both outputs are set first, so a caller gets 0 and 0 when there is no view or the fade is
	// suppressed.
	aStartOut = aStopOut = 0.0f;
	const QR_View* view = QR_View::ourCurrentView;
	if (!view || ourSettings.myScreenFadeSuppressedFlag)
		return;
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	const f32 direction[3] = {camera.m[2][0], camera.m[2][1], camera.m[2][2]};
	f32 ground = 0.0f;
	// The ground callback is optional; when it is unset or returns false, the height correction is
	// left out.
	const bool groundFlag = ourGroundHeight && ourGroundHeight(camera.m[3][0], camera.m[3][2], ground);
	GetScreenFadeFor(direction, camera.m[3][1], groundFlag, ground, aStartOut, aStopOut);
}

// The per-frame counts start again in RenderStencil_Start, so the text is complete only after
// RenderStencil. Text longer than aSize is cut.
void TV3D_ShadowManager::FormatStats(char* aText, s32 aSize) const
{
	std::snprintf(aText, std::size_t(aSize),
		"Shadows: zPass/zAlways(%d,%d) soft/total(%d/%d) totDCalls(%d) totParts(%d), totCalcVs(%d) totRndVs(%d (%d))",
		myHardDepthPassEntries, mySoftDepthPassEntries, mySoftDepthPassEntries + mySoftCappedEntries,
		myHardDepthPassEntries + myHardCappedEntries, myDrawCalls, myPartsDrawn, myComputedVertices,
		myRenderedVertices[1], myRenderedVertices[0]);
}

void TV3D_ShadowManager::FormatMemoryStats(char* aText, s32 aSize)
{
	// Bytes are shown in units of 1048576, so 3145728 reads as 3.0mb.
	std::snprintf(aText, std::size_t(aSize), "ShadowMemory: Templates(%.1fmb) Instance(%.1fmb)",
		double(ourTemplateMemory) / 1048576.0, double(ourInstanceMemory) / 1048576.0);
}

bool TV3D_ShadowManager::StatsCommand(char* anArguments)
{
	// The argument text is emptied even when the command then fails for want of a manager or
	// console.
	if (anArguments)
		anArguments[0] = 0;
	QR_Console* console = QR_Console::ourConsole;
	if (!ourInstance || !console)
		return false;
	char line[256];
	ourInstance->FormatStats(line, s32(sizeof(line)));
	console->Print("%s", line);
	return true;
}

bool TV3D_ShadowManager::MemoryStatsCommand(char* anArguments)
{
	if (anArguments)
		anArguments[0] = 0;
	QR_Console* console = QR_Console::ourConsole;
	// Unlike StatsCommand, this needs no manager, because the memory counters are static.
	if (!console)
		return false;
	char line[128];
	FormatMemoryStats(line, s32(sizeof(line)));
	console->Print("%s", line);
	return true;
}
