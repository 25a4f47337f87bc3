/*
 * Gives a unit its special abilities on the client: Create builds ability objects from the unit's
 * data list, and the part then passes each state report to the ability with the matching id. An
 * ability keeps its state beside the times at which that state began and should end, all read from
 * one clock. Uses travel the other way, from the ability classes through PrivSend to the shared
 * ourCommands, and sending one leaves the state as it is. No timer ends a recharge here: only
 * Enable sets the ready state. Within a frame the area models must be shown before EndFrame, which
 * fades both when neither was asked for.
 */
#include "TVNP_SpecialAbility.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitEffects.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "PLP_GenericModel.h"


namespace
{
	constexpr f32 locSwapFade = 0.3f;
	// Shorter than the swap fade; used when the ability itself goes away with a model still up.
	constexpr f32 locDestroyFade = 0.2f;
	// The area models' ids in the effect container.
	constexpr s32 locAreaModelId = 0x50000000;

	f32 locAbilityNow()
	{
		return QI_Time::ourCurrentTime;
	}

	bool locFlag(const Ice* aNode, const char* aName)
	{
		// Any non-zero value counts as set, negative ones included.
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode) != 0;
	}

	std::string locAbilityText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		// A std::string must not be built from null, so a null answer becomes the empty text.
		return text ? text : "";
	}

	std::u16string locLocText(const Ice* aNode, const char* aName)
	{
		const char16_t* text = Ice::GetMemberValueLocString(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : u"";
	}

	// The ability class of a "mySpecialAbilities" entry's type; null for a
	// type the client does not show.
	TVNP_AbstractAbility* locMake(const Ice* anEntry, PLP_Unit& aUnit)
	{
		// The caller owns the new object and still has to Load it. A new ability type needs its
		// own test in this chain, or Create passes over its entries without a log line.
		if (Ice::IsType(anEntry, "ShooterAbility"))
			return new TVNP_ShooterAbility(aUnit);
		if (Ice::IsType(anEntry, "HealingAbility"))
			return new TVNP_HealingAbility(aUnit);
		if (Ice::IsType(anEntry, "CloudAbility"))
			return new TVNP_CloudAbility(aUnit);
		if (Ice::IsType(anEntry, "SupportAbility"))
			return new TVNP_SupportAbility(aUnit);
		if (Ice::IsType(anEntry, "ModeAbility"))
			return new TVNP_ModeAbility(aUnit);
		return nullptr;
	}
}

// ---------------------------------------------------------------------------
// TVNP_AbstractAbility

TVNP_AbstractAbility::TVNP_AbstractAbility(PLP_Unit& aUnit)
	: myUnit(aUnit)
{
}

// The models belong to the effect container, so they are handed back to fade out and not deleted
// here. The unit must still be alive at this point, as its container is reached through myUnit.
TVNP_AbstractAbility::~TVNP_AbstractAbility()
{
	PrivFade(myPositiveModel, locDestroyFade);
	PrivFade(myNegativeModel, locDestroyFade);
}

// Rules, times and range come from aData itself, the look and the texts from its visual child. A
// failed load leaves the fields read so far in place, so the object must then be thrown away, as
// Create does.
bool TVNP_AbstractAbility::Load(const Ice* aData)
{
	myRechargeTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRechargeTime", aData);
	myInitRechargeTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myInitRechargeTime", aData);
	myId = Ice::GetName(aData);
	myRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRange", aData);
	// Squared once so that IsInRange needs no root: a range of 30 is kept as 900. The sign is
	// lost, which is why IsInRange tests myRange and not this value for "no limit".
	myRange2 = myRange * myRange;
	myCanTargetAreaFlag = locFlag(aData, "myCanTargetAreaFlag");
	myCanTargetUnitFlag = locFlag(aData, "myCanTargetUnitFlag");
	myCanTargetInfantryUnitFlag = locFlag(aData, "myCanTargetInfantryUnitFlag");
	myCanTargetArmorUnitFlag = locFlag(aData, "myCanTargetArmorUnitFlag");
	myCanTargetCopterUnitFlag = locFlag(aData, "myCanTargetCopterUnitFlag");
	myCanTargetHeavyArmorFlag = locFlag(aData, "myCanTargetHeavyArmorFlag");
	myCanTargetBuildingFlag = locFlag(aData, "myCanTargetBuildingFlag");
	myIgnoreTypeInFocusFlag = locFlag(aData, "myIgnoreTypeInFocusFlag");
	const Ice* visual = Ice::GetMember(aData, "myVisualRep", Ice::FAIL_SILENT);
	if (!visual)
	{
		QC_ERROR("ARTTEAM: special ability %u has no myVisualRep", myId);
		return false;
	}
	myHighlightTargetFlag = locFlag(visual, "myHighlightTargetFlag");
	myGuiIconPrefab = locAbilityText(visual, "myGuiIconPrefab");
	myRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", visual);
	myHighlightAreaFlag = locFlag(visual, "myHighlightAreaFlag");
	myAreaPositiveQrbFile = locAbilityText(visual, "myAreaPositiveQrbFile");
	myAreaNegativeQrbFile = locAbilityText(visual, "myAreaNegativeQrbFile");
	myHighlightUnitFlag = locFlag(visual, "myHighlightUnitFlag");
	mySnapToUnitFlag = locFlag(visual, "mySnapToUnitFlag");
	mySnapToBuildingFlag = locFlag(visual, "mySnapToBuildingFlag");
	myHighlightBuildingFlag = locFlag(visual, "myHighlightBuildingFlag");
	myCanTargetEnemyFlag = locFlag(aData, "myCanTargetEnemyFlag");
	myCanTargetFriendlyFlag = locFlag(aData, "myCanTargetFriendlyFlag");
	myName = locLocText(visual, "myName");
	myInfo = locLocText(visual, "myInfo");
	const std::string type = locAbilityText(visual, "myType");
	// Only the exact text "OFFENSIVE" makes an ability offensive; a missing or different text
	// counts as defensive.
	myDefensiveFlag = type != "OFFENSIVE";
	const std::string cursor = locAbilityText(visual, "myCursor");
	// An unknown or missing cursor name falls back to the attack cursor.
	myCursor = cursor == "HEAL" ? CURSOR_HEAL : cursor == "DEPLOY" ? CURSOR_DEPLOY : CURSOR_ATTACK;
	// The state stays at its initial recharging value, with this as the expected end: loaded at
	// time 100 with an initial recharge of 15, the ready time is 115.
	myReadyTime = locAbilityNow() + myInitRechargeTime;
	return true;
}

bool TVNP_AbstractAbility::IsInRange(const QC_Vector3f& aPosition) const
{
	if (myRange <= 0.0f)
		return true;
	// The comparison is strict, so a place exactly at the range is out: with range 30, a squared
	// distance of 900 fails against 900.
	return (aPosition - myUnit.myPosition).Length2() < myRange2;
}

f32 TVNP_AbstractAbility::GetRechargeDuration() const
{
	const s32 level = myUnit.myExperienceLevel;
	const f32 typeFactor = myUnit.myUnitType ? myUnit.myUnitType->GetReloadTimeMultiplier(level) : 1.0f;
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const f32 missionFactor = mission ? mission->GetReloadTimeMultiplier(level) : 1.0f;
	return myRechargeTime * typeFactor * missionFactor;
}

void TVNP_AbstractAbility::StartRecharge()
{
	// The duration is worked out once at the start, so a change of experience level during the
	// recharge affects the next one only.
	StartRecharge(GetRechargeDuration());
}

void TVNP_AbstractAbility::StartRecharge(f32 aTime)
{
	// Length and end are kept together so that progress can be derived: 20 seconds started at 100
	// end at 120, and at 105 a quarter has passed.
	myRechargeDuration = aTime;
	myReadyTime = locAbilityNow() + aTime;
	myStateTime = locAbilityNow();
	myState = STATE_RECHARGING;
}

// The state before disabling is not remembered. Lifting it therefore runs Enable and the ability
// is ready at once, even if it was recharging before.
void TVNP_AbstractAbility::Disable(bool aDisableFlag)
{
	if (aDisableFlag)
	{
		myState = STATE_DISABLED;
		return;
	}
	Enable();
}

void TVNP_AbstractAbility::Enable()
{
	myState = STATE_READY;
	// Pulled back to the present, since a recharge that was cut short would otherwise leave a
	// ready time in the future.
	myReadyTime = locAbilityNow();
	myResetFlag = false;
	myStateTime = locAbilityNow();
}

void TVNP_AbstractAbility::Pending()
{
	// Pending has no end time of its own; the ability stays in it until another report arrives.
	myState = STATE_PENDING;
	myStateTime = locAbilityNow();
}

void TVNP_AbstractAbility::StartProcessing(f32 aDuration)
{
	myProcessingDuration = aDuration;
	myProcessingEndTime = locAbilityNow() + aDuration;
	myStateTime = locAbilityNow();
	myState = STATE_PROCESSING;
	// The local player's unit says it is using the ability.
	if (ourCommands.mySpeak && myUnit.IsLocalPlayers())
		ourCommands.mySpeak(myUnit, myDefensiveFlag, TVNP_AbilityCommands::LINE_USED);
}

// A negative time asks for the ability's own scaled duration; zero or more is taken as it is. The
// spoken line needs aTime to equal the unscaled recharge time exactly: with 20 loaded, Reset(20)
// speaks while Reset(10) stays silent.
void TVNP_AbstractAbility::Reset(f32 aTime)
{
	myResetFlag = false;
	if (aTime < 0.0f)
		StartRecharge();
	else
		StartRecharge(aTime);
	// A full recharge: an offensive ability's unit says it is ready again, a
	// defensive one repeats its use line.
	if (ourCommands.mySpeak && aTime == myRechargeTime && myUnit.IsLocalPlayers())
		ourCommands.mySpeak(myUnit, myDefensiveFlag, myDefensiveFlag ? TVNP_AbilityCommands::LINE_USED : TVNP_AbilityCommands::LINE_READY);
}

bool TVNP_AbstractAbility::PrivSend(Command aCommand, u32 aTarget, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) const
{
	PLCO_IGame* game = ourCommands.myGame;
	PLCO_IPlayer* player = ourCommands.myPlayer;
	// The answer is the same true that a use ignoring its target gives, so a caller cannot tell
	// from it that a command went out.
	if (!game || !player)
		return true;
	const u16 unit = myUnit.myId;
	switch (aCommand)
	{
	case COMMAND_USE:
		return game->UseSpecialAbility(player, unit, myId);
	case COMMAND_POSITION:
		// Only the ground part of the direction, x and z, is sent; its height is dropped.
		return game->UseSpecialAbility(player, unit, myId, aPosition.x, aPosition.y, aPosition.z, aDirection.x, aDirection.z, 0u);
	case COMMAND_UNIT:
		// Unit ids enter as u16 through UseOnUnit and are widened only to share the parameter, so
		// this narrowing loses nothing.
		return game->UseSpecialAbilityOnUnit(player, unit, myId, u16(aTarget));
	case COMMAND_BUILDING:
		return game->UseSpecialAbilityOnBuilding(player, unit, myId, aTarget);
	case COMMAND_PROP:
		return game->UseSpecialAbilityOnProp(player, unit, myId, aTarget);
	case COMMAND_END:
		return game->EndProcessingSpecialAbility(player, unit, myId);
	}
	return true;
}

// ---------------------------------------------------------------------------
// The area models while aiming

void TVNP_AbstractAbility::PrivFade(PLP_GenericModel*& aModel, f32 aSeconds)
{
	// Ending is skipped for a null model, which lets EndFrame call this on each frame without a
	// model.
	if (aModel && myUnit.myEffectContainer)
		myUnit.myEffectContainer->EndGenericModel(aModel, aSeconds);
	// Cleared through the reference even without a container, so the ability cannot touch a model
	// it has given up.
	aModel = nullptr;
}

// Serves both area models: the two public methods call it with the model pointers swapped. The
// first call creates the model, later ones only move it, so it can follow the cursor each frame.
void TVNP_AbstractAbility::PrivShow(PLP_GenericModel*& aShown, PLP_GenericModel*& anOther, const std::string& aFile,
	const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	// Set before the early returns, so a frame counts as shown even if no model could be made.
	myShownFlag = true;
	// The other model goes first, so it fades even when this side has no file to show.
	PrivFade(anOther, locSwapFade);
	PLP_UnitEffects* effects = myUnit.myEffectContainer;
	if (!effects)
		return;
	// A model the container has let go (its time ran out) is made again.
	PL3D_Rep* rep = aShown ? effects->GetGenericModelRep(aShown) : nullptr;
	// Only the pointer is dropped, without a fade, because the container has no rep for it any
	// more; the next test then creates a new one.
	if (aShown && !rep)
		aShown = nullptr;
	if (!aShown)
	{
		if (aFile.empty())
			return;
		aShown = effects->CreateGenericModel(aFile.c_str(), aPosition, 0.0f, aDirection, locAreaModelId);
		rep = aShown ? effects->GetGenericModelRep(aShown) : nullptr;
		if (!aShown || !rep)
		{
			QC_ERROR("Could not initialize generic model!");
			// Clearing the pointer makes the next show call try the creation again.
			aShown = nullptr;
			return;
		}
		// The radius is used directly as the scale on all three axes, so 12 makes the model twelve
		// times as large; 0 or less keeps its own size.
		if (myRadius > 0.0f)
		{
			const f32 scale[3] = {myRadius, myRadius, myRadius};
			(void)rep->SetScale(scale);
		}
		if (rep->myModel)
			rep->myModel->myColor = 0xFFFFFFFFu;
		// The new model was created at the wanted place and direction, so it needs no move.
		return;
	}
	const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
	const f32 direction[3] = {aDirection.x, aDirection.y, aDirection.z};
	rep->SetPosition(position);
	rep->SetDirection(direction);
}

void TVNP_AbstractAbility::ShowGuiQrb(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	PrivShow(myPositiveModel, myNegativeModel, myAreaPositiveQrbFile, aPosition, aDirection);
}

void TVNP_AbstractAbility::ShowNegativeGuiQrb(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	PrivShow(myNegativeModel, myPositiveModel, myAreaNegativeQrbFile, aPosition, aDirection);
}

void TVNP_AbstractAbility::EndFrame()
{
	if (!myShownFlag)
	{
		PrivFade(myPositiveModel, locSwapFade);
		PrivFade(myNegativeModel, locSwapFade);
	}
	// One show call covers one EndFrame: after a show, the first EndFrame keeps the model and the
	// second fades it, unless it was shown again between them.
	myShownFlag = false;
}

// ---------------------------------------------------------------------------
// The classes

bool TVNP_ModeAbility::EndProcessing()
{
	// Only a processing the game has reported can be ended; in other states nothing is sent and
	// the answer is true.
	return myState == STATE_PROCESSING ? PrivSend(COMMAND_END) : true;
}

bool TVNP_SupportAbility::Load(const Ice* aData)
{
	if (!TVNP_AbstractAbility::Load(aData))
		return false;
	myClassFlag = locFlag(aData, "myIsDeployableFlag");
	myIsDeployMovementNeededFlag = locFlag(aData, "myIsDeployMovementNeededFlag");
	mySupportName = locAbilityText(aData, "mySupportName");
	return true;
}

bool TVNP_SupportAbility::EndProcessing()
{
	// The condition groups as (deployable and processing), so a support ability that is not
	// deployable sends nothing.
	return myClassFlag && myState == STATE_PROCESSING ? PrivSend(COMMAND_END) : true;
}

bool TVNP_SupportAbility::CanTargetArea(const QC_Vector3f& /*aPosition*/) const
{
	// The support entries carry no blocking area mask: the area flag decides.
	return myCanTargetAreaFlag;
}

bool TVNP_ShooterAbility::Load(const Ice* aData)
{
	if (!TVNP_AbstractAbility::Load(aData))
		return false;
	myShooterName = locAbilityText(aData, "myShooterName");
	myClassValue = locFlag(aData, "myForceShooterReload");
	return true;
}

bool TVNP_ShooterAbility::IsInRange(const QC_Vector3f& aPosition) const
{
	// Only a range of exactly 0 goes to the shooter. A negative range takes the base path, which
	// treats it as unlimited.
	if (myRange != 0.0f)
		return TVNP_AbstractAbility::IsInRange(aPosition);
	const PLP_MultipleShooter* shooters = myUnit.GetMultipleShooter();
	if (!shooters || shooters->GetShooterCount() == 0)
		return false;
	const PLP_Shooter* shooter = shooters->FindShooterByDataName(s32(QC_HashString(myShooterName.c_str())));
	return !shooter || shooter->IsInRange(aPosition);
}

// ---------------------------------------------------------------------------
// TVNP_SpecialAbility

TVNP_SpecialAbility::TVNP_SpecialAbility(PLP_Unit& aUnit)
	: PLP_UnitParasite(aUnit)
{
	(void)myAbilities.Init(4, 4);
}

TVNP_SpecialAbility::~TVNP_SpecialAbility()
{
	// The part owns its abilities. Their destructors fade their models through the unit, so the
	// unit must outlive this part.
	myAbilities.DeleteAll();
}

TVNP_SpecialAbility* TVNP_SpecialAbility::Create(const Ice* anEntry, PLP_Unit& aUnit)
{
	const Ice* list = Ice::GetMember(anEntry, "mySpecialAbilities", Ice::FAIL_SILENT);
	if (!list)
	{
		QC_ERROR("ARTTEAM: SpecialAbility of unit %u has no mySpecialAbilities", u32(aUnit.myId));
		return nullptr;
	}
	TVNP_SpecialAbility* part = new TVNP_SpecialAbility(aUnit);
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(list, i);
		TVNP_AbstractAbility* ability = locMake(entry, aUnit);
		if (!ability)
			continue;
		if (!ability->Load(entry) || !part->myAbilities.Add(ability))
		{
			// An ability that failed to load never reached the list and is deleted by itself;
			// deleting the part then frees those added before it. One bad entry thus costs the
			// unit the whole part, while an unknown type is merely skipped.
			delete ability;
			delete part;
			return nullptr;
		}
	}
	return part;
}

void TVNP_SpecialAbility::Update()
{
	for (TVNP_AbstractAbility* ability : myAbilities)
		ability->EndFrame();
}

TVNP_AbstractAbility* TVNP_SpecialAbility::Find(u32 anId) const
{
	// With duplicate ids the first entry in data order wins and later ones cannot be reached by
	// id.
	for (TVNP_AbstractAbility* ability : myAbilities)
	{
		if (ability->GetId() == anId)
			return ability;
	}
	return nullptr;
}

// The lookup for reports: anOrigin names the report in the log, while Find stays silent for
// callers that merely ask.
TVNP_AbstractAbility* TVNP_SpecialAbility::PrivFind(u32 anId, const char* anOrigin) const
{
	TVNP_AbstractAbility* ability = Find(anId);
	if (!ability)
		QC_ERROR("%s: unit %u has no special ability %u", anOrigin, u32(myUnit.myId), anId);
	return ability;
}

void TVNP_SpecialAbility::Disable(bool aDisableFlag)
{
	for (TVNP_AbstractAbility* ability : myAbilities)
		ability->Disable(aDisableFlag);
}

// Like the other reports by id, this checks no former state: a report moves the ability from
// whatever state it is in, and false means only that the id is unknown.
bool TVNP_SpecialAbility::Enable(u32 anId)
{
	TVNP_AbstractAbility* ability = PrivFind(anId, "EnableSpecialAbility");
	if (ability)
		ability->Enable();
	return ability != nullptr;
}

bool TVNP_SpecialAbility::Pending(u32 anId)
{
	TVNP_AbstractAbility* ability = PrivFind(anId, "SpecialAbilityPending");
	if (ability)
		ability->Pending();
	return ability != nullptr;
}

bool TVNP_SpecialAbility::StartProcessing(u32 anId, f32 aDuration)
{
	TVNP_AbstractAbility* ability = PrivFind(anId, "SpecialAbilityStartProcessing");
	if (ability)
		ability->StartProcessing(aDuration);
	return ability != nullptr;
}

bool TVNP_SpecialAbility::Reset(u32 anId, f32 aTime)
{
	TVNP_AbstractAbility* ability = PrivFind(anId, "ResetSpecialAbility");
	if (ability)
		ability->Reset(aTime);
	return ability != nullptr;
}
