// TV3D_VerletIntegrator_StandIn: the verlet wires of the vegetation and
// terrain detail (subsystem 28) until they are built: made by
// PL3D_World::Init with the two ground-height hooks, it holds no wire.
// TV3D_VerletIntegrator replaces it.
#pragma once

class TV3D_VerletIntegrator_StandIn
{
public:
	typedef float (*GroundHeightFunction)(float aX, float aZ);

	TV3D_VerletIntegrator_StandIn(GroundHeightFunction aGroundHeight, GroundHeightFunction aFieldHeight)
		: myGroundHeight(aGroundHeight), myFieldHeight(aFieldHeight) {}

	GroundHeightFunction myGroundHeight;
	GroundHeightFunction myFieldHeight;
};
