/*
 * Loads the scoring bonuses and motion limits of an action camera from an Ice file into plain
 * public fields. LoadSetup walks the file's top-level groups and hands each known type to its
 * reader, so a group the file lacks leaves its fields as they were, while a member missing from a
 * priority group that is present becomes 0. Motion differs: it starts from a copy of the shared
 * base and takes over just the positive values. The readers copy numbers out, so the Ice tree can
 * be deleted straight after.
 */
#include "TVNP_ActionCam.h"

#include "Ice.h"

TVNP_ActionCam* TVNP_ActionCam::ourInstance = nullptr;
const TVNP_ActionCam::MotionParameters* TVNP_ActionCam::ourScriptedBaseMotion = nullptr;

namespace
{
	f32 locActionCamFloat(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	// Pairs a member name in the file with the field it fills, so one loop can read a whole group;
	// the pointer to member fits f32 fields alone.
	struct Key
	{
		const char* myName;
		f32 TVNP_ActionCam::*myField;
	};
}

TVNP_ActionCam::TVNP_ActionCam()
{
	ourInstance = this;
}

TVNP_ActionCam::~TVNP_ActionCam()
{
	// A newer instance may have taken over the pointer: if B is constructed while A lives,
	// destroying A must leave B published.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNP_ActionCam::LoadSetup(const char* aFileName)
{
	Ice* root = Ice::Create(aFileName);
	if (!root)
		return;
	const u32 count = Ice::GetNumMembers(root, true);
	// Groups are told apart by type and not by position, so their order in the file is free; of
	// two groups of one type the later one wins.
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* group = Ice::GetMemberAtIndex(root, i);
		if (Ice::IsType(group, "UnitPriorities"))
			PrivReadUnitPriorities(group);
		else if (Ice::IsType(group, "TAPriorities"))
			PrivReadTAPriorities(group);
		else if (Ice::IsType(group, "GlobalParams"))
			PrivReadGlobalParams(group);
	}
	Ice::Delete(root);
}

void TVNP_ActionCam::PrivReadUnitPriorities(const Ice* aGroup)
{
	static const Key keys[] = {
		{"myCloseUnitsBonus", &TVNP_ActionCam::myCloseUnitsBonus},
		{"myCloseUnitsRange", &TVNP_ActionCam::myCloseUnitsRange},
		{"myLowHealthBonus", &TVNP_ActionCam::myLowHealthBonus},
		{"myMaxLowHealth", &TVNP_ActionCam::myMaxLowHealth},
		{"myTargetedByEnemyBonus", &TVNP_ActionCam::myTargetedByEnemyBonus},
		{"myTargettingEnemyBonus", &TVNP_ActionCam::myTargettingEnemyBonus},
		{"myMovingBonus", &TVNP_ActionCam::myMovingBonus},
		{"myMovingBonusMaxSpeed", &TVNP_ActionCam::myMovingBonusMaxSpeed},
		{"myTypeNotSeenBeforeBonus", &TVNP_ActionCam::myTypeNotSeenBeforeBonus},
		{"myPlayerHighScoreBonus", &TVNP_ActionCam::myPlayerHighScoreBonus},
		{"myCloseToEnemyCPBonus", &TVNP_ActionCam::myCloseToEnemyCPBonus},
		{"myMaxCloseToEnemyCPRange", &TVNP_ActionCam::myMaxCloseToEnemyCPRange},
		{"myCloseIncommingTABonus", &TVNP_ActionCam::myCloseIncommingTABonus},
		{"myCloseIncommingArtyBonus", &TVNP_ActionCam::myCloseIncommingArtyBonus},
		{"myMaxIncommingArtyRange", &TVNP_ActionCam::myMaxIncommingArtyRange},
		{"myTargetedByPreviousBonus", &TVNP_ActionCam::myTargetedByPreviousBonus},
		{"myTargettingPreviousBonus", &TVNP_ActionCam::myTargettingPreviousBonus},
		{"myUnitTypeSeenRecentlyBonus", &TVNP_ActionCam::myUnitTypeSeenRecentlyBonus},
		{"myUnitSeenRecentlyHalftime", &TVNP_ActionCam::myUnitSeenRecentlyHalftime},
		{"myUnitJustDiedBonus", &TVNP_ActionCam::myUnitJustDiedBonus},
		{"myUnitJustDiedTime", &TVNP_ActionCam::myUnitJustDiedTime},
	};
	for (const Key& key : keys)
		this->*key.myField = locActionCamFloat(aGroup, key.myName);
	// A whole number in an s32 field, which the f32 table above can't hold.
	const Ice* count = Ice::GetMember(aGroup, "myMaxTargetedCount", Ice::FAIL_SILENT);
	myMaxTargetedCount = count ? Ice::GetValueInt(count) : 0;
	for (f32& value : myUnitZeroed)
		value = 0.0f;
}

void TVNP_ActionCam::PrivReadTAPriorities(const Ice* aGroup)
{
	// Some members share their names with the unit group, but they land in the myTA fields, so the
	// two bonuses stay independent.
	myTACloseUnitsBonus = locActionCamFloat(aGroup, "myCloseUnitsBonus");
	myTATypeNotSeenBeforeBonus = locActionCamFloat(aGroup, "myTypeNotSeenBeforeBonus");
	myTAPlayerHighScoreBonus = locActionCamFloat(aGroup, "myPlayerHighScoreBonus");
	for (f32& value : myTAZeroed)
		value = 0.0f;
	myTATypeSeenRecentlyBonus = locActionCamFloat(aGroup, "myTATypeSeenRecentlyBonus");
	myTASeenRecentlyHalftime = locActionCamFloat(aGroup, "myTASeenRecentlyHalftime");
	myTimeToImpactBonus = locActionCamFloat(aGroup, "myTimeToImpactBonus");
}

void TVNP_ActionCam::PrivReadGlobalParams(const Ice* aGroup)
{
	// The base must be copied before ReadPhysics runs, as that changes just the values the file
	// gives. With a base speed of 40, a file speed of 25 gives 25, and 0 or no member keeps 40.
	myMotion = ourScriptedBaseMotion ? *ourScriptedBaseMotion : MotionParameters{};
	ReadPhysics(Ice::GetMember(aGroup, "myDefaultPhysics", Ice::FAIL_SILENT), myMotion);
	myNewCamDistanceBonus = locActionCamFloat(aGroup, "myNewCamDistanceBonus");
	myTargetViewedBeforeBonus = locActionCamFloat(aGroup, "myTargetViewedBeforeBonus");
	myTargetVievedBeforeHalftime = locActionCamFloat(aGroup, "myTargetVievedBeforeHalftime");
}

void TVNP_ActionCam::ReadPhysics(const Ice* aNode, MotionParameters& aParameters)
{
	if (!aNode)
		return;
	struct Field
	{
		const char* myName;
		f32 MotionParameters::*myField;
	};
	static const Field fields[] = {
		{"myMaxSpeed", &MotionParameters::myMaxSpeed},
		{"myMaxAcceleration", &MotionParameters::myMaxAcceleration},
		{"myAngularElasticity", &MotionParameters::myAngularElasticity},
		{"myAngularDrag", &MotionParameters::myAngularDrag},
		{"myZoomElasticity", &MotionParameters::myZoomElasticity},
		{"myZoomDrag", &MotionParameters::myZoomDrag},
		{"myPosElasticity", &MotionParameters::myPosElasticity},
		{"myPosDrag", &MotionParameters::myPosDrag},
	};
	for (const Field& field : fields)
	{
		const Ice* member = Ice::GetMember(aNode, field.myName, Ice::FAIL_SILENT);
		const f32 value = member ? Ice::GetValueFloat(member) : 0.0f;
		// Zero, negative and missing values all fail this test, so a file can't set a parameter to
		// 0.
		if (value > 0.0f)
			aParameters.*field.myField = value;
	}
}
