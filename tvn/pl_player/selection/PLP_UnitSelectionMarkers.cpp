// The unit selection's order markers and outlines: the selection's markers
// (PLP_SelectionMarkers) over the squads of the current selection.
#include "PLP_UnitSelection.h"

#include "PLP_EffectContext.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SelectionMarkers.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"

#include "PLCO_UnitType.h"

namespace
{
	// Without the view's effects: the markers are read, no model is made.
	const PLP_EffectContext locNoEffects;
}

// A failed Init of the markers leaves myMarkers null, and the marker methods below then do
// nothing, so a caller may go on without markers after a false. With no effects in the context,
// the shared empty one stands in.
bool PLP_UnitSelection::Init(const Ice* aData)
{
	myMarkers = std::make_unique<PLP_SelectionMarkers>();
	if (!myMarkers->Init(aData, myContext.myDataRoot, myContext.myEffects ? *myContext.myEffects : locNoEffects))
	{
		// Without this reset the null tests below would pass and hand calls to markers whose Init
		// had failed.
		myMarkers.reset();
		return false;
	}
	return true;
}

namespace
{
	// Built anew at each call from the squads selected at that moment, so nothing here has to be
	// updated when the selection changes. The pointers are copied, the squads are not.
	PLP_SelectionMarkers::Squads locMarkedSquads(const std::vector<PLP_PredefinedSquad*>& someSquads)
	{
		return PLP_SelectionMarkers::Squads(someSquads.begin(), someSquads.end());
	}
}

void PLP_UnitSelection::ShowMoveMarker(const QC_Vector3f& aPosition)
{
	if (myMarkers)
		myMarkers->ShowMoveMarker(aPosition);
}

void PLP_UnitSelection::ShowDeniedMarker(const QC_Vector3f& aPosition)
{
	if (myMarkers)
		myMarkers->ShowDeniedMarker(aPosition);
}

void PLP_UnitSelection::ClearMoveMarkers()
{
	if (myMarkers)
		myMarkers->ClearMoveMarkers();
}

void PLP_UnitSelection::ClearCoverPreview()
{
	if (myMarkers)
		myMarkers->ClearCoverPreview();
}

void PLP_UnitSelection::ShowTacticalAidMarker(const QC_Vector3f& aPosition, f32 aDy, f32 aDx)
{
	if (myMarkers)
		myMarkers->ShowTacticalAidMarker(aPosition, aDy, aDx);
}

void PLP_UnitSelection::ShowPickupSpotMarker(const QC_Vector3f& aPosition)
{
	if (myMarkers)
		myMarkers->ShowPickupSpotMarker(aPosition);
}

void PLP_UnitSelection::ShowMoveTargetMarkers()
{
	if (myMarkers)
		myMarkers->ShowMoveTargetMarkers(locMarkedSquads(PrivSelectedSquads()));
}

void PLP_UnitSelection::ShowMoveDirectionMarkers()
{
	if (myMarkers)
		myMarkers->ShowMoveDirectionMarkers(locMarkedSquads(PrivSelectedSquads()));
}

void PLP_UnitSelection::ShowCoverPreview()
{
	if (myMarkers)
		myMarkers->ShowCoverPreview(locMarkedSquads(PrivSelectedSquads()));
}

void PLP_UnitSelection::ShowOrderQueueMarkers()
{
	if (myMarkers)
		myMarkers->ShowOrderQueueMarkers(locMarkedSquads(PrivSelectedSquads()));
}

void PLP_UnitSelection::DrawSelectionOutlines() const
{
	if (myMarkers)
		myMarkers->DrawSelectionOutlines(locMarkedSquads(PrivSelectedSquads()));
}

// Takes an id, so the squad need not be in the selection. The lookup is skipped without markers,
// and an id that finds no squad draws nothing.
void PLP_UnitSelection::DrawSquadOutline(s32 aSquadId) const
{
	if (const PLP_PredefinedSquad* squad = myMarkers ? PrivSquad(aSquadId) : nullptr)
		myMarkers->DrawSquadOutline(*squad);
}

// Turns the ids into marker entries and shows them in one call after the loop. Ids without a unit
// are left out: targets 4 and 9 with 9 gone give one entry. Each unit's model blinks inside the
// loop, as it is found.
void PLP_UnitSelection::PrivMarkUnits(u32 aType, const std::vector<u16>& someTargets, bool aHeadingFlag) const
{
	TVNP_FeedbackMarkerContainer* markers = myMarkers ? myMarkers->GetFeedbackMarkers() : nullptr;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	if (!markers || !table || !markers->IsEnabled(aType))
		return;
	std::vector<TVNP_FeedbackMarkerContainer::Entry> entries;
	for (u16 id : someTargets)
	{
		const PLP_Unit* target = table->GetUnit(id);
		if (!target)
			continue;
		TVNP_FeedbackMarkerContainer::Entry entry;
		entry.myPosition = target->myPosition;
		// A unit without a type still gets its marker, with radius 0.
		entry.myRadius = target->myUnitType ? target->myUnitType->GetRadius() : 0.0f;
		entry.myHeading = aHeadingFlag ? target->myHeading : 0.0f;
		entries.push_back(entry);
		if (target->GetVisualRep())
			markers->BlinkModel(aType, target->GetVisualRep()->GetModel());
	}
	markers->ShowMarkers(aType, true, entries);
}

// The building's place comes from the context's callback, which fills position, radius and model.
// The tests run left to right, so the callback is called only if it is set, and a false from it
// means no marker and no blink.
void PLP_UnitSelection::PrivMarkBuilding(u32 aType, u32 aBuildingKey) const
{
	TVNP_FeedbackMarkerContainer* markers = myMarkers ? myMarkers->GetFeedbackMarkers() : nullptr;
	QC_Vector3f position;
	f32 radius = 0.0f;
	PL3D_Rep* model = nullptr;
	if (!markers || !myContext.myBuildingPlace || !myContext.myBuildingPlace(aBuildingKey, position, radius, model))
		return;
	markers->ShowMarker(aType, true, position, radius, 0.0f, false);
	markers->BlinkModel(aType, model);
}

// For a bare spot on the ground: there is a marker but no model to blink.
void PLP_UnitSelection::PrivMarkPlace(u32 aType, const QC_Vector3f& aPosition, f32 aRadius, f32 aHeading) const
{
	if (TVNP_FeedbackMarkerContainer* markers = myMarkers ? myMarkers->GetFeedbackMarkers() : nullptr)
		markers->ShowMarker(aType, true, aPosition, aRadius, aHeading, false);
}
