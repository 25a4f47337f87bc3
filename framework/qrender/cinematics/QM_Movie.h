// QM_Movie: an in-engine cinematic. A list of items (models, bones of those
// models, lights and cameras), each driven by its own keyframed motion, a
// render view of its own, a background and an ambient colour. Loaded from a
// QMBF file (LoadBinary, QM_MovieBinary.cpp) or, when that fails, from the
// LightWave scene text on the same path (Load, QM_MovieScene.cpp); then
// positioned with SetTime, updated once per frame and unloaded before
// deletion.
//
// A streamed QMBF movie keeps its file open and reads its key data on a
// pooled thread while it plays: the loader writes the keys of each streamed
// path in order and publishes how many have arrived (release); evaluation
// reads only the keys published so far (acquire), so the two threads never
// touch the same key. Unload stops the loader and waits for it a bounded
// time (UNLOAD_WAIT_MS); a loader that does not end by then keeps the key
// arrays it writes and frees them itself when it ends.
//
// Everything but the loader runs on the thread that owns the movie. The
// movie owns its items, their main objects (models), lights, zoom paths and
// its view. Matrices are row-vector 4 x 4.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QR_SplinePath.h"

#include <vector>

class QR_Light;
class QR_MainObject;
class QR_View;
struct QR_Scene;
struct QM_MovieLoader;

enum QM_MovieItemType : s32
{
	QM_ITEM_MODEL = 0,
	QM_ITEM_LIGHT = 1,
	QM_ITEM_CAMERA = 2,
	QM_ITEM_BONE = 3,
};

struct QM_MovieItem
{
	QM_MovieItem();
	~QM_MovieItem();
	QM_MovieItem(const QM_MovieItem&) = delete;
	QM_MovieItem& operator=(const QM_MovieItem&) = delete;

	QR_SplinePath myMotion;
	s32 myParent = -1; // index in myItems, before this item; -1 none
	s32 myType = QM_ITEM_MODEL;
	// Model: its QR_MainObject; light: its QR_Light; camera: its zoom path
	// (QR_SplinePath) or null; bone: the QR_MainObject of its model.
	void* myObject = nullptr;
	void* myAttachment = nullptr; // for the movie's users
	f32 myZoom = 0.0f; // camera zoom without a zoom path
	QC_Matrix44 myMatrix; // world matrix of the last update
	char myName[256] = {};
	s32 myBoneIndex = -1;
	u32 myLightMask = 0;
	u8 myFileFlag = 0;
	u8 myActive = 1;
	// Model: lies on the ground (its height follows the ground under it).
	bool myGetYFlag = false;
	// Lights: over-bright amount (0..1) and the two cone values.
	f32 myOverBright = 0.0f;
	f32 myCone[2] = {0.0f, 0.0f};

	QR_MainObject* GetMainObject() const;
	QR_Light* GetLight() const;
	QR_SplinePath* GetZoomPath() const;
};

class QM_Movie
{
public:
	// Longest wait of Unload for the loader thread.
	static constexpr u32 UNLOAD_WAIT_MS = 5000;
	// Bit of QR_Light::myFlags: the light casts shadows.
	static constexpr s32 LIGHT_CASTS_SHADOWS = 1;

	QM_Movie();
	~QM_Movie();
	QM_Movie(const QM_Movie&) = delete;
	QM_Movie& operator=(const QM_Movie&) = delete;

	// The QMBF form; false (nothing added, logged when the file is damaged)
	// when the file is missing, is not QMBF of version 4 to 6, or does not
	// hold what it claims.
	[[nodiscard]] bool LoadBinary(const char* aPath);
	// The LightWave scene text (LWSC version 3); false when the file cannot
	// be opened, is not LWSC 3, or a motion cannot be read. Problems that do
	// not stop the load set myHasErrors.
	[[nodiscard]] bool Load(const char* aPath);
	// Plays from myTimeOffset + aTime seconds; false (nothing changed) outside
	// 0 .. myLength. Waits for a streaming loader to be a second ahead.
	bool SetTime(f32 aTime);
	// Places every item at the current movie time; with a view, also drives
	// its camera, adds the lights and starts its frame.
	void Update(QR_View* aView);
	void Unload();

	QM_MovieItem* FindLightItem(const QR_Light* aLight) const;
	QR_Light* FindLight(const char* aName) const;
	QR_Light* GetLight(u32 anIndex) const;
	void SetScreenViewport();
	void SetViewEnvironment(f32 aFirst, f32 aSecond, f32 aThird, f32 aFourth);
	bool ClearCameraName();
	// The movie time at the frame clock's current time.
	f32 GetMovieTime() const;
	// The values of aPath at aTime, reading only the keys a streaming loader
	// has published.
	void EvaluatePath(const QR_SplinePath& aPath, f32 aTime, f32* aValuesOut) const;
	// True while a loader thread is attached.
	bool IsStreaming() const { return myLoader != nullptr; }

	f32 myClockStart = 0.0f;
	f32 myLength = 0.0f;
	QM_MovieItem* myCurrentCamera = nullptr;
	char myCameraName[256] = {};
	QR_Scene* myLights; // owned
	std::vector<QM_MovieItem*> myItems; // owned
	QR_View* myView; // owned
	u32 myClearColor[3] = {0, 0, 0};
	QC_Matrix44 myMatrix;
	u8 myLockCamera = 0;
	QM_MovieLoader* myLoader = nullptr; // owned
	std::vector<QR_SplinePath*> myStreamedPaths;
	f32 myAspect = 1.7777778f;
	f32 myNearPlane = 0.1f;
	f32 myFarPlane = 150.0f;
	f32 myTimeOffset = 0.0f;
	u8 myHasErrors = 0;
	f32 myViewEnvironment[4] = {0, 0, 0, 0};

private:
	void PrivPlace(QM_MovieItem& anItem, f32 aTime);
	void PrivDriveCamera(QR_View& aView, f32 aTime);
	void PrivAnimateLight(QM_MovieItem& anItem, f32 aTime) const;
	void PrivStopLoader();
};
