/*
 * Keeps one repair variant per faction of a destroyable bridge and swaps its model and walkable
 * ground as events arrive. Init builds the variants from the type's repair links; their models
 * start hidden and no ground is in the map yet. SetBridgeState is the entry for events: it stores
 * the health, lets Repair pick the faction's variant, then exchanges deck and ruin in the map's
 * ground objects. The removed flag beside each ground object records whether the map still lists
 * it, and the destructor depends on it. MarkActive and IsHealthBarShown share the game clock to
 * time the health bar.
 */
#include "TVNP_Bridge.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "TVNO_GetYObject.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_DeathEffect.h"
#include "PLP_WorldTransform.h"

#include <cstring>

// A failed Init may leave some variants built; deleting the bridge then frees them through the
// destructor.
TVNP_Bridge* TVNP_Bridge::Create(const QC_Vector3f& aPosition, TVNO_PropType& aType, s32 anId, const QC_Matrix33& aRotation,
	const f32 (&aColour)[3], u8 anAlpha, const char* aName, TVNO_PropTypeSet& aTypes)
{
	TVNP_Bridge* bridge = new TVNP_Bridge(anId, aType, aName, aPosition, aTypes);
	if (bridge->Init(aPosition, aRotation, aColour, anAlpha, nullptr))
		return bridge;
	delete bridge;
	return nullptr;
}

TVNP_Bridge::TVNP_Bridge(s32 anId, TVNO_PropType& aType, const char* aName, const QC_Vector3f& aPosition, TVNO_PropTypeSet& aTypes)
	: TVNP_Prop(anId, aType, aName, aPosition)
	, myTypes(aTypes)
{
	(void)myVariants.Init(3, 3);
}

TVNP_Bridge::~TVNP_Bridge()
{
	// Ground objects leave the map before they are deleted, since the map holds plain pointers to
	// them. Variant has no destructor of its own, so its pointers must be freed here by hand.
	for (Variant& variant : myVariants)
	{
		PrivRemoveGround(variant.myIntact, variant.myIntactRemovedFlag);
		PrivRemoveGround(variant.myRuin, variant.myRuinRemovedFlag);
		TVNO_GetYObject::DeleteInstance(variant.myIntact);
		TVNO_GetYObject::DeleteInstance(variant.myRuin);
		delete variant.myRep;
		delete variant.myDeathEffect;
	}
	myVariants.Clear();
}

void TVNP_Bridge::PrivAddGround(TVNO_GetYObject* anObject, bool& aRemovedFlag)
{
	if (!anObject)
		return;
	if (PLCO_Map* map = PLCO_Map::GetInstance())
		map->AddGroundObject(anObject);
	// The flag is cleared even when there is no map; a later PrivRemoveGround then just sets it
	// again.
	aRemovedFlag = false;
}

void TVNP_Bridge::PrivRemoveGround(TVNO_GetYObject* anObject, bool& aRemovedFlag)
{
	if (!anObject)
		return;
	// The flag makes a second removal harmless: SetBridgeState and the destructor may both ask for
	// an object that Repair has already taken out.
	if (!aRemovedFlag)
	{
		if (PLCO_Map* map = PLCO_Map::GetInstance())
			map->RemoveGroundObject(anObject);
	}
	aRemovedFlag = true;
}

bool TVNP_Bridge::Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha, const Ice* anInstance)
{
	// 1. - 2.
	if (!TVNP_Prop::Init(aPosition, aRotation, aColour, anAlpha, anInstance))
		return false;
	const QC_GrowingArray<TVNO_PropType::RepairLink>& links = myType.GetRepairLinks();
	if (links.Count() == 0)
		return false;
	// 3. One variant per link.
	const QC_Matrix44 transform = PLP_WorldTransform(aPosition, aRotation);
	for (const TVNO_PropType::RepairLink& link : links)
	{
		// A link whose prop type is not found still adds an entry, with faction -1 and null
		// pointers, so the variants keep the order of the links. Adding copies the pointers, and
		// from then on the array's entry is the one that owns them.
		Variant variant;
		variant.myType = myTypes.FindType(link.myRepairPropType);
		if (variant.myType)
		{
			variant.myFaction = link.myTeam;
			PL3D_World* world = PL3D_World::ourInstance;
			const char* model = variant.myType->GetVisualModel();
			if (world && model && model[0])
			{
				PL3D_ModelDesc desc;
				std::strncpy(desc.myModelFile, model, sizeof(desc.myModelFile) - 1);
				desc.myDataFlag = true;
				const f32 position[3] = { aPosition.x, aPosition.y, aPosition.z };
				variant.myRep = world->CreateProp(desc, position, aRotation, nullptr);
				if (variant.myRep)
					variant.myRep->SetVisible(false);
			}
			// The ruin from the first model of the variant's death effect,
			// the deck from its ground model.
			variant.myDeathEffect = TVNP_DeathEffect::Create(variant.myType->GetData(), s32(link.myRepairPropType), false);
			if (variant.myDeathEffect && variant.myDeathEffect->GetModels().Count() > 0)
			{
				const std::string& ruin = variant.myDeathEffect->GetModels()[0].myGetYFile;
				if (!ruin.empty())
					variant.myRuin = TVNO_GetYObject::CreateInstance(transform, ruin.c_str());
			}
			const char* deck = variant.myType->GetGetYModel();
			if (deck && deck[0])
				variant.myIntact = TVNO_GetYObject::CreateInstance(transform, deck);
			// Each variant found overwrites both values, so the last one counts: links with 500
			// and then 800 health leave 800.
			myHealth = variant.myType->GetHealth();
			myMaxHealth = myHealth;
		}
		(void)myVariants.Add(variant);
	}
	// 4.
	myCurrentRep = myRep;
	return myVariants.Count() > 0;
}

// Runs while myDamageState still holds the state before the event, because that state tells which
// ground object of the old variant is in the map. SetBridgeState therefore stores the new state
// only at its end. For example, a standing bridge of faction 1 destroyed under faction 2 first
// loses variant 1's deck here, and then the caller adds variant 2's ruin.
void TVNP_Bridge::Repair(s32 aFaction)
{
	if (aFaction == myCurrentFaction)
	{
		myInitialisedFlag = true;
		return;
	}
	// 1. The old variant's ground for the state leaves the map.
	if (myCurrentFaction != -1 && myCurrentVariant >= 0)
	{
		if (myCurrentRep && myCurrentRep->IsVisibleFlag())
			myCurrentRep->SetVisible(false);
		Variant& old = myVariants[myCurrentVariant];
		if (myDamageState == STATE_STANDING)
			PrivRemoveGround(old.myIntact, old.myIntactRemovedFlag);
		else if (myDamageState == STATE_DESTROYED)
			PrivRemoveGround(old.myRuin, old.myRuinRemovedFlag);
	}
	// 2.
	s32 chosen = -1;
	// The first match ends the loop, so of two links with the same team the earlier one is used.
	for (s32 i = 0; i < myVariants.Count() && chosen < 0; ++i)
		chosen = myVariants[i].myFaction == aFaction ? i : -1;
	if (chosen < 0)
	{
		QC_LOG("Tried to repair bridge with a unknown faction (%i)", aFaction);
		chosen = 0;
	}
	myCurrentVariant = chosen;
	// Takes the variant's own faction, not the one asked for. If faction 7 has no variant and
	// variant 0 belongs to faction 1, this becomes 1, and a later request for 7 searches and logs
	// again.
	myCurrentFaction = myVariants[chosen].myFaction;
	// 3.
	if (PL3D_Rep* rep = myVariants[chosen].myRep)
	{
		// The prop's own model gives way to the variant's; a variant without a model leaves
		// myCurrentRep as it was.
		if (myRep)
			myRep->SetVisible(false);
		myCurrentRep = rep;
		if (!rep->IsVisibleFlag())
		{
			rep->SetVisible(true);
			rep->SetAlpha(255);
		}
	}
	// 4.
	myInitialisedFlag = true;
}

void TVNP_Bridge::SetBridgeState(s32 aFaction, s32 aHealth, s32 aState, bool anEffectsFlag)
{
	// 1. - 3.
	myHealth = aHealth;
	// Done before the early returns, so an event that repeats the current state still updates the
	// health and renews the bar.
	MarkActive(QI_Time::ourCurrentTime);
	// Without a faction there is no variant to choose, so the event is handled as a plain prop's
	// damage state.
	if (aFaction == -1)
	{
		SetDamageState(aState, anEffectsFlag);
		return;
	}
	if (aState == myBridgeState)
		return;
	myBridgeState = aState;
	if (aState == STATE_STANDING)
	{
		// 4. The deck replaces the ruin.
		Repair(aFaction);
		// Valid only after Repair, which may have changed myCurrentVariant.
		Variant& variant = myVariants[myCurrentVariant];
		PrivRemoveGround(variant.myRuin, variant.myRuinRemovedFlag);
		PrivAddGround(variant.myIntact, variant.myIntactRemovedFlag);
	}
	else if (aState == STATE_DESTROYED)
	{
		// 5. The ruin replaces the deck.
		Repair(aFaction);
		Variant& variant = myVariants[myCurrentVariant];
		PrivRemoveGround(variant.myIntact, variant.myIntactRemovedFlag);
		PrivAddGround(variant.myRuin, variant.myRuinRemovedFlag);
		StopConstantSound();
		if (anEffectsFlag)
			PlayDeathEffect(variant.myDeathEffect, myCurrentRep);
	}
	// 7.
	if (myCurrentRep)
		PL3D_SetAnimationState(*myCurrentRep, GetStateName(aState), QI_Time::ourCurrentTime);
	myDamageState = aState;
}

// For example, with requests coming each frame from 10.0 the hold starts at 10.0 and the bar stays
// hidden until 10.15; the next request after that shows it. If the last request comes at 12.0, the
// bar is gone once the time passes 12.2, and a new request has to wait out the hold again.
bool TVNP_Bridge::IsHealthBarShown()
{
	const f32 now = QI_Time::ourCurrentTime;
	// 1. The last request is too old: the bar goes.
	if (myBarRequestTime + 0.2f < now)
	{
		myBarHoldStart = 0.0f;
		myBarShownFlag = false;
		return false;
	}
	// 2. - 3. The hold runs for 0.15 s.
	if (myBarHoldStart == 0.0f)
		myBarHoldStart = now;
	if (now < myBarHoldStart + 0.15f)
	{
		myBarShownFlag = false;
		return false;
	}
	// 4. - 5.
	myBarShownFlag = myBarShownFlag || myBarRequestTime == now;
	return myBarShownFlag;
}

// This and the next two name the meshed base class explicitly, which bypasses any override in
// TVNP_Prop, so the damage state cannot take the bridge out of hit tests there.
bool TVNP_Bridge::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return TVNP_GameObject_Meshed::IntersectSegment(aStart, anEnd, aHit, aNormal);
}

bool TVNP_Bridge::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
	u32 aFlags) const
{
	return TVNP_GameObject_Meshed::IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial, aFlags);
}

bool TVNP_Bridge::IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const
{
	return TVNP_GameObject_Meshed::IsSegmentBlocked(aStart, anEnd, aFlags);
}
