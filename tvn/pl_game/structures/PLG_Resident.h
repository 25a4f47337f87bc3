// The unit part that lets infantry enter a building and leave it again (a
// "Resident" entry of the type's part list). An enter order walks the unit
// to the building's nearest door (an ENTERING_BUILDING relation marks the
// way); once the unit stands within 5 radii of a door on x and z (or at
// once for an instant order) it becomes a resident when the building still
// has a slot for it, is not held by the enemy and has room for its squad;
// otherwise the order ends. Leaving places the unit at the door nearest the
// point it is sent to: the first leaver by a door stands on the door, each
// later one 4 radii further out than the last in the next of eight
// directions around the door (the first free one whose line from the door
// crosses no blocking edge of the infantry mesh), so that a squad fans out
// instead of piling up.
//
// Persistent type "PLG_Resident" (the unit's instance id), member
// "myIsInBuildingFlag"; a loaded resident takes its in-building view again.
// Raises "OnUnitEnterBuilding" (unit id, building id) when the unit has
// entered. Owned by its unit. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class TVNG_Building;

class PLG_Resident : public PLG_UnitParasite, public PLCO_Persistent<PLG_Resident>, public PLG_OrderResident
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Resident";
	// The distance of a blocked exit direction, and the start of the search.
	static constexpr f32 ourBlockedDistance = 1.1754944e-38f;
	static constexpr f32 ourNoDirection = 3.4028235e38f;

	// The registry's factory; never null for a unit.
	[[nodiscard]] static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	static PLG_Resident* Of(const PLG_Unit& aUnit);

	PLG_Resident(PLG_Unit& aUnit, u32 anInstanceId);
	~PLG_Resident() override;

	// PLG_OrderResident.
	bool IsInsideBuilding() const override { return myIsInBuildingFlag; }
	// aValue 1: an instant order (enters at once, wherever the unit is).
	bool EnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue) override;
	bool LeaveBuilding(const QC_Vector3f& aPosition) override;

	bool EnterOrder(TVNG_Building& aBuilding, bool anInstantFlag);
	bool TooFarToEnter(TVNG_Building& aBuilding);
	bool CloseEnoughToEnter(TVNG_Building& aBuilding);
	// The building lists forget the unit (it is being removed).
	void ForgetBuilding();

	[[nodiscard]] bool Update() override;
	void OnUnitKilled() override;

private:
	// The building the unit lives in (INSIDE_BUILDING), or is on its way to.
	TVNG_Building* PrivBuilding(u32 aKind) const;
	QC_Vector3f PrivExitPoint(TVNG_Building& aBuilding, const QC_Vector3f& aTarget) const;

	bool myIsInBuildingFlag;
};
