/*
 * Builds the description of a support weapon from its database entry and answers questions about
 * it. Create makes an object holding defaults, then Init reads the entry in stages, handing blocks
 * to the PrivRead methods; the first unusable required part ends the reading, and Create deletes
 * the half-read thing. Nodes and plain character pointers lead into the database, so it must
 * outlive the thing. The later queries only look at what Init stored. The small helpers at the top
 * give the lookups one fail mode, and three tables turn texts into enum values.
 */
#include "PLCO_SupportThing.h"

#include "Ice.h"
#include "PLCO_EnumTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_Path.h"
#include "TVNO_SplinePath.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Every member of a support thing is looked up with the logging fail mode.
	const Ice* locNode(const Ice* aNode, const char* aName) { return Ice::GetMember(aNode, aName, Ice::FAIL_LOG); }
	const char* locText(const Ice* aNode, const char* aName) { return Ice::GetMemberValue(aNode, aName, Ice::FAIL_LOG); }
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode); }
	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode); }
	// Flags are integers in the data; any value but 0 counts as set.
	bool locFlag(const Ice* aNode, const char* aName) { return locInt(aNode, aName) != 0; }
	const char16_t* locLocText(const Ice* aNode, const char* aName) { return Ice::GetMemberValueLocString(aNode, aName, Ice::FAIL_LOG); }

	// The rows and the table are function statics, built at the first call and kept from then on.
	// A new enum value needs a row here and a larger table size.
	const PLCO_EnumTable<3>& locProjectileTypes()
	{
		static const PLCO_EnumName ourNames[] = {
			{"BALLISTIC", PLCO_SupportThing::PROJECTILE_BALLISTIC},
			{"STRAIGHT", PLCO_SupportThing::PROJECTILE_STRAIGHT},
			{"HOMING", PLCO_SupportThing::PROJECTILE_HOMING},
		};
		static const PLCO_EnumTable<3> ourTable(ourNames);
		return ourTable;
	}

	const PLCO_EnumTable<3>& locCategories()
	{
		static const PLCO_EnumName ourNames[] = {
			{"CATEGORY_1", PLCO_SupportThing::CATEGORY_1},
			{"CATEGORY_2", PLCO_SupportThing::CATEGORY_2},
			{"CATEGORY_3", PLCO_SupportThing::CATEGORY_3},
		};
		static const PLCO_EnumTable<3> ourTable(ourNames);
		return ourTable;
	}

	// "NONE" is a text of its own: a line-of-sight block has to carry a known kind even to say
	// that there is no area.
	const PLCO_EnumTable<3>& locLineOfSightKinds()
	{
		static const PLCO_EnumName ourNames[] = {
			{"NONE", PLCO_SupportThing::LOS_NONE},
			{"CIRCLE", PLCO_SupportThing::LOS_CIRCLE},
			{"RECTANGLE", PLCO_SupportThing::LOS_RECTANGLE},
		};
		static const PLCO_EnumTable<3> ourTable(ourNames);
		return ourTable;
	}

	// Indexed by the Feedback enum, so the order must follow it: entry 3 is read for
	// FEEDBACK_ENEMY_KILLED. Reordering one without the other would silently swap feedbacks.
	const char* const locFeedbackMembers[PLCO_SupportThing::NUM_FEEDBACKS] = {
		"myDeployedFeedback",
		"myFriendlyDeployedFeedback",
		"myEnemyDeployedFeedback",
		"myEnemyKilledFeedback",
		"myFriendlyKilledFeedback",
		"myNothingHitFeedback",
		"myGenericHitFeedback",
	};

	const u32 locAllBits = 0xFFFFFFFFu;
	// Full red, green and blue with alpha 0xB0, which is 176 of 255 or about 0.69, in the byte
	// order that ReadColor returns.
	const u32 locDiscreteWhite = 0xB0FFFFFFu;
}

// Every plain member gets a value here because Init skips absent blocks: a thing without
// "myMarker" keeps a marker scale of 1 and its white colors. The strings, sounds and mute settings
// rely on their own defaults.
PLCO_SupportThing::PLCO_SupportThing(u32 aNameHash)
	: myNameHash(aNameHash)
	, myParasites(nullptr)
	, myCategory(CATEGORY_1)
	, myHelpBox(nullptr)
	, myProjectileType(PROJECTILE_BALLISTIC)
	, myCosts{0.0f, 0.0f, 0.0f}
	, myRechargeTime(0.0f)
	, myTimeVisibleForOpponents(0.0f)
	, myTimeBeforeActivation(0.0f)
	, myRechargeOnRoleChangeFlag(true)
	, myDeviationRadius(0)
	, myRateOfFire(0.0f)
	, myNumberOfProjectiles(0)
	, myTeam(0)
	, mySpeed(0.0f)
	, myStartHeight(0.0f)
	, myProjectile(nullptr)
	, myHitEffect(nullptr)
	, myGuiIconPrefab(nullptr)
	, mySupportAnimationTimeToLive(0.0f)
	, myMarkerTimeToLive(0.0f)
	, myMarkerTimeDelay(0.0f)
	, myInitialTimeDelay(0.0f)
	, mySplinePath(nullptr)
	, myTargetAreaLength(0.0f)
	, myTargetAreaWidth(0.0f)
	, myRectangularTargetAreaFlag(false)
	, myMarkerSoundFile(nullptr)
	, mySpawnedSoundFile(nullptr)
	, myCanTargetAirUnitsFlag(false)
	, myCanTargetGroundUnitsFlag(false)
	, myCanTargetInfantryFlag(false)
	, myScoreToTriggerTaunt(0.0f)
	, myIgnoreForestDamageReductionFlag(false)
	, myGroundMarker(nullptr)
	, myGroundPreviewMarker(nullptr)
	, myGroundMarkerScale(1.0f)
	, myGroundMarkerColor(locAllBits)
	, myAirMarker(nullptr)
	, myAirMarkerSize(1.0f)
	, myAirMarkerHeightOffset(0.0f)
	, myAirMarkerDiscreteColor(locDiscreteWhite)
	, myAirMarkerHighlightColor(locAllBits)
	, myVisualCounterDiscreteAlpha(0.7f)
	, myVisualCounterColor(locAllBits)
	, myVisibleDistance(0.0f)
	, myAirTargetMarker("")
	, myAirTargetMarkerScale(1.0f)
	, myWarningRadius(0.0f)
	, myWarningColor(locAllBits)
	, myLethalColor(locAllBits)
	, mySnapToBuildingsFlag(false)
	, mySnapToUnitsFlag(false)
	, mySnapToBridgesFlag(false)
	, myLineOfSightKind(LOS_NONE)
	, myLineOfSightCircleRadius(0.0f)
	, myLineOfSightRectWidth(0.0f)
	, myLineOfSightRectHeight(0.0f)
	, myLineOfSightInitialDelay(0.0f)
	, myLineOfSightTimeToDie(0.0f)
	, myChildSupportWeapons(nullptr)
	, myFeedbacks{}
	, myBridgeRepairerFlag(false)
	, myMiniMapIcon(nullptr)
	, myMiniMapIconWidth(0.0f)
	, myMiniMapIconLength(0.0f)
	, myMiniMapIconBlinksPerSecond(0.0f)
	, myMiniMapIconBlinkTime(0.0f)
	, myMiniMapIconRotatesFlag(false)
	, myHasMiniMapIconFlag(false)
{
	myRoleBlackList.Init(ROLE_LIST_CAPACITY, ROLE_LIST_GROW_STEP);
	myRoleCosts.Init(ROLE_LIST_CAPACITY, ROLE_LIST_GROW_STEP);
}

PLCO_SupportThing::~PLCO_SupportThing()
{
	// Only the path is given up by hand. The raw text and node pointers belong to the database and
	// must not be freed here.
	if (mySplinePath)
		mySplinePath->Release();
}

// The destructor can run on a partly read thing because the constructor has already set every
// pointer.
PLCO_SupportThing* PLCO_SupportThing::Create(const Ice* aNode)
{
	if (!aNode)
		return nullptr;
	PLCO_SupportThing* thing = new PLCO_SupportThing(Ice::GetName(aNode));
	if (!thing->Init(aNode))
	{
		delete thing;
		return nullptr;
	}
	return thing;
}

// Required parts return false at once and leave the members read before them changed, so a thing
// whose Init failed should be dropped. A second call would overwrite mySplinePath without
// releasing it and add to myRoleCosts again, hence the single call.
bool PLCO_SupportThing::Init(const Ice* aNode)
{
	if (!aNode)
		return false;

	s32 value = 0;
	if (!locProjectileTypes().Find(locText(aNode, "myProjectileType"), value))
		return false;
	myProjectileType = ProjectileType(value);

	myProjectile = locNode(aNode, "myProjectile");
	if (!myProjectile)
		return false;
	// The effect belongs to the projectile node, not to the entry itself, so it can be read only
	// after that node is known to exist.
	myHitEffect = locText(myProjectile, "myHitEffect");

	myCanTargetAirUnitsFlag = locFlag(aNode, "myCanTargetAirUnits");
	myCanTargetGroundUnitsFlag = locFlag(aNode, "myCanTargetGroundUnits");
	myCanTargetInfantryFlag = locFlag(aNode, "myCanTargetInfantry");
	myGuiName = locLocText(aNode, "myGuiName");
	myGuiDescription = locLocText(aNode, "myGuiDescription");
	myHelpBox = locNode(aNode, "myHelpBox");

	if (!locCategories().Find(locText(aNode, "myCategory"), value))
		return false;
	myCategory = Category(value);

	// Nothing read in here can reject the entry, unlike the checks around it.
	PrivReadTimingAndLooks(aNode);

	const char* splineFile = locText(aNode, "mySplineObjectFile");
	// An empty name means that the thing has no path, which is not reported as a load failure.
	if (splineFile && splineFile[0])
	{
		char path[QF_Path::MAX_DISK_PATH];
		// A name that JoinConfined refuses and a file that does not load both end as null and
		// share one error line. The entry stays usable; GetSplinePosition then returns the origin.
		mySplinePath = QF_Path::JoinConfined("", splineFile, path, sizeof(path)) ? TVNO_SplinePath::Load(path) : nullptr;
		if (!mySplinePath)
			QC_ERROR("ARTTEAM: Failed to load spline %s", splineFile);
	}

	if (!PrivReadRoleLists(aNode))
		return false;

	if (const Ice* marker = locNode(aNode, "myMarker"))
		PrivReadMarker(marker);
	// A missing block leaves LOS_NONE and is accepted, but a block with an unknown type fails the
	// whole entry.
	if (const Ice* lineOfSight = locNode(aNode, "myLineOfSight"))
	{
		if (!PrivReadLineOfSight(lineOfSight))
			return false;
	}
	// Single feedbacks may be missing too, so GetFeedback can return null even for a valid index.
	if (const Ice* feedback = locNode(aNode, "myFeedback"))
	{
		for (s32 i = 0; i < NUM_FEEDBACKS; ++i)
			myFeedbacks[i] = locNode(feedback, locFeedbackMembers[i]);
	}
	myChildSupportWeapons = locNode(aNode, "myChildSupportWeapons");
	myBridgeRepairerFlag = locFlag(aNode, "myIsBridgeRepairerFlag");
	if (const Ice* icon = locNode(aNode, "myMiniMapIcon"))
		PrivReadMiniMapIcon(icon);
	return true;
}

void PLCO_SupportThing::PrivReadTimingAndLooks(const Ice* aNode)
{
	for (s32 level = 0; level < NUM_LEVELS; ++level)
	{
		char name[16];
		// Levels count from 0 in the code and from 1 in the data: level 0 reads "myCost1" and
		// level 2 reads "myCost3". Such a name takes 7 characters and a terminator, well within
		// the 16.
		std::snprintf(name, sizeof(name), "myCost%d", level + 1);
		myCosts[level] = f32(locInt(aNode, name));
	}
	myRechargeTime = locFloat(aNode, "myRechargeTime");
	// The data states the opposite of the member: 1 in the file gives false here, and an absent
	// flag gives true.
	myRechargeOnRoleChangeFlag = !locFlag(aNode, "myDoNotRechargeOnRoleChangeFlag");
	myTimeBeforeActivation = locFloat(aNode, "myTimeBeforeActivation");
	myTimeVisibleForOpponents = locFloat(aNode, "myTimeVisibleForOpponents");
	myInitialTimeDelay = locFloat(aNode, "myInitialTimeDelay");
	myMarkerTimeDelay = locFloat(aNode, "myMarkerTimeDelay");
	myDeviationRadius = locInt(aNode, "myDeviationRadius");
	myRateOfFire = locFloat(aNode, "myRateOfFire");
	myNumberOfProjectiles = locInt(aNode, "myNumberOfProjectiles");
	mySupportAnimation = locText(aNode, "mySupportAnimation");
	mySupportAnimationTimeToLive = locFloat(aNode, "mySupportAnimationTimeToLive");
	myMarkerModel = locText(aNode, "myMarkerModel");
	myMarkerTimeToLive = locFloat(aNode, "myMarkerTimeToLive");
	myParasites = locNode(aNode, "myParasites");
	mySpeed = locFloat(aNode, "mySpeed");
	myStartHeight = locFloat(aNode, "myStartHeight");
	myTeam = PLCO_GetTeamIndex(locText(aNode, "myTeam"));
	myGuiIconPrefab = locText(aNode, "myGuiIconPrefab");
	myTargetAreaLength = locFloat(aNode, "myTargetAreaLength");
	myTargetAreaWidth = locFloat(aNode, "myTargetAreaWidth");
	// Derived, so both sides must be read first. The tolerance keeps nearly equal sides from
	// counting as a rectangle: 40 by 40.05 gives false, 40 by 60 gives true.
	myRectangularTargetAreaFlag = std::fabs(myTargetAreaLength - myTargetAreaWidth) > 0.1f;
	myMarkerSoundFile = locText(aNode, "myMarkerSoundFile");
	mySpawnedSoundFile = locText(aNode, "mySpawnedSoundFile");
	// Read accepts a null node, so a missing block simply gives a description without a sound; its
	// result is always true and can be ignored.
	PLCO_SoundDescription::Read(locNode(aNode, "myAnimationSoundSource"), myAnimationSound);
	PLCO_SoundDescription::Read(locNode(aNode, "myFiringSound"), myFiringSound);
	myIgnoreForestDamageReductionFlag = locFlag(aNode, "myIgnoreForestDamageReductionFlag");
	// Without this block the settings keep their zeros.
	if (const Ice* mute = locNode(aNode, "myMuteSound"))
	{
		myMuteSettings.myMutePercent = locInt(mute, "myMutePercent");
		myMuteSettings.myInitialDelay = locFloat(mute, "myInitialDelay");
		myMuteSettings.myFadeOutTime = locFloat(mute, "myFadeOutTime");
		myMuteSettings.myMutedTime = locFloat(mute, "myMutedTime");
		myMuteSettings.myFadeInTime = locFloat(mute, "myFadeInTime");
	}
	myScoreToTriggerTaunt = locFloat(aNode, "myNumScoreToTriggerTaunt");
	myTauntTextYouHitPlayer = locLocText(aNode, "myTauntTextYouHitPlayer");
	myTauntText = locLocText(aNode, "myTauntText");
	myTauntTextPlayerHitPlayer = locLocText(aNode, "myTauntTextPlayerHitPlayer");
}

// PLCO_UnitType walks the lists. The lambda turns one price entry into a RoleCost and reports
// whether it could be added, while the black list is passed in to be filled directly.
bool PLCO_SupportThing::PrivReadRoleLists(const Ice* aNode)
{
	return PLCO_UnitType::ReadRoleLists(aNode, [this](const Ice* anEntry) {
		RoleCost cost;
		const char* role = locText(anEntry, "myRole");
		cost.myRoleHash = QC_HashString(role ? role : "");
		for (s32 level = 0; level < NUM_LEVELS; ++level)
		{
			char name[16];
			std::snprintf(name, sizeof(name), "myCost%d", level + 1);
			// Role prices stay integers, unlike the thing's own costs; GetLevelValue converts
			// them.
			cost.myCosts[level] = locInt(anEntry, name);
		}
		cost.myCostType = PLCO_UnitType::ParsePriceType(locText(anEntry, "myCostType"));
		return myRoleCosts.Add(cost);
	}, myRoleBlackList);
}

// The constructor's defaults survive only when the whole block is absent. If the block exists but
// lacks "myGroundMarkerColor", ReadColor gets a null node and the color becomes 0, not white.
void PLCO_SupportThing::PrivReadMarker(const Ice* aMarker)
{
	myGroundMarker = locText(aMarker, "myGroundMarker");
	myGroundPreviewMarker = locText(aMarker, "myGroundPreviewMarker");
	// Must follow the reading of myGroundMarker, whose pointer it borrows. When both are missing
	// the preview is null as well.
	if (!myGroundPreviewMarker || !myGroundPreviewMarker[0])
		myGroundPreviewMarker = myGroundMarker;
	myGroundMarkerScale = locFloat(aMarker, "myGroundMarkerScale");
	myGroundMarkerColor = ReadColor(locNode(aMarker, "myGroundMarkerColor"));
	myAirMarker = locText(aMarker, "myAirMarker");
	myAirMarkerSize = locFloat(aMarker, "myAirMarkerSize");
	myAirMarkerHeightOffset = locFloat(aMarker, "myAirMarkerHeightOffset");
	myAirMarkerDiscreteColor = ReadColor(locNode(aMarker, "myAirMarkerDiscreteColor"));
	myAirMarkerHighlightColor = ReadColor(locNode(aMarker, "myAirMarkerHighlightColor"));
	myVisualCounterDiscreteAlpha = locFloat(aMarker, "myVisualCounterDiscreteAlpha");
	myVisualCounterColor = ReadColor(locNode(aMarker, "myVisualCounterColor"));
	myVisibleDistance = locFloat(aMarker, "myVisibleDistance");
	if (const Ice* airTarget = locNode(aMarker, "myAirTargetMarker"))
	{
		const char* text = locText(airTarget, "myMarker");
		// Never null, matching the constructor's empty text, so GetAirTargetMarker can be used
		// without a null test.
		myAirTargetMarker = text ? text : "";
		myAirTargetMarkerScale = locFloat(airTarget, "myMarkerScale");
		myWarningRadius = locFloat(airTarget, "myWarningRadius");
		myWarningColor = ReadColor(locNode(airTarget, "myWarningColor"));
		myLethalColor = ReadColor(locNode(airTarget, "myLethalColor"));
	}
	mySnapToBuildingsFlag = locFlag(aMarker, "mySnapToBuildings");
	mySnapToUnitsFlag = locFlag(aMarker, "mySnapToUnits");
	mySnapToBridgesFlag = locFlag(aMarker, "mySnapToBridges");
}

bool PLCO_SupportThing::PrivReadLineOfSight(const Ice* aLineOfSight)
{
	// The kind is settled before any member is written. The sizes below are then read whatever the
	// kind is, so a user has to look at the kind to know which of them apply.
	s32 kind = LOS_NONE;
	if (!locLineOfSightKinds().Find(locText(aLineOfSight, "myType"), kind))
		return false;
	myLineOfSightKind = LineOfSightKind(kind);
	myLineOfSightCircleRadius = locFloat(aLineOfSight, "myCircleRadius");
	myLineOfSightRectWidth = locFloat(aLineOfSight, "myRectWidth");
	myLineOfSightRectHeight = locFloat(aLineOfSight, "myRectHeight");
	myLineOfSightInitialDelay = locFloat(aLineOfSight, "myInitialDelay");
	myLineOfSightTimeToDie = locFloat(aLineOfSight, "myTimeToDie");
	return true;
}

void PLCO_SupportThing::PrivReadMiniMapIcon(const Ice* anIcon)
{
	myMiniMapIcon = locText(anIcon, "myIcon");
	myMiniMapIconWidth = locFloat(anIcon, "myWidth");
	myMiniMapIconLength = locFloat(anIcon, "myLength");
	myMiniMapIconBlinksPerSecond = locFloat(anIcon, "myBlinksPerSecond");
	myMiniMapIconBlinkTime = locFloat(anIcon, "myBlinkTime");
	myMiniMapIconRotatesFlag = locFlag(anIcon, "myShouldBeRotatedFlag");
	// An icon block with an empty name fills in the sizes but still counts as having no icon.
	myHasMiniMapIconFlag = myMiniMapIcon && myMiniMapIcon[0];
}

// The first match wins, so a later entry for the same role is never reached. The pointer leads
// into myRoleCosts and is good only while that list is unchanged.
const PLCO_SupportThing::RoleCost* PLCO_SupportThing::PrivFindRoleCost(u32 aRoleHash) const
{
	for (s32 i = 0; i < myRoleCosts.Count(); ++i)
	{
		if (myRoleCosts[i].myRoleHash == aRoleHash)
			return &myRoleCosts[i];
	}
	return nullptr;
}

u32 PLCO_SupportThing::GetNumChildSupportWeapons() const
{
	return myChildSupportWeapons ? Ice::GetNumMembers(myChildSupportWeapons, true) : 0u;
}

u32 PLCO_SupportThing::GetChildSupportWeaponId(u32 anIndex) const
{
	// Covers a missing list as well, because the count is then 0.
	if (anIndex >= GetNumChildSupportWeapons())
		return 0;
	const char* name = Ice::GetValue(Ice::GetMemberAtIndex(myChildSupportWeapons, anIndex));
	return QC_HashString(name ? name : "");
}

// Hashes the names again on each call, as no ids are stored; the time grows with the list.
bool PLCO_SupportThing::HasChildSupportWeapon(u32 aChildId) const
{
	for (u32 i = 0; i < GetNumChildSupportWeapons(); ++i)
	{
		if (GetChildSupportWeaponId(i) == aChildId)
			return true;
	}
	return false;
}

f32 PLCO_SupportThing::GetLevelValue(s32 aLevel, u32 aRoleHash) const
{
	// Clamped before either price table is indexed: -2 gives level 0 and 7 gives level 2.
	const s32 level = aLevel < 0 ? 0 : aLevel >= NUM_LEVELS ? NUM_LEVELS - 1 : aLevel;
	// A role entry replaces the thing's own costs at all levels. A price of 0 in it is returned as
	// 0 and does not fall back to myCosts.
	if (const RoleCost* cost = PrivFindRoleCost(aRoleHash))
		return f32(cost->myCosts[level]);
	return myCosts[level];
}

// The list holds the barred roles, so an empty list allows every role.
bool PLCO_SupportThing::IsRoleAllowed(u32 aRoleHash) const
{
	for (s32 i = 0; i < myRoleBlackList.Count(); ++i)
	{
		if (myRoleBlackList[i] == aRoleHash)
			return false;
	}
	return true;
}

QC_Vector3f PLCO_SupportThing::GetSplinePosition(f32 aTime) const
{
	return mySplinePath ? mySplinePath->GetPosition(aTime) : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

bool PLCO_SupportThing::IsNamed(const char* aName) const
{
	// Only the hash of the name is stored, so hashes are compared, not texts.
	return QC_HashString(aName ? aName : "") == myNameHash;
}

// For example, opaque red comes out as 0xFFFF0000.
u32 PLCO_SupportThing::ReadColor(const Ice* aNode)
{
	return Ice::GetColorARGB(aNode);
}
