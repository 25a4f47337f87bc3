/*
 * Plays a movie made of models, bones, lights and cameras whose motion lies in spline paths.
 * Update takes the movie time from the shared clock, places each item under its parent, hands the
 * matrices to the objects, and then sets up the view with the current camera and the lights. A
 * loader thread may still be bringing in path keys, so paths are read through EvaluatePath, which
 * stops at the keys that have arrived. Unload has to stop that thread before it frees anything.
 */
#include "QM_Movie.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QM_MovieLoader.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_View.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	f32 PrivClock()
	{
		return QI_Time::ourCurrentTime.load();
	}
}

QM_MovieItem::QM_MovieItem()
{
}

QM_MovieItem::~QM_MovieItem()
{
	// Only the motion keys go here; myObject is deleted by QM_Movie::Unload, which knows its type.
	myMotion.FreeKeys();
}

// myObject is untyped and myType decides the cast, so each getter gives null for an item of
// another type.
QR_MainObject* QM_MovieItem::GetMainObject() const
{
	return myType == QM_ITEM_MODEL || myType == QM_ITEM_BONE ? static_cast<QR_MainObject*>(myObject) : nullptr;
}

QR_Light* QM_MovieItem::GetLight() const
{
	return myType == QM_ITEM_LIGHT ? static_cast<QR_Light*>(myObject) : nullptr;
}

QR_SplinePath* QM_MovieItem::GetZoomPath() const
{
	return myType == QM_ITEM_CAMERA ? static_cast<QR_SplinePath*>(myObject) : nullptr;
}

QM_Movie::QM_Movie()
	: myLights(new QR_Scene())
	, myView(new QR_View(myLights))
{
	myItems.reserve(16);
	// Items without a parent are placed relative to this matrix.
	myMatrix.m[3][0] = 400.0f;
	myMatrix.m[3][1] = 50.0f;
	myMatrix.m[3][2] = 400.0f;
}

QM_Movie::~QM_Movie()
{
	Unload();
	delete myView;
	delete myLights;
}

f32 QM_Movie::GetMovieTime() const
{
	return PrivClock() - myClockStart;
}

bool QM_Movie::SetTime(f32 aTime)
{
	// With an offset of 5, a call with 2 seeks to 7. A time outside the movie, or NaN, returns
	// false before anything has changed.
	const f32 time = myTimeOffset + aTime;
	if (!(time >= 0.0f && time <= myLength))
		return false;
	const f32 now = PrivClock();
	for (QM_MovieItem* item : myItems)
	{
		QR_MainObject* object = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		if (!object)
			continue;
		(void)object->PlayAnimation(0, -1, false, true);
		// Animations count from their start time: seeking to 7 when the clock shows 100 sets 93,
		// and myClockStart below gets the same value, which keeps bones and movie in step.
		for (u32 b = 0; b < object->myBoneCountAtBind; ++b)
			object->myBones[b].myStartTime = now - time;
	}
	myClockStart = now - time;
	if (myLoader)
	{
		QM_MovieLoader& loader = *myLoader;
		loader.myRequestedTime.store(time);
		loader.myWake.notify_all();
		// Until the loader is a second ahead, or has ended (at the end of its
		// data or on a damaged chunk).
		std::unique_lock<std::mutex> lock(loader.myMutex);
		// For a time of 7 this waits while myLoadedTime is 6 or less. The 10 ms limit makes the
		// loop test again even if no notification comes.
		while (!loader.myDoneFlag.load() && time >= loader.myLoadedTime.load() + 1.0f)
			loader.myWake.wait_for(lock, std::chrono::milliseconds(10));
	}
	return true;
}

// A streamed path is recognised by its address, so callers must pass the path itself and not a
// copy. Other paths are evaluated directly.
void QM_Movie::EvaluatePath(const QR_SplinePath& aPath, f32 aTime, f32* aValuesOut) const
{
	const QM_MovieStream* stream = nullptr;
	for (u32 i = 0; myLoader && i < myLoader->myStreamCount && !stream; ++i)
		if (myLoader->myStreams[i].myPath == &aPath)
			stream = &myLoader->myStreams[i];
	if (!stream)
	{
		aPath.Evaluate(aTime, aValuesOut);
		return;
	}
	// Read once, since the loader may raise it meanwhile; the acquire order is there so that the
	// keys it counts are visible before they are used.
	const u32 loaded = stream->myLoaded.load(std::memory_order_acquire);
	if (loaded == 0)
	{
		// No key has arrived: the placeholder values.
		for (u32 c = 0; c < aPath.myNumChannels; ++c)
			aValuesOut[c] = 0.0f;
		return;
	}
	// The shorter count goes into a local copy, so the evaluation stays within the arrived keys
	// and aPath keeps its full count.
	QR_SplinePath arrived = aPath;
	arrived.myNumKeys = loaded;
	arrived.Evaluate(aTime, aValuesOut);
}

void QM_Movie::PrivPlace(QM_MovieItem& anItem, f32 aTime)
{
	// The defaults remain for channels the path does not have.
	f32 values[QR_SplinePath::MAX_CHANNELS] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
	if (anItem.myMotion.myNumChannels > 0)
		EvaluatePath(anItem.myMotion, aTime, values);
	QC_Matrix44 local;
	QR_SplinePath::BuildMatrix(values, anItem.myMotion.myNumChannels == QR_SplinePath::MAX_CHANNELS, local);
	// The parent's matrix must already be that of this frame. Update walks myItems in order, so a
	// parent has to stand before its children.
	const QC_Matrix44& parent = anItem.myParent >= 0 ? myItems[std::size_t(anItem.myParent)]->myMatrix : myMatrix;
	QC_Matrix44::Multiply(anItem.myMatrix, local, parent);
}

void QM_Movie::PrivAnimateLight(QM_MovieItem& anItem, f32 aTime) const
{
	QR_Light* light = anItem.GetLight();
	if (!light)
		return;
	// The channel count is checked because Evaluate writes straight into the light: three values
	// for the colour, one for the range.
	if (light->myColorPath && light->myColorPath->myNumChannels == 3)
		EvaluatePath(*light->myColorPath, aTime, light->myColor);
	if (light->myRangePath && light->myRangePath->myNumChannels == 1)
		EvaluatePath(*light->myRangePath, aTime, &light->myRange);
}

void QM_Movie::PrivDriveCamera(QR_View& aView, f32 aTime)
{
	QR_Camera& camera = aView.myCamera;
	camera.myNearPlane = myNearPlane;
	camera.myFarPlane = myFarPlane;
	camera.myFarPlaneSquared = myFarPlane * myFarPlane;
	camera.UpdateProjection(0.0f);
	// A locked or missing camera still gets the movie's clip planes, but keeps its own matrix and
	// field of view.
	if (myLockCamera || !myCurrentCamera)
		return;
	f32 zoom = myCurrentCamera->myZoom;
	if (const QR_SplinePath* path = myCurrentCamera->GetZoomPath())
		EvaluatePath(*path, aTime, &zoom);
	// An aspect and zoom of 1 give 2 * atan(1), about 1.57 radians or 90 degrees.
	f32 fieldOfView = 2.0f * std::atan(myAspect / zoom);
	// The negated test also catches NaN, as from an aspect and zoom that are both 0.
	if (!(fieldOfView >= 0.01f))
		fieldOfView = 0.01f;
	camera.myFieldOfView = fieldOfView;
	camera.myWorldMatrix = myCurrentCamera->myMatrix;
	camera.UpdateProjection(0.0f);
}

// Without a view the items are still placed and the current camera chosen, but nothing is set up
// for drawing.
void QM_Movie::Update(QR_View* aView)
{
	const f32 time = GetMovieTime();
	if (myLoader)
	{
		myLoader->myRequestedTime.store(time);
		myLoader->myWake.notify_all();
	}
	for (QM_MovieItem* item : myItems)
	{
		PrivPlace(*item, time);
		QR_MainObject* object = item->GetMainObject();
		if (item->myType == QM_ITEM_MODEL && object)
			object->myMatrix = item->myMatrix;
		else if (item->myType == QM_ITEM_BONE && object && item->myBoneIndex >= 0)
		{
			(void)object->SetBonePositionOverride(item->myMatrix.m[3], item->myBoneIndex);
			const f32 rotation[9] = {item->myMatrix.m[0][0], item->myMatrix.m[0][1], item->myMatrix.m[0][2],
				item->myMatrix.m[1][0], item->myMatrix.m[1][1], item->myMatrix.m[1][2], item->myMatrix.m[2][0],
				item->myMatrix.m[2][1], item->myMatrix.m[2][2]};
			(void)object->SetBoneOverride(rotation, item->myBoneIndex, 0.0f);
			const QM_MovieItem* parent = item->myParent >= 0 ? myItems[std::size_t(item->myParent)] : nullptr;
			// The model follows its bone: this replaces the matrix the model got from its own item
			// earlier in the loop. The parent item's matrix stays as it was, so other children are
			// not moved.
			if (parent && parent->myType == QM_ITEM_MODEL && parent->GetMainObject())
				parent->GetMainObject()->myMatrix = item->myMatrix;
		}
		else if (item->myType == QM_ITEM_CAMERA && !myCameraName[0])
		{
			const f32 start = item->myMotion.myNumChannels > 0 ? item->myMotion.GetStartTime() : 0.0f;
			// A camera is current from its motion's start until 1 / myTimeScale, so a scale of 0.1
			// ends it at 10 s. Where two overlap, the later item wins; in a gap the last camera
			// stays. A set camera name switches this choice off.
			const f32 end = 1.0f / item->myMotion.myTimeScale;
			if ((time >= start && time < end) || !myCurrentCamera)
				myCurrentCamera = item;
		}
	}
	if (!aView)
		return;
	PrivDriveCamera(*aView, time);
	// Packs the bytes as red, green, blue: 255, 128, 0 becomes 0xFF8000.
	aView->BeginFrame(true, (myClearColor[0] << 16) | (myClearColor[1] << 8) | myClearColor[2]);
	for (QM_MovieItem* item : myItems)
	{
		QR_Light* light = item->GetLight();
		if (!light)
			continue;
		PrivAnimateLight(*item, time);
		for (u32 i = 0; i < 3; ++i)
		{
			// Row 3 of the item's matrix is the position, row 2 the direction.
			light->myPosition[i] = item->myMatrix.m[3][i];
			light->myDirection[i] = item->myMatrix.m[2][i];
		}
		light->myRotation = QC_Matrix33();
		for (u32 r = 0; r < 3; ++r)
			for (u32 c = 0; c < 3; ++c)
				light->myRotation.m[r][c] = item->myMatrix.m[r][c];
		(void)aView->AddLight(light);
	}
	aView->Activate();
	for (QM_MovieItem* item : myItems)
	{
		QR_MainObject* object = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		// A model whose colour has a zero top byte is skipped.
		if (object && (object->myColor >> 24) != 0)
			object->Update(object->myMatrix, true);
	}
}

void QM_Movie::PrivStopLoader()
{
	QM_MovieLoader* loader = myLoader;
	if (!loader)
		return;
	// Cleared first, so EvaluatePath and Update no longer reach the record.
	myLoader = nullptr;
	loader->myStopFlag.store(true);
	bool doneFlag;
	{
		std::unique_lock<std::mutex> lock(loader->myMutex);
		// Notified under the mutex and after the flag is set, so a loader that tests the flag
		// under the same mutex cannot miss the wake-up. wait_for then lets go of the mutex while
		// it waits.
		loader->myWake.notify_all();
		doneFlag = loader->myWake.wait_for(lock, std::chrono::milliseconds(UNLOAD_WAIT_MS),
			[loader] { return loader->myDoneFlag.load(); });
	}
	if (!doneFlag)
	{
		// The thread is stuck in a read: it keeps the key arrays it writes
		// and frees them with the record when it ends.
		QC_ERROR("Movie loader did not stop within %u ms; left to end on its own", UNLOAD_WAIT_MS);
		loader->myOwnsKeysFlag.store(true);
		// With these pointers cleared, the FreeKeys calls in Unload and in the item destructor
		// cannot free arrays the thread still writes.
		for (u32 i = 0; i < loader->myStreamCount; ++i)
			const_cast<QR_SplinePath*>(loader->myStreams[i].myPath)->myKeys = nullptr;
	}
	QM_MovieLoader::Release(loader);
}

// The loader stops first because it writes into key arrays that are freed below. A second call
// finds neither loader nor items, so the destructor may follow an explicit Unload.
void QM_Movie::Unload()
{
	PrivStopLoader();
	for (QM_MovieItem* item : myItems)
	{
		switch (item->myType)
		{
		case QM_ITEM_MODEL:
			delete item->GetMainObject();
			break;
		case QM_ITEM_LIGHT:
			if (QR_Light* light = item->GetLight())
			{
				QR_SplinePath* paths[3] = {light->myPositionPath, light->myColorPath, light->myRangePath};
				for (QR_SplinePath* path : paths)
				{
					if (path)
						path->FreeKeys();
					delete path;
				}
				delete light;
			}
			break;
		case QM_ITEM_CAMERA:
			if (QR_SplinePath* zoom = item->GetZoomPath())
			{
				zoom->FreeKeys();
				delete zoom;
			}
			break;
		// Bone items have an object too, but do not delete it: only model items do.
		default:
			break;
		}
		item->myObject = nullptr;
	}
	while (!myItems.empty())
	{
		delete myItems.back();
		myItems.pop_back();
	}
	myStreamedPaths.clear();
	// It pointed at one of the items just deleted.
	myCurrentCamera = nullptr;
	myCameraName[0] = 0;
}

QM_MovieItem* QM_Movie::FindLightItem(const QR_Light* aLight) const
{
	for (QM_MovieItem* item : myItems)
		if (item->myType == QM_ITEM_LIGHT && item->myObject == aLight)
			return item;
	return nullptr;
}

QR_Light* QM_Movie::FindLight(const char* aName) const
{
	for (QM_MovieItem* item : myItems)
		if (item->GetLight() && QC_EqualsNoCase(item->myName, aName))
			return item->GetLight();
	return nullptr;
}

// The index counts lights only, as the decrement runs just for items that have one: in model,
// light, light, index 1 is the last item. Past the end the result is null.
QR_Light* QM_Movie::GetLight(u32 anIndex) const
{
	for (QM_MovieItem* item : myItems)
		if (item->GetLight() && anIndex-- == 0)
			return item->GetLight();
	return nullptr;
}

void QM_Movie::SetScreenViewport()
{
	const QR_Render* render = QR_Render::ourRenderer;
	// Without a renderer the view keeps its present size.
	const s32 width = render ? render->mySettings.myWidth : myView->myCamera.myViewportWidth;
	const s32 height = render ? render->mySettings.myHeight : myView->myCamera.myViewportHeight;
	myView->myCamera.SetViewport(0, 0, width, height, 0.0f);
}

void QM_Movie::SetViewEnvironment(f32 aFirst, f32 aSecond, f32 aThird, f32 aFourth)
{
	myViewEnvironment[0] = aFirst;
	myViewEnvironment[1] = aSecond;
	myViewEnvironment[2] = aThird;
	myViewEnvironment[3] = aFourth;
}

bool QM_Movie::ClearCameraName()
{
	// With an empty name, Update again picks the camera by time.
	myCameraName[0] = 0;
	return true;
}
