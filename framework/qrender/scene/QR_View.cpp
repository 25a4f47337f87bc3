/*
 * Gathers lights, mesh items, distance-sorted items and flares for one camera and frame, then
 * turns them into ordered draw calls through ourItemDrawer and the renderer. BeginFrame builds the
 * matrices, empties the lists and registers the scene's lights; callers then queue items and
 * request light sets; EndFrame draws the queues and the flares. BeginFrame and EndFrame must be
 * paired, because they raise and lower the scene's use count. The sort buffers and the
 * current-light values are static and shared between views, so two views must not draw at the same
 * time. Locks cover light registration and the sorted and emitter queues, not the object queue.
 */
#include "QR_View.h"

#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_Texture.h"
#include "QT_Mutex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

QR_View* QR_View::ourCurrentView = nullptr;
// Both matrix pointers refer to storage they do not own; the destructor clears them if they point
// into the dying view.
const QC_Matrix44* QR_View::ourCurrentWorldView = nullptr;
const QC_Matrix44* QR_View::ourCurrentProjection = nullptr;
float QR_View::ourLodBias = 0.0f;
float QR_View::ourMinLightRange = 0.25f;
float QR_View::ourFogMinimum = 0.0f;
float QR_View::ourFogExponent = 2.0f;
// -1 means no light is being drawn; PrivSetLightType sets 0 for directional, 1 for point and 2 for
// projector.
s32 QR_View::ourShaderLightType = -1;
const QR_Texture* QR_View::ourShaderLightTexture = nullptr;
const QR_Light* QR_View::ourShaderLight = nullptr;
float QR_View::ourFlareDepthBias = 0.0f;
float QR_View::ourMinFlareDistance = 0.0f;
QR_ViewItemDrawer* QR_View::ourItemDrawer = nullptr;
std::vector<QR_ViewItem*> QR_View::ourSortBuffer;
std::vector<QR_ViewItem*> QR_View::ourSortedItems;
s32 QR_View::ourViewCount = 0;

namespace
{
	constexpr s32 QR_VIEW_QUEUE_STEP = 128;
	constexpr s32 QR_VIEW_LIGHT_LIST_CAPACITY = 32;
	constexpr s32 QR_VIEW_SORT_BUFFER_STEP = 256;
	constexpr float QR_VIEW_LOD_ANGLE_CAP = 1.0471976f; // pi/3
	constexpr float QR_VIEW_LOD_ANGLE_FACTOR = 0.95492965f; // 3/pi: 60 degrees give 1

	// Worker jobs queue distance-sorted items and emitter updates under the
	// first, lights register under the second.
	QT_Mutex& QR_ViewQueueLock()
	{
		// A function-local static is built on first use, and the language makes that first use
		// thread-safe.
		static QT_Mutex lock;
		return lock;
	}
	QT_Mutex& QR_ViewLightLock()
	{
		static QT_Mutex lock;
		return lock;
	}

	// Appends with the queue's grow step rather than doubling.
	template <typename T>
	void QR_ViewAppend(std::vector<T>& aQueue, const T& aValue, size_t aStep)
	{
		// Growth can move the elements, so pointers into a queue hold only until the next append.
		if (aQueue.size() == aQueue.capacity())
			aQueue.reserve(aQueue.capacity() + aStep);
		aQueue.push_back(aValue);
	}

	bool QR_ViewColorIsDark(const QR_Light& aLight)
	{
		// One channel at 0.002 or more is enough to keep the light.
		return aLight.myColor[0] < 0.002f && aLight.myColor[1] < 0.002f && aLight.myColor[2] < 0.002f;
	}

	float QR_ViewDistanceSquared(const float (&aA)[3], const float (&aB)[3])
	{
		float dx = aA[0] - aB[0];
		float dy = aA[1] - aB[1];
		float dz = aA[2] - aB[2];
		return dx * dx + dy * dy + dz * dz;
	}

	s32 QR_ViewClampChannel(s32 aValue)
	{
		return aValue < 0 ? 0 : (aValue > 255 ? 255 : aValue);
	}

	u32 QR_ViewPack(s32 aRed, s32 aGreen, s32 aBlue)
	{
		// The top byte stays 0, and out-of-range channels are clamped before shifting: 300, -5, 16
		// gives 0xFF0010.
		return (static_cast<u32>(QR_ViewClampChannel(aRed)) << 16) | (static_cast<u32>(QR_ViewClampChannel(aGreen)) << 8) |
			static_cast<u32>(QR_ViewClampChannel(aBlue));
	}

	s32 QR_ViewChannel(u32 aColor, s32 aShift)
	{
		return static_cast<s32>((aColor >> aShift) & 0xffu);
	}
}

// A LOD divisor of -1 selects the renderer's global value in UpdateLodScale. The limit of 1000
// lights per object has no effect by itself, as GetLightSetNearest fills at most two slots.
QR_View::QR_View(QR_Scene* aScene)
	: myScene(aScene)
	, myLodCamera(nullptr)
	, myLodScaleSquared(1.0f)
	, myLodScale(1.0f)
	, mySunDirection{0.0f, -1.0f, 0.0f}
	, mySunColor{1.0f, 1.0f, 1.0f, 0.0f}
	, myUseRimLight(false)
	, myRimLightColor{1.0f, 1.0f, 1.0f}
	, myRimLightParameter(6.0f)
	, myRimLightScale(2.0f)
	, myRimLightData{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}
	, myAmbientColor(0xffffffu)
	, myAmbientOffsets{0, 0, 0}
	, myLightScale(1.0f)
	, myFogColor(0)
	, myFogStart(0.0f)
	, myFogEnd(0.0f)
	, myFogMinimum(0.0f)
	, myFogExponent(2.0f)
	, myForceFogColor(false)
	, myFogColorInLightPasses(false)
	, myLodDivisor(-1.0f)
	, myMaxLightsPerObject(1000)
	, myViewMode(0)
	, mySetObjectConstants(true)
	, myApplyStates(true)
{
	// Starting capacities, not limits; the lists grow when they are full.
	myDepthSortedQueue.reserve(QR_VIEW_QUEUE_STEP);
	myObjectQueue.reserve(QR_VIEW_QUEUE_STEP);
	myUpdateEmitters.reserve(QR_VIEW_LIGHT_LIST_CAPACITY);
	myLights.reserve(QR_VIEW_LIGHT_LIST_CAPACITY);
	myFlareLights.reserve(QR_VIEW_LIGHT_LIST_CAPACITY);
	mySortedFlares.reserve(QR_VIEW_LIGHT_LIST_CAPACITY);
	myPendingFlares.reserve(QR_VIEW_LIGHT_LIST_CAPACITY);
	++ourViewCount;
}

QR_View::~QR_View()
{
	// Another view may have become current since, so each static is cleared only if it still
	// points at this one.
	if (ourCurrentView == this)
		ourCurrentView = nullptr;
	if (ourCurrentProjection == &myCamera.myRenderProjection)
		ourCurrentProjection = nullptr;
	if (ourCurrentWorldView == &myViewMatrix)
		ourCurrentWorldView = nullptr;
	if (--ourViewCount == 0)
	{
		// Swapping with an empty vector gives the memory back, which clear() would not do. The
		// shared buffers stay until the last view is gone.
		std::vector<QR_ViewItem*>().swap(ourSortBuffer);
		std::vector<QR_ViewItem*>().swap(ourSortedItems);
	}
}

void QR_View::BeginFrame(bool aClearFlag, u32 aClearColor)
{
	if (myScene != nullptr)
		++myScene->myUseCount;
	// Must come before the lights are added, because AddLight tests them against the culling
	// matrix built here.
	PrivBuildViewMatrices();

	myLights.clear();
	myFlareLights.clear();
	mySortedFlares.clear();
	{
		// Worker jobs may append to this queue, so even the clearing takes the lock.
		QT_MutexLock lock(QR_ViewQueueLock());
		myUpdateEmitters.clear();
	}
	if (myScene != nullptr)
		for (QR_Light* light : myScene->myLights)
			AddLight(light);

	UpdateLodScale();

	myObjectQueue.clear();
	{
		QT_MutexLock lock(QR_ViewQueueLock());
		myDepthSortedQueue.clear();
	}
	// Light sets handed out in the previous frame end here; no item may carry one over.
	myLightSets.clear();

	if (aClearFlag)
		PrivClearViewport(aClearColor);
	PrivUpdateRimLight();
}

void QR_View::PrivBuildViewMatrices()
{
	// The inverse of the camera's rigid transform: the transposed rotation
	// and the translation row -(T . R0), -(T . R1), -(T . R2).
	const QC_Matrix44& world = myCamera.myWorldMatrix;
	// Row 3 of the world matrix is the camera position, rows 0 to 2 are its axes. The transpose
	// equals the inverse only while those axes are unit length and perpendicular.
	const float* position = world.m[3];
	for (s32 axis = 0; axis < 3; ++axis)
	{
		const float* row = world.m[axis];
		myViewMatrix.m[0][axis] = row[0];
		myViewMatrix.m[1][axis] = row[1];
		myViewMatrix.m[2][axis] = row[2];
		// An unturned camera at z = -10 gets a view translation of +10, which puts the world
		// origin 10 units ahead of it.
		myViewMatrix.m[3][axis] = -(position[0] * row[0] + position[1] * row[1] + position[2] * row[2]);
	}
	myViewMatrix.m[0][3] = 0.0f;
	myViewMatrix.m[1][3] = 0.0f;
	myViewMatrix.m[2][3] = 0.0f;
	myViewMatrix.m[3][3] = 1.0f;
	QC_Matrix44::Multiply(myViewProjection, myViewMatrix, myCamera.myProjection);
	// With culling locked, the old matrix goes on deciding visibility while drawing follows the
	// moving camera.
	if (!QR_Camera::ourLockCullingFlag)
		myCullViewProjection = myViewProjection;
}

void QR_View::UpdateLodScale()
{
	// Past 60 degrees the scale stops growing. A field of view of pi/4 gives 0.75 with bias 0 and
	// 0.875 with bias 0.5; bias 1 gives 1 at any angle.
	float angle = std::min(GetCamera().myFieldOfView, QR_VIEW_LOD_ANGLE_CAP);
	float scale = angle * QR_VIEW_LOD_ANGLE_FACTOR * (1.0f - ourLodBias) + ourLodBias;
	float fudge = QR_Render::ourRenderer != nullptr ? QR_Render::ourRenderer->mySettings.myGlobalLodFudgeValue : 1.0f;
	// A positive divisor set on the view replaces the global value: 0.75 with a divisor of 2
	// becomes 0.375.
	scale /= myLodDivisor > 0.0f ? myLodDivisor : fudge;
	myLodScale = scale;
	myLodScaleSquared = scale * scale;
}

void QR_View::PrivUpdateRimLight()
{
	if (!myUseRimLight)
	{
		// Only the third row is reset when the rim light is off; the two direction rows keep their
		// last values.
		myRimLightData[2][0] = 0.0f;
		myRimLightData[2][1] = 0.0f;
		myRimLightData[2][2] = 0.0f;
		myRimLightData[2][3] = 1.0f;
		return;
	}
	// The negated right vector turned about the vertical axis by -h and +h;
	// y passes through unchanged.
	const float* right = myCamera.myWorldMatrix.m[0];
	const float u[3] = {-right[0], -right[1], -right[2]};
	const float half = myCamera.myFieldOfView / 2.0f;
	const float angles[2] = {-half, half};
	for (s32 index = 0; index < 2; ++index)
	{
		float c = std::cos(angles[index]);
		float s = std::sin(angles[index]);
		// For an unturned camera with a field of view of pi/2, the two directions come out as
		// (-0.707, 0, -0.707) and (-0.707, 0, 0.707).
		myRimLightData[index][0] = u[0] * c + u[2] * s;
		myRimLightData[index][1] = u[1];
		myRimLightData[index][2] = u[2] * c - u[0] * s;
	}
	for (s32 channel = 0; channel < 3; ++channel)
		myRimLightData[2][channel] = myRimLightColor[channel] * myRimLightScale;
	myRimLightData[2][3] = myRimLightParameter;
}

bool QR_View::PrivIsSphereVisible(const float (&aPosition)[3], float aRadius) const
{
	float point[4] = {aPosition[0], aPosition[1], aPosition[2], 1.0f};
	float clip[4];
	// Uses the culling matrix and not myViewProjection, so locked culling applies to lights and
	// flares as well.
	myCullViewProjection.MultiplyVector4(point, clip);
	return !myCamera.IsSphereCulled(clip, aRadius);
}

// Answers true on every path, also when the light is dropped. The lock is held through
// PrivAddFlare, which changes the flare lists without locking for itself.
bool QR_View::AddLight(QR_Light* aLight)
{
	QT_MutexLock lock(QR_ViewLightLock());
	if (QR_ViewColorIsDark(*aLight))
		return true;
	if (aLight->myType == QR_LIGHT_DIRECTIONAL)
	{
		// Directional lights are listed without a range or visibility test.
		QR_ViewAppend(myLights, static_cast<const QR_Light*>(aLight), QR_VIEW_LIGHT_LIST_CAPACITY);
		if (aLight->myRange < 0.1f)
			return true;
	}
	else
	{
		if (aLight->myRange < 0.1f)
			return true;
		// A flare-only light lights nothing; only its flare goes on.
		const bool lightsObjects = aLight->myType == QR_LIGHT_POINT || aLight->myType == QR_LIGHT_PROJECTOR;
		// Visibility decides only whether the light joins the lighting list; the flare gets its
		// own test in PrivAddFlare.
		if (lightsObjects && PrivIsSphereVisible(aLight->myPosition, aLight->myRange))
			QR_ViewAppend(myLights, static_cast<const QR_Light*>(aLight), QR_VIEW_LIGHT_LIST_CAPACITY);
	}
	if (aLight->myFlare != nullptr && aLight->myType != QR_LIGHT_DIRECTIONAL)
		PrivAddFlare(aLight);
	return true;
}

void QR_View::PrivAddFlare(const QR_Light* aLight)
{
	// Without an item drawer there is no flare surface, and so no flare.
	const void* surface = ourItemDrawer != nullptr ? ourItemDrawer->GetFlareSurface(*aLight) : nullptr;
	if (surface == nullptr || !PrivIsSphereVisible(aLight->myPosition, aLight->myRange))
		return;
	// These flares become distance-sorted items later, so grouping them by surface would serve
	// nothing.
	if ((aLight->myFlags & QR_LIGHT_FLARE_SORTED) != 0)
	{
		QR_ViewAppend(mySortedFlares, aLight, QR_VIEW_LIGHT_LIST_CAPACITY);
		return;
	}
	// Lights with the same flare surface stay together.
	for (size_t index = 0; index < myFlareLights.size(); ++index)
	{
		// The new light goes in front of the first one with its surface: A, B plus another A gives
		// A, A, B. RenderZFeatherPass starts a new batch at each surface change, so grouping keeps
		// the batches few.
		if (ourItemDrawer->GetFlareSurface(*myFlareLights[index]) == surface)
		{
			myFlareLights.insert(myFlareLights.begin() + static_cast<std::ptrdiff_t>(index), aLight);
			return;
		}
	}
	QR_ViewAppend(myFlareLights, aLight, QR_VIEW_LIGHT_LIST_CAPACITY);
}

QR_LightSet* QR_View::PrivNewLightSet()
{
	myLightSets.emplace_back();
	return &myLightSets.back();
}

// Folds every light that matches the mask into one ambient colour and fills in no individual
// lights. The result belongs to the view and lasts until the next BeginFrame.
const QR_LightSet* QR_View::GetLightSet(const float (&aPosition)[3], float aRadius, s32 aMask)
{
	(void)aRadius;
	float channels[3] = {static_cast<float>(QR_ViewChannel(myAmbientColor, 16)), static_cast<float>(QR_ViewChannel(myAmbientColor, 8)),
		static_cast<float>(QR_ViewChannel(myAmbientColor, 0))};
	for (const QR_Light* light : myLights)
	{
		if ((light->myLightMask & aMask) == 0)
			continue;
		float weight = 0.0f;
		// A directional light adds its colour times 204 at any distance. A point light falls off
		// linearly: range 10 at distance 5 adds 102. Projectors keep weight 0, and a range of 0
		// never reaches the division, as no distance is below it.
		if (light->myType == QR_LIGHT_DIRECTIONAL)
			weight = 204.0f;
		else if (light->myType == QR_LIGHT_POINT)
		{
			float distance = std::sqrt(QR_ViewDistanceSquared(aPosition, light->myPosition));
			if (distance < light->myRange)
				weight = 204.0f - distance * 204.0f / light->myRange;
		}
		for (s32 channel = 0; channel < 3; ++channel)
			channels[channel] = std::min(channels[channel] + weight * light->myColor[channel], 255.0f);
	}
	QR_LightSet* set = PrivNewLightSet();
	set->myAmbientColor = QR_ViewPack(static_cast<s32>(channels[0]), static_cast<s32>(channels[1]), static_cast<s32>(channels[2]));
	return set;
}

// Picks at most two lights for an object by a single walk over the light list, then derives the
// shader variant from what was chosen.
const QR_LightSet* QR_View::GetLightSetNearest(float aRadius, const float (&aPosition)[3], s32 aMask, bool aProjectorsFlag)
{
	u32 ambient = 0;
	// Black ambient stays black; the offsets apply only to a colour that is not 0.
	if (myAmbientColor != 0)
		ambient = QR_ViewPack(QR_ViewChannel(myAmbientColor, 16) + myAmbientOffsets[0], QR_ViewChannel(myAmbientColor, 8) + myAmbientOffsets[1],
			QR_ViewChannel(myAmbientColor, 0) + myAmbientOffsets[2]);

	const QR_Light* slots[2] = {nullptr, nullptr};
	float keys[2] = {0.0f, 0.0f};
	bool directional[2] = {false, false};
	s32 used = 0;
	s32 directionalCount = 0;
	for (const QR_Light* light : myLights)
	{
		if ((light->myLightMask & aMask) == 0)
			continue;
		if (light->myType == QR_LIGHT_DIRECTIONAL)
		{
			// Directional lights take free slots in list order. They never push out a point light,
			// and no point light pushes them out.
			if (used < 2)
			{
				slots[used] = light;
				directional[used] = true;
				++used;
				++directionalCount;
			}
			continue;
		}
		bool candidate = light->myType == QR_LIGHT_POINT || (aProjectorsFlag && light->myType == QR_LIGHT_PROJECTOR);
		if (!candidate || directionalCount >= 2 || light->myRange < ourMinLightRange)
			continue;
		float distanceSquared = QR_ViewDistanceSquared(aPosition, light->myPosition);
		float reach = light->myRange + aRadius;
		// Spheres that merely touch do not count as reached.
		if (distanceSquared >= reach * reach)
			continue;
		// Smaller is better, and a large range can beat a short distance: range 12 at distance 10
		// gives -44, range 6 at distance 5 only -11.
		float key = distanceSquared - light->myRange * light->myRange;
		if (used < 2)
		{
			slots[used] = light;
			keys[used] = key;
			directional[used] = false;
			++used;
			continue;
		}
		// Both slots used: replace the point-light slot with the larger key.
		s32 worst = -1;
		// Slots held by directional lights are passed over, so with one of them present the point
		// lights compete for the other slot alone. If both are directional, worst stays -1 and
		// nothing is replaced.
		for (s32 slot = 0; slot < 2; ++slot)
			if (!directional[slot] && (worst < 0 || keys[slot] > keys[worst]))
				worst = slot;
		if (worst >= 0 && key < keys[worst])
		{
			slots[worst] = light;
			keys[worst] = key;
		}
	}

	// A negative limit counts as 0. A limit of 1 keeps slot 0, the first one filled, whichever
	// light is nearer.
	s32 count = std::min(used, std::max(myMaxLightsPerObject, 0));
	s32 directionalUsed = 0;
	QR_LightSet* set = PrivNewLightSet();
	set->myAmbientColor = ambient;
	set->myLightCount = count;
	for (s32 slot = 0; slot < count; ++slot)
	{
		set->myLights[slot] = slots[slot];
		for (s32 channel = 0; channel < 3; ++channel)
			set->myLightColors[slot][channel] = slots[slot]->myColor[channel];
		if (directional[slot])
			++directionalUsed;
	}
	// Gives each mix its own number: no light 0; one directional 1, one point or projector 2; two
	// directional 3, one of each 4, none directional 5.
	set->myVariant = count * (count + 1) / 2 + count - directionalUsed;
	return set;
}

void QR_View::AddObject(const QR_ViewItem& aItem)
{
	// Takes no lock, unlike AddDepthSorted, so calls from several threads must not overlap.
	QR_ViewAppend(myObjectQueue, aItem, QR_VIEW_QUEUE_STEP);
}

void QR_View::AddDepthSorted(const QR_ViewItem& aItem)
{
	QT_MutexLock lock(QR_ViewQueueLock());
	QR_ViewAppend(myDepthSortedQueue, aItem, QR_VIEW_QUEUE_STEP);
}

void QR_View::AddUpdateEmitter(QR_ParticleEmittor* aEmitter)
{
	QT_MutexLock lock(QR_ViewQueueLock());
	QR_ViewAppend(myUpdateEmitters, aEmitter, QR_VIEW_LIGHT_LIST_CAPACITY);
}

void QR_View::GetQueueSizes(s32& aOutObjects, s32& aOutSorted) const
{
	aOutObjects = static_cast<s32>(myObjectQueue.size());
	aOutSorted = static_cast<s32>(myDepthSortedQueue.size());
}

void QR_View::SetStateMode(s32 aMode)
{
	// Only -2 hands the default states and object constants over to someone else; any other value
	// has the view set both.
	bool viewDoesIt = aMode != -2;
	myApplyStates = viewDoesIt;
	mySetObjectConstants = viewDoesIt;
}

void QR_View::RenderPass(s32 aLightMask, bool aFlag)
{
	// Sort pointers, never the items: the buffer only grows, in steps beyond
	// the largest queue.
	const size_t count = myObjectQueue.size();
	// Only the first count entries are valid in this pass; the rest may be left from a larger
	// queue or another view.
	if (ourSortBuffer.size() < count)
		ourSortBuffer.resize(count + QR_VIEW_SORT_BUFFER_STEP);
	bool litFlag = false;
	for (size_t index = 0; index < count; ++index)
	{
		ourSortBuffer[index] = &myObjectQueue[index];
		litFlag = litFlag || (myObjectQueue[index].myFlags & QR_VIEWITEM_LIT_PER_LIGHT) != 0;
	}
	// Equal order keys end up in no particular order, because std::sort is not stable.
	std::sort(ourSortBuffer.begin(), ourSortBuffer.begin() + static_cast<std::ptrdiff_t>(count),
		[](const QR_ViewItem* aA, const QR_ViewItem* aB) { return aA->myOrderKey < aB->myOrderKey; });

	// The pointers stay valid until the queue is added to again, after the
	// draws; the queue is emptied at the end.
	const s32 drawCount = static_cast<s32>(count);
	// Any view mode other than 0 draws the depth pass alone, with no ambience and no light passes.
	if (myViewMode != 0)
		PrivDrawList(drawCount, PRIV_LIST_DEPTH, true, nullptr);
	else
	{
		PrivDrawList(drawCount, PRIV_LIST_NORMAL, aFlag, nullptr);
		if (litFlag)
		{
			// The whole list is walked once per light, so the light values are set once and shared
			// by all items drawn for it. PrivDrawList skips items whose light set lacks the light.
			for (const QR_Light* light : myLights)
			{
				if ((light->myLightMask & aLightMask) == 0)
					continue;
				PrivSetLightType(light);
				PrivDrawList(drawCount, PRIV_LIST_PER_LIGHT, aFlag, light);
			}
			// Resets the static light values, so that later draws do not pick up the last light's
			// pass variant.
			PrivClearLightType();
		}
	}
	myObjectQueue.clear();
}

// Publishes the light in statics that stay in force until PrivClearLightType. The named-pass
// selector is set along with them, since it picks the variant for this kind of light.
void QR_View::PrivSetLightType(const QR_Light* aLight)
{
	ourShaderLight = aLight;
	switch (aLight->myType)
	{
	case QR_LIGHT_DIRECTIONAL:
		ourShaderLightType = 0;
		ourShaderLightTexture = nullptr;
		QR_SurfaceInstance::ourNamedPassSelector = QR_LIGHT_DIR;
		break;
	case QR_LIGHT_PROJECTOR:
		ourShaderLightType = 2;
		ourShaderLightTexture = aLight->myProjectorTexture;
		QR_SurfaceInstance::ourNamedPassSelector = QR_LIGHT_PRJ;
		break;
	default:
		// Point lights land here, along with any type not handled above.
		ourShaderLightType = 1;
		ourShaderLightTexture = nullptr;
		QR_SurfaceInstance::ourNamedPassSelector = QR_LIGHT_PNT;
		break;
	}
}

void QR_View::PrivClearLightType()
{
	ourShaderLightType = -1;
	ourShaderLightTexture = nullptr;
	ourShaderLight = nullptr;
	QR_SurfaceInstance::ourNamedPassSelector = -1;
}

void QR_View::PrivDrawList(s32 aCount, PrivListMode aMode, bool aFlag, const QR_Light* aLight)
{
	if (myApplyStates)
		PrivApplyDefaultStates();
	// Planes and fog are kept because the loop changes them in the view itself; they are put back
	// at the end.
	const float savedNear = myCamera.myNearPlane;
	const float savedFar = myCamera.myFarPlane;
	const u32 savedFog = myFogColor;
	// Forced fog colour without fog in the light passes turns the list's fog colour into 0.
	const u32 listFog = myForceFogColor && !myFogColorInLightPasses ? 0u : myFogColor;
	const bool bothFogFlags = myForceFogColor && myFogColorInLightPasses;
	float bias = 0.0f;
	bool biasMovedFlag = false;

	for (s32 index = 0; index < aCount; ++index)
	{
		const QR_ViewItem& item = *ourSortBuffer[static_cast<size_t>(index)];
		const bool litFlag = (item.myFlags & QR_VIEWITEM_LIT_PER_LIGHT) != 0;
		const s32 lightCount = item.myLightSet != nullptr ? item.myLightSet->myLightCount : 0;
		QR_ViewPass pass = QR_VIEW_PASS_SURFACE;
		s32 lightIndex = -1;
		u32 fog = 0;
		bool ambientColorFlag = false;

		if (aMode == PRIV_LIST_DEPTH)
		{
			pass = QR_VIEW_PASS_DEPTH;
			fog = litFlag ? 0u : listFog;
		}
		else if (aMode == PRIV_LIST_PER_LIGHT)
		{
			if (!litFlag)
				continue;
			// The index is the light's slot in the item's own set, not its place in myLights. Not
			// finding it means the light was not chosen for this item.
			for (s32 slot = 0; slot < lightCount; ++slot)
				if (item.myLightSet->myLights[slot] == aLight)
					lightIndex = slot;
			if (lightIndex < 0)
				continue;
			// Merging applies to slot 0 only and needs aFlag, the same condition under which the
			// normal list skips the separate ambience pass. The two tests have to agree, or
			// ambience would be drawn twice or not at all.
			const bool merged = lightIndex == 0 && aFlag && ourItemDrawer != nullptr && ourItemDrawer->HasMergedFirstLightPass(item);
			pass = merged ? QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT : QR_VIEW_PASS_LIGHT;
			// Separate light passes use fog colour 0 unless both fog flags are set; a merged pass
			// also stands in for ambience and takes the list's fog.
			fog = bothFogFlags || merged ? listFog : 0u;
		}
		else if (litFlag)
		{
			if (!aFlag)
				continue;
			// This item's ambience comes with its first light in the per-light list, so drawing it
			// here would double it.
			if (lightCount >= 1 && ourItemDrawer != nullptr && ourItemDrawer->HasMergedFirstLightPass(item))
				continue;
			pass = QR_VIEW_PASS_AMBIENCE;
			fog = listFog;
			ambientColorFlag = true;
		}
		else
			fog = bothFogFlags || aFlag || (item.myFlags & QR_VIEWITEM_AMBIENT) != 0 ? listFog : 0u;

		// The projection is rebuilt only when the bias differs from the previous item's, so runs
		// of equal bias cost nothing extra.
		if (item.myDepthBias != bias)
		{
			bias = item.myDepthBias;
			biasMovedFlag = true;
			// Both planes shift by the near distance times the bias: near 1, far 1000 and bias 0.1
			// give 1.1 and 1000.1. Starting from the saved values keeps biases from adding up
			// between items.
			myCamera.myNearPlane = savedNear + savedNear * bias;
			myCamera.myFarPlane = savedFar + savedNear * bias;
			myCamera.myFarPlaneSquared = myCamera.myFarPlane * myCamera.myFarPlane;
			myCamera.UpdateProjection(0.0f);
		}
		PrivDrawItem(item, pass, lightIndex, fog, ambientColorFlag);
	}

	if (biasMovedFlag)
	{
		myCamera.myNearPlane = savedNear;
		myCamera.myFarPlane = savedFar;
		myCamera.myFarPlaneSquared = savedFar * savedFar;
		myCamera.UpdateProjection(0.0f);
	}
	// PrivDrawItem leaves the item's fog colour behind, so the view's own is restored here.
	myFogColor = savedFog;
}

void QR_View::PrivDrawItem(const QR_ViewItem& aItem, QR_ViewPass aPass, s32 aLightIndex, u32 aFogColor, bool aAmbientColorFlag)
{
	myFogColor = aFogColor;
	const u32 savedAmbient = myAmbientColor;
	// The item's ambient replaces the view's during the drawer's calls and is put back at the end.
	// The fog colour is not; restoring that is the caller's job.
	if (aItem.myLightSet != nullptr)
		myAmbientColor = aItem.myLightSet->myAmbientColor;
	QR_ViewItemObject object;
	if (ourItemDrawer != nullptr)
		object = ourItemDrawer->PrepareItem(*this, aItem);
	// A lit item's passes: the surface's "AmbiencePass" or
	// "AmbienceAndFirstLightPass" (the normal pass set when it has none), or
	// for a single light the normal pass set, whose variant for the light's
	// type the named-pass selector picks. The instance keeps the pass for
	// this draw only.
	QR_SurfaceInstance* instance = object.myTextureObject;
	const bool passFlag = instance != nullptr && instance->mySurface != nullptr
		&& (aPass == QR_VIEW_PASS_AMBIENCE || aPass == QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT || aPass == QR_VIEW_PASS_LIGHT);
	// An instance can serve several items, so its pass index is saved and restored around the
	// draw.
	const s32 savedPassIndex = instance != nullptr ? instance->myPassIndex : -1;
	if (passFlag)
	{
		if (aPass == QR_VIEW_PASS_AMBIENCE)
			instance->myPassIndex = instance->mySurface->myAmbiencePassIndex;
		else if (aPass == QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT)
			instance->myPassIndex = instance->mySurface->myAmbienceAndFirstLightPassIndex;
		else
			instance->myPassIndex = -1;
	}
	if (mySetObjectConstants)
	{
		// The ambience pass takes its colour from the light set and its alpha from the item:
		// 0x80FFFFFF with ambient 0x203040 gives 0x80203040.
		u32 color = aItem.myColor;
		if (aAmbientColorFlag && aItem.myLightSet != nullptr)
			color = (aItem.myColor & 0xff000000u) | (aItem.myLightSet->myAmbientColor & 0x00ffffffu);
		PrivSetObjectConstants(object, color);
	}
	if (ourItemDrawer != nullptr)
		ourItemDrawer->DrawItem(*this, aItem, aPass, aLightIndex);
	if (passFlag)
		instance->myPassIndex = savedPassIndex;
	myAmbientColor = savedAmbient;
}

void QR_View::RenderObjects()
{
	// A mask of -1 has all bits set and matches any light whose own mask is not 0.
	RenderPass(-1, true);

	{
		// Only the collecting of pointers is locked, not the sorting and drawing. The queue must
		// not grow until the draws are done, or these pointers would dangle.
		QT_MutexLock lock(QR_ViewQueueLock());
		ourSortedItems.clear();
		for (QR_ViewItem& item : myDepthSortedQueue)
			ourSortedItems.push_back(&item);
	}
	// Farthest first; equal keys keep their queueing order.
	std::stable_sort(ourSortedItems.begin(), ourSortedItems.end(),
		[](const QR_ViewItem* aA, const QR_ViewItem* aB) { return aA->myDistanceKey > aB->myDistanceKey; });

	const s32 count = static_cast<s32>(ourSortedItems.size());
	s32 batchFirst = -1;
	// Hands over a run as a first index and a count into ourSortedItems: particles at 0, 1 and 2
	// before a mesh at 3 give first 0, count 3. With no open run it draws nothing.
	auto flushBatch = [&](s32 aEnd) {
		if (batchFirst >= 0 && ourItemDrawer != nullptr)
			ourItemDrawer->DrawParticleBatch(batchFirst, aEnd - batchFirst);
		batchFirst = -1;
	};
	for (s32 index = 0; index < count; ++index)
	{
		const QR_ViewItem& item = *ourSortedItems[static_cast<size_t>(index)];
		// An item with neither mesh nor flare light is a particle item; neighbours in the sorted
		// order join into one batch.
		if (item.myMesh == nullptr && item.myFlareLight == nullptr)
		{
			if (batchFirst < 0)
				batchFirst = index;
			continue;
		}
		flushBatch(index);
		if (item.myMesh == nullptr)
		{
			// Flares gather here until a mesh or the end of the list forces them out, which lets
			// several share one pass.
			QR_ViewAppend(myPendingFlares, item.myFlareLight, QR_VIEW_LIGHT_LIST_CAPACITY * 2);
			continue;
		}
		// Waiting flares come from farther away than this mesh, so they are drawn before it.
		if (!myPendingFlares.empty())
			RenderZFeatherPass(myPendingFlares);
		PrivDrawSortedMesh(item);
	}
	// The loop flushes only when another kind of item follows, so a run that reaches the end is
	// drawn here.
	flushBatch(count);
	if (!myPendingFlares.empty())
		RenderZFeatherPass(myPendingFlares);

	// The pointers are dropped before the items they refer to.
	ourSortedItems.clear();
	QT_MutexLock lock(QR_ViewQueueLock());
	myDepthSortedQueue.clear();
}

// Draws all passes of one mesh together, where RenderPass goes light by light; otherwise farther
// and nearer sorted items would mix.
void QR_View::PrivDrawSortedMesh(const QR_ViewItem& aItem)
{
	if (myApplyStates)
		PrivApplyDefaultStates();
	const u32 savedFog = myFogColor;
	if ((aItem.myFlags & QR_VIEWITEM_LIT_PER_LIGHT) == 0)
	{
		PrivDrawItem(aItem, QR_VIEW_PASS_SURFACE, -1, savedFog, false);
		myFogColor = savedFog;
		return;
	}
	const QR_LightSet* set = aItem.myLightSet;
	const s32 lightCount = set != nullptr ? set->myLightCount : 0;
	// A non-zero view mode rules out the merged pass, leaving ambience and lights as separate
	// draws.
	const bool merged = lightCount > 0 && myViewMode == 0 && ourItemDrawer != nullptr && ourItemDrawer->HasMergedFirstLightPass(aItem);
	if (merged)
		PrivSetLightType(set->myLights[0]);
	PrivDrawItem(aItem, merged ? QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT : QR_VIEW_PASS_AMBIENCE, merged ? 0 : -1, savedFog, !merged);
	// Slot 0 is skipped when the merged pass has already drawn it: two lights take two draws
	// merged and three otherwise.
	for (s32 slot = merged ? 1 : 0; slot < lightCount; ++slot)
	{
		PrivSetLightType(set->myLights[slot]);
		PrivDrawItem(aItem, QR_VIEW_PASS_LIGHT, slot, 0, false);
	}
	PrivClearLightType();
	myFogColor = savedFog;
}

// Turns the sorted flares into items of the distance-sorted queue. It has to run before
// RenderObjects, which draws and empties that queue.
void QR_View::RenderDepthSorted()
{
	const QR_Camera& camera = GetCamera();
	const float* eye = camera.myWorldMatrix.m[3];
	for (const QR_Light* light : mySortedFlares)
	{
		const float eyePosition[3] = {eye[0], eye[1], eye[2]};
		QR_ViewItem item;
		// Squared distance sorts in the same order as distance and saves the root.
		item.myDistanceKey = QR_ViewDistanceSquared(eyePosition, light->myPosition) * myLodScaleSquared;
		item.myDepthBias = ourFlareDepthBias;
		item.myFlareLight = light;
		AddDepthSorted(item);
	}
	mySortedFlares.clear();
}

// One corner of a flare quad: view-space position, ARGB colour, texture
// coordinates (24 bytes).
struct QR_FlareVertex
{
	float myPosition[3];
	u32 myColor;
	float myUv[2];
};
static_assert(sizeof(QR_FlareVertex) == 24, "the flare vertex layout");

void QR_View::RenderZFeatherPass(std::vector<const QR_Light*>& aFlares)
{
	const float savedFogStart = myFogStart;
	// Flares have their fog start at 80 percent of the far plane; the view's own value returns at
	// the end.
	myFogStart = 0.8f * myCamera.myFarPlane;
	if (ourItemDrawer != nullptr)
		ourItemDrawer->BeginFlares();

	std::vector<QR_FlareVertex> vertices;
	const void* batchSurface = nullptr;
	for (const QR_Light* light : aFlares)
	{
		const void* surface = ourItemDrawer != nullptr ? ourItemDrawer->GetFlareSurface(*light) : nullptr;
		if (surface == nullptr)
			continue;
		if (surface != batchSurface)
		{
			// The finished batch must be drawn before the next surface is prepared, as its
			// vertices belong to the old one. On the first flare the list is empty and this
			// succeeds without drawing. After a failure the vertices are already discarded, so the
			// call after the loop draws nothing.
			if (!PrivDrawFlareBatch(vertices))
				break;
			batchSurface = surface;
			ourItemDrawer->PrepareFlareSurface(*light);
			if (QR_Render::ourRenderer != nullptr)
				QR_Render::ourRenderer->SetObjectConstants(light->myFlare, 0xff000000u, -1.0f, -1);
		}
		PrivAddFlareQuad(*light, vertices);
	}
	PrivDrawFlareBatch(vertices);
	// The caller's list is emptied even after a failed batch, so no flare is carried into the next
	// pass.
	aFlares.clear();
	myFogStart = savedFogStart;
}

bool QR_View::PrivAddFlareQuad(const QR_Light& aLight, std::vector<QR_FlareVertex>& aVertices) const
{
	const float* forward = myCamera.myWorldMatrix.m[2];
	const float* eye = myCamera.myWorldMatrix.m[3];
	// 1 when the light shines straight at the camera, 0 from the side, negative from behind.
	const float facing = -(forward[0] * aLight.myDirection[0] + forward[1] * aLight.myDirection[1] + forward[2] * aLight.myDirection[2]);
	if (facing < aLight.myFlareStartCosine || !PrivIsSphereVisible(aLight.myPosition, aLight.myRange / 8.0f))
		return false;
	float brightness = 255.0f;
	// Fades linearly between the two cosines: start 0.5, full 0.9 and facing 0.7 give 127.5.
	// Reaching this line means start <= facing < full, so the divisor cannot be 0.
	if (facing < aLight.myFlareFullCosine)
		brightness = 255.0f - (facing - aLight.myFlareFullCosine) / (aLight.myFlareStartCosine - aLight.myFlareFullCosine) * 255.0f;
	const s32 red = static_cast<s32>(aLight.myColor[0] * brightness);
	const s32 green = static_cast<s32>(aLight.myColor[1] * brightness);
	const s32 blue = static_cast<s32>(aLight.myColor[2] * brightness);

	// Pulled towards the camera by the flare offset, no closer than the
	// minimum flare distance; fading in as that room shrinks.
	float toEye[3] = {eye[0] - aLight.myPosition[0], eye[1] - aLight.myPosition[1], eye[2] - aLight.myPosition[2]};
	const float depth = -(toEye[0] * forward[0] + toEye[1] * forward[1] + toEye[2] * forward[2]) + 1.0f;
	const float offset = aLight.myFlareOffset;
	float pull = 0.0f;
	float alpha = 0.0f;
	// With offset 2 and minimum distance 1, depth 5 pulls by 2 at alpha 255, and depth 2 pulls by
	// 1 at alpha 127.5. At depth 1 or less both stay 0. The two branches meet at depth 3, so
	// nothing jumps.
	if (depth > offset + ourMinFlareDistance)
	{
		pull = offset;
		alpha = 255.0f;
	}
	else if (ourMinFlareDistance < depth && offset > 0.1f)
	{
		pull = depth - ourMinFlareDistance;
		alpha = pull / offset * 255.0f;
	}
	const float length = std::sqrt(toEye[0] * toEye[0] + toEye[1] * toEye[1] + toEye[2] * toEye[2]);
	// A light exactly at the eye has no direction to be pulled in and stays where it is.
	const float scale = length > 0.0f ? pull / length : 0.0f;
	float world[4] = {aLight.myPosition[0] + toEye[0] * scale, aLight.myPosition[1] + toEye[1] * scale,
		aLight.myPosition[2] + toEye[2] * scale, 1.0f};
	float view[4];
	myViewMatrix.MultiplyVector4(world, view);

	const u32 color = (static_cast<u32>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | QR_ViewPack(red, green, blue);
	// Half the quad's side: range 8 gives 0.5, a quad one unit wide.
	const float size = aLight.myRange * 0.0625f;
	const float corners[4][2] = {{-size, size}, {size, size}, {size, -size}, {-size, -size}};
	const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
	// Corners are added after the change to view space, so the quad faces the camera however it is
	// turned.
	for (s32 corner = 0; corner < 4; ++corner)
		aVertices.push_back({{view[0] + corners[corner][0], view[1] + corners[corner][1], view[2]}, color, {uvs[corner][0], uvs[corner][1]}});
	return true;
}

bool QR_View::PrivDrawFlareBatch(std::vector<QR_FlareVertex>& aVertices)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const s32 vertexCount = static_cast<s32>(aVertices.size());
	// Nothing to draw counts as success, so RenderZFeatherPass carries on; only a refused buffer
	// request answers false.
	if (vertexCount == 0 || renderer == nullptr)
	{
		aVertices.clear();
		return true;
	}
	const s32 flareCount = vertexCount / 4;
	void* vertexPointer = nullptr;
	u16* indexPointer = nullptr;
	s32 baseVertex = 0;
	if (!renderer->DrawWithBaseIndex(static_cast<s32>(sizeof(QR_FlareVertex)), &vertexPointer, vertexCount, &indexPointer, flareCount * 6,
			&baseVertex))
	{
		aVertices.clear();
		return false;
	}
	std::memcpy(vertexPointer, aVertices.data(), aVertices.size() * sizeof(QR_FlareVertex));
	// Two triangles share the edge from corner 1 to corner 3.
	static constexpr u16 quad[6] = {0, 1, 3, 1, 2, 3};
	// Indices count from the start of the shared buffer: with base vertex 8, the second flare uses
	// 12, 13, 15, 13, 14, 15.
	for (s32 flare = 0; flare < flareCount; ++flare)
		for (s32 index = 0; index < 6; ++index)
			indexPointer[flare * 6 + index] = static_cast<u16>(baseVertex + flare * 4 + quad[index]);
	renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, vertexCount, flareCount * 2);
	aVertices.clear();
	return true;
}

void QR_View::EndFrame(bool aDrawFlag)
{
	myLights.clear();
	if (aDrawFlag)
	{
		// Sorted flares have to enter the queue before RenderObjects drains it. The remaining
		// flares come last, over everything drawn before.
		RenderDepthSorted();
		RenderObjects();
		RenderZFeatherPass(myFlareLights);
		mySortedFlares.clear();
	}
	// Runs with or without drawing, to match the increment in BeginFrame.
	if (myScene != nullptr)
		--myScene->myUseCount;
}

void QR_View::Activate()
{
	ourCurrentView = this;
	// A fog end of 0 means the far plane. The value is stored, so a later change of the far plane
	// does not move it.
	if (myFogEnd == 0.0f)
		myFogEnd = myCamera.myFarPlane;
	if (myFogMinimum != ourFogMinimum || myFogExponent != ourFogExponent)
	{
		ourFogMinimum = std::clamp(myFogMinimum, 0.0f, 1.0f);
		ourFogExponent = myFogExponent;
		// The vertex shaders resend their fog registers only when the fog
		// start or end changes: forgetting the current shader makes the next
		// one drop its cached constants and send them all.
		QR_VertexShader::SetCurrentShader(nullptr);
	}
	// Points into this view's camera, so later changes to its projection show through without
	// another Activate.
	ourCurrentProjection = &myCamera.myRenderProjection;
	PrivSetDeviceViewport();
}

void QR_View::PrivClearViewport(u32 aColor)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (renderer == nullptr)
		return;
	// Left, top, right and bottom edges, not a width and height.
	const s32 rect[4] = {myCamera.myViewportX, myCamera.myViewportY, myCamera.myViewportX + myCamera.myViewportWidth,
		myCamera.myViewportY + myCamera.myViewportHeight};
	renderer->Clear(rect, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, aColor, 1.0f, 127);
}

void QR_View::PrivApplyDefaultStates()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (renderer == nullptr)
		return;
	// Default-constructed states undo whatever the previous draws left set.
	const QR_RenderStates defaults;
	(void)renderer->SetRenderStates(defaults, -1);
}

void QR_View::PrivSetObjectConstants(const QR_ViewItemObject& aObject, u32 aColor)
{
	if (QR_Render::ourRenderer != nullptr)
		QR_Render::ourRenderer->SetObjectConstants(aObject.myTextureObject, aColor, aObject.myAge, -1);
}

void QR_View::PrivSetDeviceViewport()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (renderer == nullptr)
		return;
	// The bound render-target texture's size, else the render size.
	const QR_Texture* target = renderer->myRenderTarget;
	// A target that reports no size falls back to the render size.
	const bool targetSizeFlag = target != nullptr && target->myWidth > 0 && target->myHeight > 0;
	const s32 targetWidth = targetSizeFlag ? target->myWidth : renderer->mySettings.myWidth;
	const s32 targetHeight = targetSizeFlag ? target->myHeight : renderer->mySettings.myHeight;
	// The origin is limited first, so the size left over is not negative: x 700 with width 200 on
	// a target of 800 becomes 100 wide, and x 900 becomes 800 with width 0.
	s32 x = std::min(myCamera.myViewportX, targetWidth);
	s32 y = std::min(myCamera.myViewportY, targetHeight);
	s32 width = myCamera.myViewportWidth;
	s32 height = myCamera.myViewportHeight;
	if (x + width > targetWidth)
		width = targetWidth - x;
	if (y + height > targetHeight)
		height = targetHeight - y;
	renderer->SetViewport(x, y, width, height, 0.0f, 1.0f);
}
