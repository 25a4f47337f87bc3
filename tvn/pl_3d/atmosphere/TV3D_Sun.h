// TV3D_Sun: the sun of a map: its disc (a model far along the sunlight) and
// lens flares (models near the camera on the same line) whose strength
// follows how much of the disc is seen. The disc is drawn twice a frame
// inside occlusion queries, once before the opaque scene (its full pixel
// count) and once after it (the pixels that survive the scene's depth);
// their ratio, less the clouds' cover, is the visibility factor. Queries are
// read one frame late (two per kind, by frame parity), so a frame never
// waits for its own.
//
// The world makes one at map load unless "nosun" is given, builds it from
// the map's "mySunData" (CreateFromIce), sets the direction and the clouds'
// cover every frame and calls RenderSunDisc after the sky and the clouds,
// RenderOcclusion after the opaque scene and the shadows and RenderFlares
// after the transparent objects. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
class QC_Bag;
class QR_MainObject;

class TV3D_Sun
{
public:
	// One sun disc or flare and its strength.
	class SunObject
	{
	public:
		// Draws a random shimmer phase and speed.
		explicit SunObject(QR_MainObject* aModel);
		~SunObject();
		SunObject(const SunObject&) = delete;
		SunObject& operator=(const SunObject&) = delete;

		// Loads "myFile" and reads the set-up; false (logged) without a model.
		bool Setup(const QC_Bag& aSetup);
		// Moves the level towards the visibility factor over aSeconds and
		// answers the strength of this draw (0 or less: not drawn).
		f32 Step(f32 aVisibility, f32 aFacing, f32 aSeconds);
		// Step, then places and draws the model; see TV3D_Sun.cpp.
		void Render(const TV3D_Sun& aSun, f32 aSeconds);

		std::unique_ptr<QR_MainObject> myModel;
		f32 myLowLimit = 0.2f;
		f32 myHighLimit = 1.0f;
		f32 myMinSizeX = 0.0f;
		f32 myMinSizeY = 0.0f;
		f32 myMaxSizeX = 1.5f;
		f32 myMaxSizeY = 1.5f;
		f32 myMinAlpha = 1.0f;
		f32 myMaxAlpha = 1.0f;
		f32 myGrowSpeed = 30.0f;
		f32 myDecaySpeed = 30.0f;
		f32 myExponent = 1.0f;
		f32 myDazzleFactor = 0.5f;
		f32 myShimmerPhase = 0.0f;
		f32 myShimmerMagnitude = 0.025f;
		f32 myShimmerSpeed = 12.0f;
		f32 myLevel = 0.0f;
	};

	// Registers "Sun.myFullVisibilityPixelCount",
	// "Sun.myOccludedVisibilityPixelCount", "Sun.myVisibilityFactor",
	// "Sun.myExtraOcclusion" and "Sun.Enable".
	TV3D_Sun();
	// Removes the console variables, then releases queries and models.
	~TV3D_Sun();
	TV3D_Sun(const TV3D_Sun&) = delete;
	TV3D_Sun& operator=(const TV3D_Sun&) = delete;

	// A compiled-data node or null (an empty set-up).
	void CreateFromIce(const Ice* aNode);
	void Create(const QC_Bag& aSetup);
	void Release();

	void SetDirection(f32 anX, f32 aY, f32 aZ);
	void SetExtraOcclusion(f32 aValue) { myExtraOcclusion = aValue; }

	void RenderSunDisc(f32 aSeconds);
	void RenderOcclusion(f32 aSeconds);
	void RenderFlares(f32 aSeconds);

	// The visibility factor of the second pass: occluded / full (full 0:
	// the previous factor less aSeconds, not below 0), times 1 - the extra
	// occlusion, which is clamped to 0..1 in place.
	static f32 ComputeVisibility(s32 aFullCount, s32 anOccludedCount, f32 aPrevious, f32& anExtraOcclusion,
		f32 aSeconds);
	// A pending count (-1) reads 0 without asking the query; a negative
	// result counts 0.
	static s32 ReadCount(s32 aQuery, s32 aPendingCount);

	f32 myMaxSizeScale = 1.0f;
	f32 myDiscSizeScale = 1.0f;
	std::unique_ptr<SunObject> myDisc;
	s32 myReferenceQueries[2] = {-1, -1};
	s32 myOcclusionQueries[2] = {-1, -1};
	s32 myFrameParity = 0;
	s32 myFullVisibilityPixelCount = -1;
	s32 myOccludedVisibilityPixelCount = -1;
	f32 myVisibilityFactor = 0.0f;
	f32 myFacingFactor = 0.0f;
	f32 myExtraOcclusion = 0.0f;
	s32 myEnabled = 1;
	std::vector<std::unique_ptr<SunObject>> myEarlyFlares;
	std::vector<std::unique_ptr<SunObject>> myPreBloomFlares;
	std::vector<std::unique_ptr<SunObject>> myFlares;
	f32 myDirection[3];
	f32 myOrientation[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
	f32 myDiscPosition[3] = {};
	f32 myFlarePosition[3] = {};

private:
	// A model instance of the file marked to reset the render states before
	// it draws; null when it does not load.
	static QR_MainObject* PrivLoadModel(const char* aFile);
	void PrivRenderList(std::vector<std::unique_ptr<SunObject>>& aList, f32 aSeconds);
	// Axes and position of a model, then its update.
	static void PrivPlace(QR_MainObject& aModel, const f32 (&aRight)[3], const f32 (&anUp)[3],
		const f32 (&aBackward)[3], const f32 (&aPosition)[3]);
	// The disc inside query aQuery (none: -1).
	void PrivDrawDisc(s32 aQuery);
	bool PrivReady() const;
};
