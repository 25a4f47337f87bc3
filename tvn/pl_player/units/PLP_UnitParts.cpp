#include "PLP_UnitParts.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Unit.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstring>

namespace
{
	// A missing member reads 0.
	f32 locFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}
	bool locIsTrue(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text && std::strcmp(text, "TRUE") == 0;
	}
}

TVNP_DirectFireModeParasite* TVNP_DirectFireModeParasite::Create(PLP_Unit& aUnit, const Ice* aData)
{
	TVNP_DirectFireModeParasite* part = new TVNP_DirectFireModeParasite(aUnit);
	const Ice* accuracy = Ice::GetMember(aData, "myAccuracyModel", Ice::FAIL_SILENT);
	const Ice* camera = Ice::GetMember(aData, "myCameraSettings", Ice::FAIL_SILENT);
	static const char* const cameraTypes[] = { "DFM_CAM_TYPE_A", "DFM_CAM_TYPE_B", "DFM_CAM_TYPE_C" };
	if (const char* type = Ice::GetMemberValue(camera, "myDFM_Type", Ice::FAIL_SILENT))
		for (s32 i = 0; i < 3; ++i)
			if (std::strcmp(type, cameraTypes[i]) == 0)
				part->myCameraType = i;
	// Each value from whichever block has it; a missing one reads 0.
	auto value = [&](const char* aName) {
		if (Ice::GetMember(accuracy, aName, Ice::FAIL_SILENT))
			return locFloat(accuracy, aName);
		return locFloat(camera, aName);
	};
	part->myMinPenalty = value("myMinPenalty");
	part->myMaxPenalty = value("myMaxPenalty");
	part->myPenaltyRate = value("myPenaltyRate");
	part->myPenaltyCooldownRate = value("myPenaltyCooldownRate");
	part->myPenalty = part->myMinPenalty;
	part->myZoomedInRotationSpeed = value("myZoomedInRotationSpeed");
	part->myZoomedOutRotationSpeed = value("myZoomedOutRotationSpeed");
	part->myZoomedInLerpSpeed = value("myZoomedInLerpSpeed");
	part->myZoomedOutLerpSpeed = value("myZoomedOutLerpSpeed");
	part->myMinimumSurfaceClearance = value("myMinimumSurfaceClearance");
	part->myZoomedInFov = value("myZoomedInFov");
	part->myZoomedOutFov = value("myZoomedOutFov");
	part->myFovLerpSpeed = value("myFovLerpSpeed");
	part->myZoomSteps = s32(value("myZoomSteps"));
	part->myPitchDownLimit = value("myPitchDownLimit");
	part->myPitchUpLimit = value("myPitchUpLimit");
	part->myZoomedInMouseSensitivity = value("myZoomedInMouseSensitivity");
	part->myZoomedOutMouseSensitivity = value("myZoomedOutMouseSensitivity");
	part->myZoomedInKeySensitivity = value("myZoomedInKeySensitivity");
	part->myZoomedOutKeySensitivity = value("myZoomedOutKeySensitivity");
	part->myZoomedInAccelerationTime = value("myZoomedInAccelerationTime");
	part->myZoomedOutAccelerationTime = value("myZoomedOutAccelerationTime");
	part->myZoomedInDecayTime = value("myZoomedInDecayTime");
	part->myZoomedOutDecayTime = value("myZoomedOutDecayTime");
	part->myCameraAngle = value("myCameraAngle");
	part->myCameraDistance = value("myCameraDistance");
	part->myCameraAngleModifier = value("myCameraAngleModifier");
	return part;
}

void TVNP_DirectFireModeParasite::Update()
{
	if (myPenalty > myMinPenalty && myPenaltyCooldownRate != 0.0f)
		myPenalty = std::max(myMinPenalty, myPenalty - myMaxPenalty / myPenaltyCooldownRate * QI_Time::ourElapsedTime);
}

void TVNP_DirectFireModeParasite::AddFiringPenalty()
{
	myPenalty = std::min(myMaxPenalty, myPenalty + myPenaltyRate);
}

PLP_Repair* PLP_Repair::Create(const Ice* aData, PLP_Unit& aUnit)
{
	PLP_Repair* part = new PLP_Repair(aUnit);
	part->myCanRepairInfantryFlag = locIsTrue(aData, "myCanRepairInfantryFlag");
	part->myCanRepairVehicleFlag = locIsTrue(aData, "myCanRepairVehicleFlag");
	part->myCanRepairAirFlag = locIsTrue(aData, "myCanRepairAirFlag");
	return part;
}

bool PLP_Repair::CanRepair(const PLP_Unit& aTarget) const
{
	switch (aTarget.myUnitType->GetUnitCategory())
	{
	case CATEGORY_INFANTRY: return myCanRepairInfantryFlag;
	case CATEGORY_VEHICLES:
	case CATEGORY_TANKS: return myCanRepairVehicleFlag;
	case CATEGORY_COPTERS: return myCanRepairAirFlag;
	default: return false;
	}
}
