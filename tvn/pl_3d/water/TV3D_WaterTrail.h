// TV3D_WaterTrail: the wake of one vessel, two trails of foam (one from each
// side of the vessel) as chains of points it lays while the vessel moves.
// Points widen and fade over their lifetime and are dropped once dead. Its
// owner (the vessel's presentation) makes it, sets its position, forward and
// right vectors each frame, raises its intensity while the vessel moves on
// the water, and deletes it with the vessel.
//
// The water module (TV3D_Water) keeps the list of all wakes, updates them
// and draws them in one batch after the water surface. A wake joins the
// module's list as it is made; a wake made while there is no module joins
// none and is never updated. Deleting a wake takes it out of its module's
// list. The module never deletes a wake it does not own: when it goes first
// it unlinks the wakes still listed, which stay with their owners, inert.
//
// Index 0 of each trail is its newest point. Main thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_WaterTrailPoint.h"

class TV3D_Water;
struct TV3D_WaterTrailVertex;

class TV3D_WaterTrail
{
public:
	enum : s32
	{
		LEFT = 0,
		RIGHT = 1,
		TRAIL_COUNT = 2,
	};

	// Joins the current water module's list (none: no list).
	TV3D_WaterTrail();
	// Leaves its module's list.
	~TV3D_WaterTrail();
	TV3D_WaterTrail(const TV3D_WaterTrail&) = delete;
	TV3D_WaterTrail& operator=(const TV3D_WaterTrail&) = delete;

	// The owner's settings for a vessel aWidth wide and aLength long: the
	// emitters at the stern's sides, the v scale, the widths, growth and
	// lifetimes.
	void SetVesselSize(f32 aWidth, f32 aLength);
	// Makes the newest point of each trail dead and clears the triangle
	// count (a sharp turn of the vessel).
	void Reset();
	// The frame's step over aDt seconds: ages and drops points, lays or
	// moves the newest ones; the vertices and indices the wake's geometry
	// then needs.
	void Update(f32 aDt, s32& aVertexCountOut, s32& anIndexCountOut);
	// Writes the geometry Update counted (the batch's vertices from
	// aFirstVertex on, water level aWaterY); the vertices and indices
	// written.
	void BuildGeometry(f32 aDt, f32 aWaterY, TV3D_WaterTrailVertex* aVerticesOut, u16* anIndicesOut, s32 aFirstVertex,
		s32& aVertexCountOut, s32& anIndexCountOut);
	// Empties both trails and clears the moving flag ("Water.Trails.Enable"
	// off).
	void Empty();
	// Points left on either trail.
	bool HasLivePoints() const;
	// The module whose list holds it (null: none, or it went first).
	TV3D_Water* GetWater() const { return myWater; }

	QC_GrowingArray<TV3D_WaterTrailPoint> myTrails[TRAIL_COUNT];
	QC_Vector3f myPreviousPosition;
	QC_Vector3f myPosition;
	QC_Vector3f myVelocity; // test boats only
	QC_Vector3f myForward;
	QC_Vector3f myRight;
	f32 myIntensity = 1.0f;
	QC_Vector3f myEmitterOffsets[TRAIL_COUNT] = {QC_Vector3f(-1.0f, 0.0f, 0.0f), QC_Vector3f(1.0f, 0.0f, 0.0f)};
	QC_Vector3f myPreviousEmitterPositions[TRAIL_COUNT];
	f32 myTextureOffsets[TRAIL_COUNT][2] = {};
	f32 myTextureOffsetSpeeds[TRAIL_COUNT][2] = {};
	f32 myTimeSinceLastPoint = 0.0f;
	f32 myDistanceSinceLastPoint = 0.0f;
	f32 myWidthScale = 0.5f;
	f32 myGrowthScale = 1.0f;
	f32 myLifetimeBase = 3.5f;
	f32 myLifetimePerSpeed = 0.3f;
	f32 myVAccumulators[TRAIL_COUNT] = {0.0f, 0.4f};
	f32 myVScale = 1.0f;
	s32 myTriangleCount = 0;
	bool myMovingFlag = false;
	// What the last Update counted.
	s32 myVertexCount = 0;
	s32 myIndexCount = 0;

private:
	friend class TV3D_Water;
	void PrivAgeAndDrop(QC_GrowingArray<TV3D_WaterTrailPoint>& aTrail, f32 aDt);
	void PrivLay(s32 aTrail, const QC_Vector3f& anEmitter, const QC_Vector3f& aUnitMovement, f32 aDt, f32 aK, bool aDueFlag);

	TV3D_Water* myWater = nullptr;
};
