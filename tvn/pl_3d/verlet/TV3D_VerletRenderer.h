// TV3D_VerletRenderer: what draws a verlet wire and hears of its events.
// Every wire names one (or none: the integrator's debug lines draw it); the
// integrator calls it from its render pass (BeginBatch, one DrawWire per
// wire of a run of wires sharing this renderer, EndBatch; GetVisibility
// first) and from its update (OnConstraintBroken, OnGroundContact). The
// renderer owns the wire fields it writes: its flag, contact energy, alpha
// and visibility. Main thread only.
#pragma once

#include "QC_Types.h"

class TV3D_VerletWire;

class TV3D_VerletRenderer
{
public:
	virtual ~TV3D_VerletRenderer() = default;
	virtual void BeginBatch() = 0;
	virtual void EndBatch() = 0;
	// The result is not read.
	virtual s32 DrawWire(TV3D_VerletWire& aWire) = 0;
	// The constraint from point aPointA to the next broke.
	virtual void OnConstraintBroken(TV3D_VerletWire& aWire, s32 aPointA) = 0;
	// Point aPoint was lifted out of the ground (only while the wire's
	// contact energy is not 0).
	virtual void OnGroundContact(TV3D_VerletWire& aWire, s32 aPoint) = 0;
	// Negative: hidden (not drawn, not simulated). The renderer stores the
	// answer in the wire's visibility field too.
	virtual s8 GetVisibility(TV3D_VerletWire& aWire) = 0;
};
