// The special ability commands: a player uses an ability of one of its
// units (untargeted, at a position and direction, on a unit, a building or
// a prop) or ends its processing. The unit id names the unit, the value the
// ability (its id, TVNG_AbstractAbility::GetAbilityId).
//
// The sender is checked as for every unit order (PLG_GameUnitCommands.cpp):
// a sender outside the match is ignored, a spectator is removed as a kick
// ("ERROR! - recieved command from spectator. Removing Player"), a sender
// that names another player's unit is removed with a reason naming the
// command, and a position or direction that is no finite number refuses the
// command (PLG_Game::PrivAreFinite). A unit that does not exist (any more) is
// logged ("ERROR! - Units does not exist") and ignored, as is a missing
// target, a unit without abilities and one that lives in a building, which
// uses none. Each refusal logs one line. After a targeted or positioned use
// the unit's order queue is emptied.
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Debug.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_AbilityParasite.h"

#include <bit>

namespace
{
	const char* const locNoUnitText = "ERROR! - Units does not exist";
	const char* const locNoPropText = "ERROR! - Prop does not exist";
	const char* const locNoBuildingText = "PLG_Game::UseSpecialAbilityOnBuilding(): no such building";
	// The ability commands are not counted per slot.
	constexpr s32 locNotCounted = -1;

	// The end of a targeted use: a missing target is logged with
	// aMissingText and ignored; else aUse acts on it and the unit's order
	// queue is emptied. True.
	template <typename Target, typename Use>
	bool locUseOn(TVNG_SpecialAbility& anAbilities, Target* aTarget, const char* aMissingText, Use aUse)
	{
		if (!aTarget)
		{
			QC_LOG("%s", aMissingText);
			return true;
		}
		(void)aUse(*aTarget);
		(void)anAbilities.GetUnit()->ClearOrderQueue();
		return true;
	}
}

TVNG_SpecialAbility* PLG_Game::PrivAbilityUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, const char* aNotOwnerReason, bool& aResult)
{
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, locNotCounted, aUnitId, aNotOwnerReason, aResult, nullptr, locNoUnitText);
	if (!unit)
		return nullptr;
	TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(*unit);
	if (!abilities || unit->IsInsideBuilding())
	{
		QC_LOG("PLG_Game: unit %u uses no special ability %s", u32(aUnitId), abilities ? "inside a building" : "(it has none)");
		return nullptr;
	}
	return abilities;
}

bool PLG_Game::UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	if (TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::UseSpecialAbility(): Not units owner", result))
		(void)abilities->UseAbility(anAbilityId);
	return result;
}

bool PLG_Game::UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX,
	f32 aDirectionY, u32 aDirectionZBits)
{
	const Scope enteredMatch(*this);
	// The direction's third value travels as the bits of a float.
	const QC_Vector3f position(aX, aY, aZ);
	const QC_Vector3f direction(aDirectionX, aDirectionY, std::bit_cast<f32>(aDirectionZBits));
	if (!PrivAreFinite("UseSpecialAbility", { position.x, position.y, position.z, direction.x, direction.y, direction.z }))
		return true;
	bool result = true;
	TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::UseSpecialAbility(): Not units owner", result);
	if (!abilities)
		return result;
	(void)abilities->UseAbilityOnPosition(anAbilityId, position, direction);
	(void)abilities->GetUnit()->ClearOrderQueue();
	return true;
}

bool PLG_Game::UseSpecialAbilityOnUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u16 aTargetUnitId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::UseSpecialAbilityOnUnit(): Not units owner", result);
	if (!abilities)
		return result;
	return locUseOn(*abilities, PrivCommandUnit(aTargetUnitId), locNoUnitText,
		[abilities, anAbilityId](PLG_Unit& aTarget) { return abilities->UseAbilityOnUnit(anAbilityId, aTarget); });
}

bool PLG_Game::UseSpecialAbilityOnBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u32 aBuildingId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::UseSpecialAbilityOnBuilding(): Not units owner", result);
	if (!abilities)
		return result;
	PLG_OrderBuilding* building = PrivFindBuilding(aBuildingId);
	return locUseOn(*abilities, building && building->GetBuildingObject() ? building : nullptr, locNoBuildingText,
		[abilities, anAbilityId](PLG_OrderBuilding& aTarget) { return abilities->UseAbilityOnBuilding(anAbilityId, aTarget); });
}

bool PLG_Game::UseSpecialAbilityOnProp(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId, u32 aPropId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::UseSpecialAbilityOnProp(): Not units owner", result);
	if (!abilities)
		return result;
	return locUseOn(*abilities, myDestroyables ? myDestroyables->FindByObjectId(aPropId) : nullptr, locNoPropText,
		[abilities, anAbilityId](TVNG_GameObject_Destroyable& aTarget) { return abilities->UseAbilityOnProp(anAbilityId, aTarget); });
}

bool PLG_Game::EndProcessingSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbilityId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	if (TVNG_SpecialAbility* abilities = PrivAbilityUnit(aPlayer, aUnitId, "PLG_Game::EndProcessingSpecialAbility(): Not units owner", result))
		(void)abilities->EndProcessing(anAbilityId);
	return result;
}
