// PLP_Building_StandIn: the client building until the unit presentation
// builds it (PLP_Building): a prop of kind 2 with the building type's
// health, its name and place, the state names its physical and 3D
// representations were last given, its standing flag and resident
// count, the owner and selectability the box selection reads, and counts
// of the feedback it was asked to play. Its creation makes the type's
// representation when a world and the model exist, and succeeds without
// one. Main thread only.
#pragma once

#include "PLCO_PlayerInfo.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "QI_Time.h"
#include "TVNO_PropType.h"
#include "TVNP_Prop.h"

#include <string>

class PLP_Building_StandIn : public TVNP_Prop
{
public:
	PLP_Building_StandIn(s32 anId, TVNO_BuildingType& aType, const char* aName, const QC_Vector3f& aPosition)
		: TVNP_Prop(anId, aType, aName, aPosition)
		, myBuildingType(aType)
	{
	}

	// The representation (when it can be had), the shape at the place and
	// the type's health.
	bool Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&/*aColour*/)[3], u8 /*anAlpha*/,
		const Ice* /*anInstance*/) override
	{
		CreateRep(aPosition, aRotation);
		PlaceShape(aPosition, aRotation);
		myMaxHealth = myBuildingType.GetHealth();
		myHealth = myMaxHealth;
		return true;
	}

	s32 GetObjectType() const override { return 2; }
	PLCO_IPlayer* GetOwner() const override { return nullptr; }

	// The physical and 3D representations take a state ("HUR1" to "HUR3").
	void SetRepresentationState(const char* aState)
	{
		myRepresentationState = aState;
		if (PL3D_Rep* rep = GetModel())
			PL3D_SetAnimationState(*rep, aState, QI_Time::ourCurrentTime);
	}
	void ChangeBuildingVisualRep(s32 aState) { myVisualRepState = aState; }
	void PlayLowHealthFeedback() { ++myLowHealthFeedbackCount; }
	void StopConstantSound() {}
	void ClearResidents() { myResidentCount = 0; }
	bool IsSelectable() const { return mySelectableFlag; }

	TVNO_BuildingType& GetBuildingType() const { return myBuildingType; }

	s32 myHealth = 0;
	s32 myMaxHealth = 0;
	bool myStandingFlag = true;
	s32 myResidentCount = 0;
	std::string myRepresentationState;
	s32 myVisualRepState = 0;
	s32 myLowHealthFeedbackCount = 0;
	const PLCO_PlayerInfo* myOwnerRecord = nullptr;
	bool mySelectableFlag = false;

private:
	TVNO_BuildingType& myBuildingType;
};
