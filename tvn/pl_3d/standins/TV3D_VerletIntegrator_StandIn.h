// TV3D_VerletIntegrator_StandIn: the verlet wires of the vegetation and
// terrain detail (subsystem 28) until they are built: made by
// PL3D_World::Init with the two ground-height hooks, it keeps the wires
// inserted as they were defined (one unbroken run each, never moving) and
// lets their owners judge and draw them; nothing is simulated.
// TV3D_VerletIntegrator replaces it.
#pragma once

#include "TV3D_Verlet.h"

#include <cmath>
#include <memory>
#include <vector>

class TV3D_VerletIntegrator_StandIn
{
public:
	typedef float (*GroundHeightFunction)(float aX, float aZ);

	TV3D_VerletIntegrator_StandIn(GroundHeightFunction aGroundHeight, GroundHeightFunction aFieldHeight)
		: myGroundHeight(aGroundHeight), myFieldHeight(aFieldHeight) {}

	// Keeps a wire made from the definition (which stays the caller's).
	void InsertWire(const TV3D_VerletWireDef& aDefinition)
	{
		auto wire = std::make_unique<TV3D_VerletWire>();
		wire->myId = aDefinition.myId;
		wire->myPoints = aDefinition.myPoints;
		const s32 count = aDefinition.GetPointCount();
		for (s32 p = 0; p < count; ++p)
		{
			const TV3D_VerletAttachment* attachment =
				p < s32(aDefinition.myAttachments.size()) ? aDefinition.myAttachments[size_t(p)] : nullptr;
			wire->myPointModels.push_back(attachment ? attachment->myModel : nullptr);
			wire->myPointBones.push_back(attachment ? attachment->myBone : -1);
		}
		wire->myRuns.push_back({0, count});
		f32 low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
		for (s32 p = 0; p < count; ++p)
		{
			for (s32 k = 0; k < 3; ++k)
			{
				low[k] = std::fmin(low[k], wire->myPoints[size_t(p * 3 + k)]);
				high[k] = std::fmax(high[k], wire->myPoints[size_t(p * 3 + k)]);
			}
		}
		f32 radius = 0.0f;
		for (s32 k = 0; k < 3; ++k)
		{
			wire->myCentre[k] = count > 0 ? (low[k] + high[k]) * 0.5f : 0.0f;
			radius += count > 0 ? (high[k] - low[k]) * (high[k] - low[k]) * 0.25f : 0.0f;
		}
		wire->myRadius = std::sqrt(radius);
		wire->myStiffness = aDefinition.myStiffness;
		wire->myResolution = aDefinition.myResolution;
		wire->myMass = aDefinition.myMass;
		wire->myElasticLimit = aDefinition.myElasticLimit;
		wire->myMaterial = aDefinition.myMaterial;
		wire->myOwner = aDefinition.myOwner;
		myWires.push_back(std::move(wire));
	}
	// The points hung on the model hang free.
	void ReleasePoints(const QR_MainObject* aModel)
	{
		for (auto& wire : myWires)
		{
			for (size_t p = 0; p < wire->myPointModels.size(); ++p)
			{
				if (wire->myPointModels[p] == aModel)
				{
					wire->myPointModels[p] = nullptr;
					wire->myPointBones[p] = -1;
				}
			}
		}
	}
	// Removes every wire of the owner.
	void ClearOwnerWires(const TV3D_VerletRenderer* anOwner)
	{
		std::erase_if(myWires, [anOwner](const auto& aWire) { return aWire->myOwner == anOwner; });
	}
	// Removes the owner's wires of the id (a prop's own wires).
	void RemoveWires(const TV3D_VerletRenderer* anOwner, u32 anId)
	{
		std::erase_if(myWires, [anOwner, anId](const auto& aWire) { return aWire->myOwner == anOwner && aWire->myId == anId; });
	}
	// The render pass: each owner judges its wires and draws the visible.
	void Render()
	{
		TV3D_VerletRenderer* current = nullptr;
		for (auto& wire : myWires)
		{
			if (!wire->myOwner)
				continue;
			if (wire->myOwner != current)
			{
				if (current)
					current->EndRender();
				current = wire->myOwner;
				current->BeginRender();
			}
			wire->myLod = current->GetWireLod(*wire);
			current->RenderWire(*wire);
		}
		if (current)
			current->EndRender();
	}

	GroundHeightFunction myGroundHeight;
	GroundHeightFunction myFieldHeight;
	std::vector<std::unique_ptr<TV3D_VerletWire>> myWires;
};
