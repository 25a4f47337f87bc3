/*
 * Runs a bridge through damage, destruction, repair and saving. Create builds the list of repair
 * entries, one for each repair link whose prop type is known, and then restores saved state.
 * Damage arrives through the inherited destroyable code, which calls back into OnDestroyed and
 * DivizizarState here. Repair picks an entry by faction, and from then on myCurrentRepair supplies
 * the armour and the reported faction and selects which destruction path runs. myRepairIndex is
 * the form of that pointer that can be saved, so the two must change together.
 */
#include "TVNG_Bridge.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Game.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_Python.h"
#include "TVNG_Root.h"
#include "TVNO_Hull.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"

#include <cstring>

namespace
{
	// The one dynamic member each of the bridge's records saves.
	const char* const locNameMember = "myName";
	constexpr s32 locNoRepair = -1;
	constexpr s32 locRepairGrowth = 3;
}

TVNG_Bridge* TVNG_Bridge::Create(const TVNO_PropType& aType, const TVNO_PropTypeSet& aTypes, u32 anObjectId, const QC_Vector3f& aPosition,
	const QC_Vector3f& anAngles, TVNO_CollisionObject* aShape, u32 anInstanceId)
{
	TVNG_Bridge* bridge = new TVNG_Bridge(aType, anObjectId, aPosition, anAngles, aShape, anInstanceId);
	// Building the list can fail, which a constructor could not report by its return value, so it
	// is a separate step. It must also come before PrivLoad, which checks the saved index against
	// the finished list.
	if (!bridge->PrivBuildRepairProperties(aTypes))
	{
		delete bridge;
		return nullptr;
	}
	bridge->PrivLoad();
	return bridge;
}

TVNG_Bridge::TVNG_Bridge(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles,
	TVNO_CollisionObject* aShape, u32 anInstanceId)
	: TVNG_GameObject_Destroyable_Path(aPosition, anAngles, aType, anObjectId, aShape, anInstanceId, false)
	, PLCO_Persistent<TVNG_Bridge>(anInstanceId)
	, myCurrentRepair(nullptr)
	, myRepairHull(nullptr)
	, myRepairIndex(locNoRepair)
{
	(void)myRepairProperties.Init(0, locRepairGrowth);
	// The base is named because the destroyable part has a persistent record of its own, and an
	// unqualified call would be ambiguous. Health is registered in both records and points to the
	// same field.
	PLCO_Persistent<TVNG_Bridge>::AddMemoryMember("myHealth", &myHealth);
	PLCO_Persistent<TVNG_Bridge>::AddMemoryMember("myRepairIndex", &myRepairIndex);
}

TVNG_Bridge::~TVNG_Bridge()
{
	// The entries only borrow this hull, so it is freed once here and not per entry.
	delete myRepairHull;
}

bool TVNG_Bridge::PrivBuildRepairProperties(const TVNO_PropTypeSet& aTypes)
{
	const QC_GrowingArray<TVNO_PropType::RepairLink>& links = GetPropType().GetRepairLinks();
	for (s32 i = 0; i < links.Count(); ++i)
	{
		const TVNO_PropType* repairType = aTypes.FindType(links[i].myRepairPropType);
		// Links to unknown types are skipped, so an entry's index can be lower than its link's: if
		// link 0 is unknown, link 1 becomes entry 0. The saved repair index counts entries, not
		// links.
		if (!repairType)
			continue;
		RepairProperty entry;
		entry.myRepairType = repairType;
		entry.myBlockingHull = GetBlockingHull();
		entry.myFactionId = links[i].myTeam;
		entry.myArmour = repairType->GetArmor();
		entry.myHealth = repairType->GetHealth();
		if (myRepairProperties.Count() == 0)
		{
			// The first entry's repair prop gives the walkable area of every
			// repair: the footprints of its cutting boxes.
			TVNO_Hull* blocking = nullptr;
			const HullResult result = BuildFileHulls(repairType->GetPhysModel(), *GetPosition(), GetHeading(), blocking, myRepairHull);
			// Only the repair hull is kept from this call. The blocking hull is freed before the
			// result is checked, so the failure path does not leak it.
			delete blocking;
			if (result == HULLS_FILE_FAILED || result == HULLS_NO_BOXES)
			{
				QC_ERROR("TVNG_Bridge::Create(): the repair prop's physics file '%s' cannot be read", repairType->GetPhysModel());
				return false;
			}
		}
		entry.myRepairHull = myRepairHull;
		if (!myRepairProperties.Add(entry))
			return false;
	}
	return myRepairProperties.Count() > 0;
}

void TVNG_Bridge::PrivLoad()
{
	if (!PLCO_PersistenceManager::IsLoading())
		return;
	(void)TVNG_GameObject_Destroyable::LoadMembers();
	(void)PLCO_Persistent<TVNG_Bridge>::LoadMembers();
	if (myRepairIndex == locNoRepair)
		return;
	// With two entries the accepted indices are 0 and 1. Anything else is reported as a load
	// failure and reset, since it would point outside the list.
	if (myRepairIndex < 0 || myRepairIndex >= myRepairProperties.Count())
	{
		QC_ERROR("TVNG_Bridge: bridge %u: saved repair entry %d does not exist, refused", GetObjectId(), myRepairIndex);
		PLCO_PersistenceManager::NoteLoadFailure();
		myRepairIndex = locNoRepair;
		return;
	}
	// This points into the list's own storage, so entries must not be added once Create has
	// finished. Health is not taken from the entry here, because the loaded value may include
	// later damage.
	myCurrentRepair = &myRepairProperties[myRepairIndex];
	myArmour = myCurrentRepair->myArmour;
}

bool TVNG_Bridge::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	// This and the three tests below call the static object directly, because the destroyable's
	// versions report no hit once the state is destroyed.
	return TVNG_GameObject_Static::IntersectThickSegment(aStart, anEnd, aThickness, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_Bridge::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return TVNG_GameObject_Static::IntersectSegment(aStart, anEnd, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_Bridge::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return TVNG_GameObject_Static::TouchesThickSegment(aStart, anEnd, aThickness, aFlags, anAsker);
}

bool TVNG_Bridge::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return TVNG_GameObject_Static::TouchesSegment(aStart, anEnd, aFlags, anAsker);
}

bool TVNG_Bridge::SendStateTo(PLCO_IPlayer& aPlayer)
{
	return aPlayer.RepairablePropDamaged(s32(GetObjectId()), myState, myHealth, GetRepairFactionId(), false);
}

void TVNG_Bridge::DivizizarState(s32 aFlag)
{
	if (PLG_Game* game = TVNG_Root::ourGame)
		game->GetPlayers().RepairablePropDamaged(s32(GetObjectId()), myState, myHealth, GetRepairFactionId(), aFlag != 0);
}

void TVNG_Bridge::OnDestroyed()
{
	// Without an earlier repair the original deck is what falls, which the base class handles.
	// With one, the units and the navigation cut are handled here, and both are skipped during a
	// load. The script event below is sent in either case.
	if (!myCurrentRepair)
		TVNG_GameObject_Destroyable_Path::OnDestroyed();
	else if (!PLCO_PersistenceManager::IsLoading())
	{
		// The area is the bridge's bounding rectangle in x and z, so height plays no part in who
		// is killed.
		if (PLG_UnitContainer* units = PLG_UnitContainer::ourInstance)
			units->KillAllUnitsInArea(GetBoundsMin().x, GetBoundsMin().z, GetBoundsMax().x, GetBoundsMax().z);
		ApplyDeathHulls(myCurrentRepair->myBlockingHull, nullptr);
	}
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnBridgeDestroyed", "i", s32(GetObjectId()));
}

const TVNG_Bridge::RepairProperty* TVNG_Bridge::PrivFindRepairProperty(s32 aFactionId) const
{
	for (const RepairProperty& entry : myRepairProperties)
	{
		if (entry.myFactionId == aFactionId)
			return &entry;
	}
	QC_ERROR("Could not find repair property for faction (%i)", aFactionId);
	// Entry 0 exists because Create discards a bridge whose list is empty.
	return &myRepairProperties[0];
}

bool TVNG_Bridge::Repair(s32 aFactionId)
{
	if (myState != STATE_DESTROYED)
		return false;
	myCurrentRepair = PrivFindRepairProperty(aFactionId);
	// The state is set directly because UpdateDamageState returns at once for a destroyed object
	// and could not bring it back.
	myState = STATE_INTACT;
	TVNG_NavMeshManager* manager = TVNG_NavMeshManager::ourInstance;
	if (myCurrentRepair->myRepairHull && manager)
	{
		for (s32 pathType = 0; pathType < ourPathTypeCount; ++pathType)
			(void)manager->AddPathHull(*myCurrentRepair->myRepairHull, pathType);
	}
	ReportRepair(aFactionId);
	return true;
}

void TVNG_Bridge::ReportRepair(s32 aFactionId)
{
	myCurrentRepair = PrivFindRepairProperty(aFactionId);
	// The distance from the first entry is the index to save: the third entry gives 2.
	myRepairIndex = s32(myCurrentRepair - &myRepairProperties[0]);
	myArmour = myCurrentRepair->myArmour;
	// The maximum health is left alone. If it is 1000 and the repair gives 500, players are told
	// state 0 now, but the next recomputation at 500 gives the damaged state, as 500 is below 66
	// percent.
	myHealth = myCurrentRepair->myHealth;
	if (PLG_Game* game = TVNG_Root::ourGame)
		game->GetPlayers().RepairablePropDamaged(s32(GetObjectId()), STATE_INTACT, myHealth, myCurrentRepair->myFactionId, true);
}

bool TVNG_Bridge::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	return aLump.PersistDynamicMember(locNameMember, GetObjectId()) != nullptr;
}

bool TVNG_Bridge::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	// Both the member name and the object id must match, so a record saved for another bridge is
	// not applied to this one.
	if (std::strcmp(aMember.GetTypeName(), locNameMember) != 0 || aMember.GetKey() != GetObjectId())
		return false;
	// An untouched bridge needs no recomputation or message. One loaded as destroyed passes this
	// test, but UpdateDamageState returns early for it, so OnDestroyed does not run again.
	if (myHealth != myMaxHealth || myState != STATE_INTACT)
		UpdateDamageState();
	return true;
}
