/*
 * Turns a unit's data block into a list of ability objects and passes the unit's commands, steps,
 * orders and shots on to them. Creation builds the whole list first and then loads saved records
 * into it, because records find their ability by position. The typed use calls share one template
 * that looks up, cancels, activates and reports, so they differ just in the activation they pass
 * in. The remaining calls walk the list in order and let each ability decide from its own state
 * whether to react.
 */
#include "TVNG_AbilityParasite.h"

#include "Ice.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_CloadAbility.h"
#include "TVNG_HealingAbility.h"
#include "TVNG_ModeAbility.h"
#include "TVNG_Python.h"
#include "TVNG_AbilityShooter.h"
#include "TVNG_SupportAbility.h"

#include <cstring>

namespace
{
	typedef TVNG_AbstractAbility* (*AbilityFactory)(PLG_Unit& aUnit, const Ice* aData);

	// The kinds by the type name of a "mySpecialAbilities" member, in the
	// order they are tested.
	struct Kind
	{
		const char* myTypeName;
		AbilityFactory myFactory;
	};
	// The table pairs each type name with its factory, so a new kind needs a row here as well as
	// its class. Without one its members are skipped by Create.
	const Kind locKinds[] = {
		{"ShooterAbility", &TVNG_SpecialShooter::Create},
		{"CloudAbility", &TVNG_CloadAbility::Create},
		{"HealingAbility", &TVNG_HealingAbility::Create},
		{"SupportAbility", &TVNG_SupportAbility::Create},
		{"ModeAbility", &TVNG_ModeAbility::Create},
	};

	AbilityFactory locFactory(u32 aTypeHash)
	{
		for (const Kind& kind : locKinds)
		{
			// Names are hashed at each lookup because the data gives a member's type as a hash,
			// not as text.
			if (QC_HashString(kind.myTypeName) == aTypeHash)
				return kind.myFactory;
		}
		return nullptr;
	}
}

TVNG_SpecialAbility* TVNG_SpecialAbility::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aData)
{
	const Ice* list = Ice::GetMember(aData, "mySpecialAbilities", Ice::FAIL_LOG);
	if (!list)
		return nullptr;
	TVNG_SpecialAbility* part = new TVNG_SpecialAbility(aUnit, anInstanceId);
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* member = Ice::GetMemberAtIndex(list, i);
		const AbilityFactory factory = locFactory(Ice::GetType(member));
		// A skipped member takes no place in the list. With members shooter, unknown, mode, the
		// mode ability is second and its saved key is 2, not 3.
		if (!factory)
			continue;
		TVNG_AbstractAbility* ability = factory(aUnit, member);
		// On failure the new ability is not in the list yet, so it is deleted here (deleting null
		// does nothing), while deleting the part frees those added earlier.
		if (!ability || !part->myAbilities.Add(ability))
		{
			delete ability;
			delete part;
			return nullptr;
		}
	}
	// The saved states, once every ability exists; a refused record fails
	// the load (FinishLoad), the abilities keep their data's start.
	(void)part->LoadMembers();
	return part;
}

PLG_UnitParasite* TVNG_SpecialAbility::CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return Create(aUnit, anInstanceId, aBlock);
}

TVNG_SpecialAbility* TVNG_SpecialAbility::Of(const PLG_Unit& aUnit)
{
	return dynamic_cast<TVNG_SpecialAbility*>(aUnit.mySpecialAbility);
}

TVNG_SpecialAbility::TVNG_SpecialAbility(PLG_Unit& aUnit, u32 anInstanceId)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<TVNG_SpecialAbility>(anInstanceId)
{
	myAbilities.Init(2, 2);
}

TVNG_SpecialAbility::~TVNG_SpecialAbility()
{
	// The index is signed so that the loop can end below zero. An empty list starts at -1 and
	// deletes nothing.
	for (s32 i = myAbilities.Count() - 1; i >= 0; --i)
		delete myAbilities[i];
	myAbilities.Clear();
}

bool TVNG_SpecialAbility::Update()
{
	for (TVNG_AbstractAbility* ability : myAbilities)
		ability->Update();
	return true;
}

TVNG_AbstractAbility* TVNG_SpecialAbility::GetAbility(u32 anAbilityId) const
{
	// The scan stops at the first match, so of two abilities with the same id the later one cannot
	// be reached through the use operations.
	for (TVNG_AbstractAbility* ability : myAbilities)
	{
		if (ability->GetAbilityId() == anAbilityId)
			return ability;
	}
	return nullptr;
}

template <typename Activation>
bool TVNG_SpecialAbility::PrivUse(u32 anAbilityId, Activation anActivation)
{
	TVNG_AbstractAbility* found = GetAbility(anAbilityId);
	if (!found)
		return false;
	// The lookup comes first, so an unknown id leaves pending abilities alone. Cancelling must
	// precede the activation: a pending shooter that has not fired goes back to READY here and can
	// take the new target, whereas PrivFire starts nothing in another state. A refused activation
	// does not bring the cancelled ones back.
	CancelAllPending();
	if (!anActivation(*found))
		return false;
	// The script hears of the use after the activation has changed the ability's state, and hears
	// nothing of a refusal.
	PrivRaiseFired(*found);
	return true;
}

bool TVNG_SpecialAbility::UseAbility(u32 anAbilityId)
{
	return PrivUse(anAbilityId, [](TVNG_AbstractAbility& anAbility) { return anAbility.Activate(); });
}

bool TVNG_SpecialAbility::UseAbilityOnProp(u32 anAbilityId, TVNG_GameObject_Destroyable& aProp)
{
	return PrivUse(anAbilityId, [&aProp](TVNG_AbstractAbility& anAbility) { return anAbility.Activate(aProp); });
}

bool TVNG_SpecialAbility::UseAbilityOnBuilding(u32 anAbilityId, PLG_OrderBuilding& aBuilding)
{
	return PrivUse(anAbilityId, [&aBuilding](TVNG_AbstractAbility& anAbility) { return anAbility.Activate(aBuilding); });
}

bool TVNG_SpecialAbility::UseAbilityOnUnit(u32 anAbilityId, PLG_Unit& aTarget)
{
	return PrivUse(anAbilityId, [&aTarget](TVNG_AbstractAbility& anAbility) { return anAbility.Activate(aTarget); });
}

bool TVNG_SpecialAbility::UseAbilityOnPosition(u32 anAbilityId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	return PrivUse(anAbilityId,
		[&aPosition, &aDirection](TVNG_AbstractAbility& anAbility) { return anAbility.Activate(aPosition, aDirection); });
}

bool TVNG_SpecialAbility::EndProcessing(u32 anAbilityId)
{
	TVNG_AbstractAbility* ability = GetAbility(anAbilityId);
	return ability && ability->EndProcessing();
}

void TVNG_SpecialAbility::PrivRaiseFired(const TVNG_AbstractAbility& anAbility) const
{
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallAbilityEvent("OnSpecialAbilityFired", myUnit->GetUnitId(), anAbility.GetAbilityId());
}

void TVNG_SpecialAbility::SendStates()
{
	for (TVNG_AbstractAbility* ability : myAbilities)
		ability->SendState();
}

void TVNG_SpecialAbility::CancelAllPending()
{
	for (TVNG_AbstractAbility* ability : myAbilities)
		ability->CancelPending();
}

void TVNG_SpecialAbility::OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft)
{
	// The shot goes to every ability, since the part does not know which shooter belongs to which;
	// the shooter ability compares the name hash itself.
	for (TVNG_AbstractAbility* ability : myAbilities)
		ability->OnShooterFired(aShooterNameHash, aRoundsLeft);
}

// ---------------------------------------------------------------------------
// Saved state

bool TVNG_SpecialAbility::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myAbilities.Count(); ++i)
	{
		// Keys start at 1, which leaves 0 free to be refused on loading. Changing the order of the
		// list in the data changes which ability a key means, and the id stored in the record then
		// exposes the mismatch.
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourAbilityRecordName, u32(i + 1));
		if (!record)
			return false;
		myAbilities[i]->WriteSaved(*record);
	}
	return true;
}

bool TVNG_SpecialAbility::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const u32 key = aMember.GetKey();
	// The order of the tests matters: the key is checked before it becomes an index, since key 0
	// less 1 would wrap around. With three abilities, keys 1 to 3 reach indices 0 to 2 and key 4
	// is refused before ReadSaved is called.
	if (std::strcmp(aMember.GetTypeName(), ourAbilityRecordName) != 0 || key == 0 || key > u32(myAbilities.Count()) ||
		!myAbilities[s32(key - 1)]->ReadSaved(aMember))
	{
		QC_ERROR("TVNG_SpecialAbility::CreateDynamicMember(): unit %d: saved ability record %s(%u) refused", s32(myUnit->GetUnitId()),
			aMember.GetTypeName(), key);
		return false;
	}
	return true;
}
