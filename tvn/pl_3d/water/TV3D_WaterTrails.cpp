// The water's list of wakes, their frame and their batches, and the test
// boats of "Water.Trails.Test".
#include "TV3D_Water.h"

#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"
#include "TV3D_WaterTestBoat.h"
#include "TV3D_WaterTrail.h"
#include "TV3D_WaterTrailVertex.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Radians per degree (pi / 180): the water's angle is kept in degrees, while std::sin and
	// std::cos take radians.
	constexpr f32 locWakeDegrees = 0.017453292f;

	// The test fleet: width, length and speed of each boat.
	struct locBoatSize
	{
		f32 myWidth;
		f32 myLength;
		f32 mySpeed;
	};
	constexpr locBoatSize locFleet[14] = {{2.0f, 5.0f, 9.0f}, {2.5f, 6.0f, 8.0f}, {3.0f, 8.0f, 7.0f}, {4.0f, 10.0f, 6.0f},
		{5.0f, 14.0f, 5.0f}, {6.0f, 18.0f, 4.5f}, {2.0f, 4.0f, 11.0f}, {3.5f, 9.0f, 6.5f}, {8.0f, 24.0f, 3.5f},
		{2.5f, 7.0f, 10.0f}, {4.5f, 12.0f, 5.5f}, {3.0f, 6.0f, 8.5f}, {7.0f, 20.0f, 4.0f}, {1.5f, 3.5f, 12.0f}};

	// Gives a whole number below aHighExcluded: (-50, 50) spans 100 and yields -50 to 49.
	// aHighExcluded must lie above aLow, since the modulo divides by the span.
	f32 locRandom(s32 aLow, s32 aHighExcluded) { return f32(aLow + QC_Rand15() % (aHighExcluded - aLow)); }
}

void TV3D_Water::PrivAddTrail(TV3D_WaterTrail* aTrail)
{
	if (!myTrails.Add(aTrail))
	{
		// Unlisted, the wake stays with its owner and is never drawn.
		QC_ERROR("TV3D_Water: no room for another wake");
		aTrail->myWater = nullptr;
	}
}

void TV3D_Water::PrivRemoveTrail(TV3D_WaterTrail* aTrail)
{
	(void)myTrails.RemoveCyclic(aTrail);
}

// The back pointers are cleared before the list is emptied, so no wake that outlives this call
// still points at a water that no longer lists it.
void TV3D_Water::PrivReleaseTrails()
{
	for (TV3D_WaterTestBoat* boat : myTestBoats)
		delete boat;
	(void)myTestBoats.SetSize(0);
	// The vessels' wakes are their owners' to delete.
	for (TV3D_WaterTrail* trail : myTrails)
		trail->myWater = nullptr;
	(void)myTrails.SetSize(0);
}

// Appends to the fleet, so a repeated call enlarges it; past the fourteenth boat of one call the
// sizes repeat from the first.
void TV3D_Water::PrivAddTestBoats(s32 aCount)
{
	for (s32 i = 0; i < aCount; ++i)
	{
		const locBoatSize& size = locFleet[i % 14];
		TV3D_WaterTestBoat* boat = new TV3D_WaterTestBoat();
		// A full list ends the loop early. The boat has no other owner yet, so it is deleted here;
		// those already added stay.
		if (!myTestBoats.Add(boat))
		{
			delete boat;
			return;
		}
		boat->mySpeed = size.mySpeed;
		boat->myTarget = QC_Vector3f(950.0f + locRandom(-50, 50), 0.0f, 1400.0f + locRandom(-50, 50));
		TV3D_WaterTrail& trail = boat->myTrail;
		trail.SetVesselSize(size.myWidth, size.myLength);
		trail.myPosition = trail.myPreviousPosition = boat->myTarget;
		// From 0 to 6.27, nearly a full turn. An angle of 1.57 heads along +x, which puts the
		// right side at -z.
		const f32 angle = locRandom(0, 628) * 0.01f;
		trail.myVelocity = QC_Vector3f(std::sin(angle), 0.0f, std::cos(angle)) * boat->mySpeed;
		trail.myForward = QC_Vector3f(std::sin(angle), 0.0f, std::cos(angle));
		trail.myRight = QC_Vector3f(trail.myForward.z, 0.0f, -trail.myForward.x);
	}
}

void TV3D_Water::PrivMoveTestBoats(f32 aDt)
{
	// An empty fleet is filled with 14 boats; the switch adds 8 and is then cleared, so it acts
	// once. When both hold, only the 8 are added.
	if (myTestBoats.Count() == 0 || ourSwitches.myTrailsAddTestBoatsFlag)
	{
		PrivAddTestBoats(ourSwitches.myTrailsAddTestBoatsFlag ? 8 : 14);
		ourSwitches.myTrailsAddTestBoatsFlag = false;
	}
	myTestBoatTime += aDt;
	// Swings between 2.5 and 3.5, once in about 15.7 seconds.
	const f32 pulse = std::sin(myTestBoatTime * 0.4f) * 0.5f + 3.0f;
	for (TV3D_WaterTestBoat* boat : myTestBoats)
	{
		TV3D_WaterTrail& trail = boat->myTrail;
		trail.myPosition += trail.myVelocity * aDt;
		QC_Vector3f toTarget = boat->myTarget - trail.myPosition;
		toTarget.y = 0.0f;
		const f32 distance = toTarget.Length();
		// The pull grows with the distance beyond 30 units: at 50 units and a pulse of 3 it is 20
		// * 3 * 0.05 = 3 units per second squared. The test also keeps a distance of 0 out of the
		// division.
		if (distance > 30.0f)
			trail.myVelocity += toTarget * ((distance - 30.0f) / distance * pulse * 0.05f * aDt);
		// The boat's speed shifts the phase, so boats of different speeds weave out of step.
		trail.myVelocity += trail.myRight * (std::sin(myTestBoatTime * 1.3f + boat->mySpeed) * 0.5f * aDt);
		trail.myVelocity.y = 0.0f;
		const f32 speed = trail.myVelocity.Length();
		// Scaling back to the boat's own speed means the pull and the sway only turn it. A boat at
		// a standstill has no direction to scale and keeps its old heading.
		if (speed > 0.0f)
		{
			trail.myVelocity = trail.myVelocity * (boat->mySpeed / speed);
			trail.myForward = trail.myVelocity * (1.0f / boat->mySpeed);
		}
		trail.myRight = QC_Vector3f(trail.myForward.z, 0.0f, -trail.myForward.x);
	}
}

void TV3D_Water::RenderTrails()
{
	const f32 dt = QI_Time::ourElapsedTime;
	if (ourSwitches.myTrailsTestFlag)
		PrivMoveTestBoats(dt);
	else if (myTestBoats.Count() > 0)
	{
		for (TV3D_WaterTestBoat* boat : myTestBoats)
			delete boat;
		(void)myTestBoats.SetSize(0);
	}
	// Reset ahead of the early returns, so a frame that draws nothing reports 0.
	ourSwitches.myTrailsTriangleCount = 0;
	if (!ourSwitches.myTrailsEnableFlag)
	{
		for (TV3D_WaterTrail* trail : myTrails)
			trail->Empty();
		return;
	}
	const f32 a = ourParams.myWaterAngle1 * locWakeDegrees;
	s32 vertices = 0;
	s32 indices = 0;
	for (TV3D_WaterTrail* trail : myTrails)
	{
		for (s32 t = 0; t < TV3D_WaterTrail::TRAIL_COUNT; ++t)
		{
			// At angle 0 only the second offset moves, falling by speed * dt; at 90 degrees only
			// the first does, rising by that amount as the two minus signs cancel.
			trail->myTextureOffsets[t][0] -= trail->myTextureOffsetSpeeds[t][0] * dt * -std::sin(a);
			trail->myTextureOffsets[t][1] -= trail->myTextureOffsetSpeeds[t][1] * dt * std::cos(a);
		}
		s32 v = 0;
		s32 i = 0;
		// Comes before the drawing checks below, so the wakes advance even in a frame without a
		// renderer or a view.
		trail->Update(dt, v, i);
		trail->myTriangleCount = 0;
		vertices += v;
		indices += i;
	}
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !QR_View::ourCurrentView || vertices <= 2 || indices <= 2 || !myTrailShader || !myTrailSurface)
		return;
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthWriteFlag = false;
	(void)renderer->SetRenderStates(states, -1);
	f32 constants[SHADER_REGISTERS][4];
	PrivTrailConstants(constants);
	myTrailSurface->myPassIndex = -1;
	renderer->SetObjectConstants(myTrailSurface, 0xFFFFFFFFu, myTime, -1);
	myTrailShader->Activate();
	myTrailShader->SetConstants(0, TRAIL_SHADER_REGISTERS, &constants[0][0]);
	// One batch while the 16-bit indices and the per-frame buffers hold it;
	// past that the next wake starts a new batch.
	s32 vertexLimit = MAX_MESH_VERTICES;
	if (renderer->myDynamicVertexBuffer)
		vertexLimit = std::min(vertexLimit, renderer->myDynamicVertexBuffer->mySize / s32(sizeof(TV3D_WaterTrailVertex)));
	// Without a dynamic index buffer the limit is 0, so a wake with any indices is left out.
	const s32 indexLimit = renderer->myDynamicIndexBuffer ? renderer->myDynamicIndexBuffer->myIndexCount : 0;
	QC_GrowingArray<TrailBatch> batches;
	(void)batches.Init(4, 4);
	SplitTrailBatches(myTrails, vertexLimit, indexLimit, batches);
	s32 triangles = 0;
	for (const TrailBatch& batch : batches)
		PrivDrawTrailBatch(batch, dt, triangles);
	myTrailShader->Deactivate();
	ourSwitches.myTrailsTriangleCount = triangles;
}

// Fills batches greedily in list order, each a half-open range of wakes. With a vertex limit of
// 100 and wakes of 60, 30 and 40 vertices, the first batch takes wakes 0 and 1 (90) and the second
// takes wake 2, if the indices fit too.
void TV3D_Water::SplitTrailBatches(
	const QC_GrowingArray<TV3D_WaterTrail*>& aTrails, s32 aVertexLimit, s32 anIndexLimit, QC_GrowingArray<TrailBatch>& aBatchesOut)
{
	(void)aBatchesOut.SetSize(0);
	TrailBatch batch;
	const auto close = [&](s32 anEnd) {
		batch.myEnd = anEnd;
		// A range with too little for one triangle is dropped, yet the next batch still starts at
		// its end.
		if (batch.myVertexCount > 2 && batch.myIndexCount > 2 && !aBatchesOut.Add(batch))
			QC_ERROR("TV3D_Water: no room for another wake batch");
		batch = TrailBatch();
		batch.myFirst = anEnd;
	};
	for (s32 w = 0; w < aTrails.Count(); ++w)
	{
		const TV3D_WaterTrail& trail = *aTrails[w];
		if (trail.myVertexCount > aVertexLimit || trail.myIndexCount > anIndexLimit)
		{
			// A wake no batch holds is left out (its points go within their
			// lifetime).
			close(w);
			// close(w) has set the next start to w itself, so it is moved past the wake left out.
			batch.myFirst = w + 1;
			continue;
		}
		if (batch.myVertexCount + trail.myVertexCount > aVertexLimit || batch.myIndexCount + trail.myIndexCount > anIndexLimit)
			close(w);
		batch.myVertexCount += trail.myVertexCount;
		batch.myIndexCount += trail.myIndexCount;
	}
	close(aTrails.Count());
}

void TV3D_Water::PrivDrawTrailBatch(const TrailBatch& aBatch, f32 aDt, s32& aTrianglesOut)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	void* vertexMemory = nullptr;
	u16* indexMemory = nullptr;
	if (!renderer->BeginIndexedPrimitives(QR_PRIM_TRIANGLE_LIST, aBatch.myVertexCount, s32(sizeof(TV3D_WaterTrailVertex)), &vertexMemory,
			aBatch.myIndexCount, &indexMemory))
		return;
	TV3D_WaterTrailVertex* vertices = static_cast<TV3D_WaterTrailVertex*>(vertexMemory);
	s32 vertexCount = 0;
	s32 indexCount = 0;
	for (s32 w = aBatch.myFirst; w < aBatch.myEnd; ++w)
	{
		TV3D_WaterTrail& trail = *myTrails[w];
		// Keeps BuildGeometry within the memory reserved for the batch.
		if (trail.myVertexCount > aBatch.myVertexCount - vertexCount || trail.myIndexCount > aBatch.myIndexCount - indexCount)
			continue;
		s32 v = 0;
		s32 i = 0;
		// The vertices already written are passed as the base for this wake's indices: after a
		// wake of 60 vertices the next one starts at index 60.
		trail.BuildGeometry(aDt, myWaterY, vertices + vertexCount, indexMemory + indexCount, vertexCount, v, i);
		vertexCount += v;
		indexCount += i;
	}
	renderer->EndIndexedPrimitives();
	++myTrailDrawCount;
	// Adds to the caller's total, which RenderTrails sums over its batches.
	aTrianglesOut += indexCount / 3;
}
