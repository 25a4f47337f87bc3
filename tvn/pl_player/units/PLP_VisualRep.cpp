/*
 * Turns the state of a unit into what its PL3D_Rep shows. Init makes the representation, dresses
 * it and sets its first look before the physics is bound to its model; later calls change
 * animation, visibility and pose. Requests by name go through the unit's animation table when it
 * has one, while requests by index are dropped for such a unit and during a transition.
 * myVisibleFlag holds the wanted visibility, the representation has its own shown flag, and
 * myShowTimer delays the switch-on that Update performs. myPose keeps the last pose given, whether
 * the representation or a physics body carries it out.
 */
#include "PLP_VisualRep.h"

#include "Ice.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Mover.h"
#include "PLP_PhysRep.h"
#include "PLP_Unit.h"
#include "PLP_UnitRelations.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_State.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// The order is fixed: the ANIM constants and the bare indices used below (7 to 10, 17 to 21,
	// 33) point into this table.
	const char* const locAnimationNames[PLP_VisualRep::NUM_ANIMATIONS] = {
		"STND", "WALK", "BACK", "RUUN", "FIRE", "STFR", "WLFR", "HUR0", "HUR1", "HUR2",
		"HUR3", "PRIM", "SECO", "ENRM", "ERPM", "HEAL", "NHEL", "IDLE", "IDL0", "IDL1",
		"IDL2", "IDL3", "WEA1", "WEA2", "OFFF", "ON01", "ON02", "ON03", "FESF", "FEWF",
		"FEST", "FEWA", "GLAT", "GLST", "GLMV", "CRCH", "CRFR", "UNLD",
	};

	// Packs up to four characters into one number, the first in the lowest byte: "STND" gives
	// 0x444E5453. The cast to u8 keeps a negative char from filling the higher bytes.
	u32 locAnimationId(const char* aName)
	{
		u32 id = 0;
		for (s32 i = 0; i < 4 && aName[i]; ++i)
			id |= u32(u8(aName[i])) << (8 * i);
		return id;
	}

	// "IDLE" is not among these names, so playing it leaves the idle time as it was;
	// PlayAnimationByIndex treats index 17 the same way.
	bool locIsIdleName(const char* aName)
	{
		return std::strcmp(aName, "STND") == 0 || std::strcmp(aName, "IDL0") == 0 || std::strcmp(aName, "IDL1") == 0
			|| std::strcmp(aName, "IDL2") == 0 || std::strcmp(aName, "IDL3") == 0;
	}

	// The view's own sequence: the simulation's generators must not move.
	QC_Rand15Sequence locRepRandom;

	// Rounding can leave a matrix element slightly beyond 1, for which asin would return NaN.
	f32 locClampedAsin(f32 aValue)
	{
		return std::asin(std::clamp(aValue, -1.0f, 1.0f));
	}
}

f32 PLP_VisualRep::DrawRandom()
{
	// The divisor is one more than the largest 15-bit number, so the result stays below 1.
	// PrivDress needs that: a draw of exactly 1 would give equipment number 4.
	return f32(locRepRandom.Next()) / 32768.0f;
}

s32 PLP_VisualRep::GetLodClass(s32 aType, s32 aCategory)
{
	switch (aType)
	{
	case KIND_AIR: return aCategory == CATEGORY_COPTERS ? 1 : 3;
	case KIND_GROUND: return aCategory == CATEGORY_TANKS ? 4 : 5;
	case KIND_INFANTRY: return 6;
	default: return 0;
	}
}

PLP_VisualRep::PLP_VisualRep(PLP_Unit& aUnit)
	: PLP_UnitParasite(aUnit)
{
}

PLP_VisualRep* PLP_VisualRep::Create(PLP_Unit& aUnit, const Ice* aRepData)
{
	PLP_VisualRep* part = new PLP_VisualRep(aUnit);
	// Init can fail after the representation was made, when the physics fails; the destructor then
	// frees it.
	if (!part->Init(aRepData))
	{
		delete part;
		return nullptr;
	}
	return part;
}

PLP_VisualRep::~PLP_VisualRep()
{
	// The bodies go before the model they move.
	myPhysRep.reset();
	delete myRep;
	myRep = nullptr;
}

void PLP_VisualRep::ReadModelDesc(const PLCO_UnitType& aType, PL3D_ModelDesc& aDesc)
{
	PL3D_World::ReadUnitModelDesc(aType.GetNode(), aDesc);
	const char* model = Ice::GetMemberValue(aType.GetRep(), "myModel", Ice::FAIL_SILENT);
	if (!aDesc.myModelFile[0] && model)
		std::snprintf(aDesc.myModelFile, sizeof(aDesc.myModelFile), "%s", model);
	aDesc.myClass = GetLodClass(aType.GetKind(), aType.GetUnitCategory());
}

bool PLP_VisualRep::Init(const Ice* aRepData)
{
	if (ourFailCreateFlag)
		return false;
	const PLCO_UnitType& type = *myUnit.myUnitType;
	const f32 position[3] = { myUnit.myPosition.x, myUnit.myPosition.y, myUnit.myPosition.z };
	for (s32 i = 0; i < 3; ++i)
		myPose.myPosition[i] = position[i];
	myPose.myHeading = myUnit.myHeading;
	// 1. The representation, through the world when the view has one.
	if (PL3D_World* world = PL3D_World::ourInstance)
	{
		PL3D_ModelDesc desc;
		ReadModelDesc(type, desc);
		myRep = world->CreateUnit(desc, position, myUnit.myHeading, 0.0f, 0.0f);
		if (myRep)
			myRep->myUnitRadius = type.GetRadius();
	}
	// The demo's unit types name no models (or models the data does not
	// have; the world logged that): such a unit is shown by a representation
	// without a model, as in a view without a world.
	if (!myRep)
		myRep = new PL3D_Rep(PL3D_Rep::KIND_UNIT);
	myNextIdleTime = QI_Time::ourCurrentTime + 20.0f + 10.0f * ourRandomFloat();
	// 2. Infantry dressing.
	if (type.GetKind() == KIND_INFANTRY)
		PrivDress();
	// 3.
	myAnimationIndex = 0;
	PrivRefreshIdleTime();
	if (PrivMayPlay())
		PrivPlayName("STND");
	// 4. Switched off; the world listed it when it made it.
	myRep->SetVisible(false);
	// 5.
	UpdateDamageLook();
	// 6.
	return PrivCreatePhysics(aRepData);
}

bool PLP_VisualRep::PrivCreatePhysics(const Ice* aRepData)
{
	const char* file = Ice::GetMemberValue(aRepData, "myPhysFile", Ice::FAIL_SILENT);
	QR_MainObject* model = GetMainObject();
	// A representation without a model has no bones to bind bodies to.
	if (!file || !file[0] || !model)
		return true;
	s32 status = PLP_PhysRep::STATUS_WORKING;
	myPhysRep.reset(PLP_PhysRep::CreateUnit(file, myRep, &status));
	// A null result is a failure only when the status is not STATUS_NOTHING; with that status the
	// unit goes on without bodies.
	if (!myPhysRep && status != PLP_PhysRep::STATUS_NOTHING)
	{
		const char* name = model->myTemplate && model->myTemplate->myName ? model->myTemplate->myName : "";
		QC_ERROR("Failed to create physics for unit %s", name);
		return false;
	}
	return true;
}

// Each piece is played as an animation state by index, so a unit with an animation table, or one
// in a transition, draws its random numbers but shows none of the choices.
void PLP_VisualRep::PrivDress()
{
	// a.
	PlayAnimationByIndex(ANIM_OFFF);
	// b. and c.
	const f32 r = ourRandomFloat();
	// The odds are 35% for no piece, 25% for one, 25% for two and 15% for three; a draw of 0.7
	// gives two.
	const s32 pieces = r < 0.35f ? 0 : (r < 0.6f ? 1 : (r < 0.85f ? 2 : 3));
	s32 drawn[3] = { 0, 0, 0 };
	s32 count = 0;
	while (count < pieces)
	{
		const s32 number = s32(ourRandomFloat() * 3.0f + 1.0f);
		// A number already drawn is drawn again. There are three numbers and at most three pieces,
		// so enough exist, but a scripted ourRandomFloat must vary for the loop to end.
		if (std::find(drawn, drawn + count, number) != drawn + count)
			continue;
		drawn[count++] = number;
		if (number >= 1 && number <= 3)
			PlayAnimationByIndex(ANIM_ON01 + number - 1);
		else
			QC_ERROR("PLP_VisualRep::Init(). Failed to find randomized equipment.");
	}
	// d.
	const s32 weapon = s32(ourRandomFloat() * 2.0f);
	if (weapon == 0 || weapon == 1)
		PlayAnimationByIndex(ANIM_WEA1 + weapon);
	else
		QC_ERROR("PLP_VisualRep::Init(). Failed to find randomized weapon.");
}

// Guards the plays that do not consult the table: a unit with an animation table gets its states
// through PlayAnimation, and a running transition must not be overwritten.
bool PLP_VisualRep::PrivMayPlay() const
{
	return !myUnit.HasAnimationTable() && !myUnit.IsInTransition();
}

void PLP_VisualRep::PrivPlayName(const char* aName)
{
	myAnimation = aName;
	++myAnimationStarts;
	if (myRep)
		myRep->SetAnimationState(locAnimationId(aName), QI_Time::ourCurrentTime);
}

void PLP_VisualRep::PlayStateAt(const char* aName, f32 aTimeOffset)
{
	myAnimation = aName;
	++myAnimationStarts;
	// The start is set back in time: at clock 50 an offset of 2 gives a start of 48, so the
	// animation is already two seconds in.
	myRep->SetAnimationState(locAnimationId(aName), QI_Time::ourCurrentTime - aTimeOffset);
}

void PLP_VisualRep::PrivRefreshIdleTime()
{
	myNextIdleTime = QI_Time::ourCurrentTime + 20.0f + 10.0f * ourRandomFloat();
}

// For a unit with an animation table aName decides only whether the idle time is put off; what
// plays follows from the stance and the pending animation.
void PLP_VisualRep::PlayAnimation(const char* aName)
{
	if (!aName)
		return;
	// 1.
	if (locIsIdleName(aName))
		PrivRefreshIdleTime();
	const char* name = aName;
	// 2. A unit with an animation table plays its table's entries (an entry
	// the table does not have plays nothing).
	if (myUnit.HasAnimationTable())
	{
		const bool fastFlag = myUnit.GetState() && myUnit.GetState()->GetMovementSpeedMultiplier() > 1.0f;
		const s32 stance = myUnit.myAnimationState;
		const s32 pending = myUnit.myPendingAnimation;
		// The stance's own entry (8 when the speed multiplier is above 1, otherwise 0) starts
		// first, so it stays on when the lookup below finds nothing. In a transition it starts
		// only if a restart flag is set or the pending animation is neither 0 nor 8, and the
		// second play is then held back.
		if (!myUnit.IsInTransition() || myUnit.myAnimationRestartFlags[0] || myUnit.myAnimationRestartFlags[1]
			|| (pending != 0 && pending != 8))
		{
			if (const char* standing = myUnit.FindTableAnimation(stance, fastFlag ? 8 : 0, false))
				PrivPlayName(standing);
			myUnit.myAnimationRestartFlags[0] = myUnit.myAnimationRestartFlags[1] = false;
		}
		const bool movingFlag = myUnit.GetMover() && myUnit.GetMover()->IsMoving();
		name = myUnit.FindTableAnimation(stance, pending, movingFlag);
	}
	// 3.
	if (name && !myUnit.IsInTransition())
		PrivPlayName(name);
}

void PLP_VisualRep::PlayAnimationByIndex(s32 anIndex)
{
	// STND, IDL0 to IDL3 and GLST put off the idle time, even if the request is dropped just
	// below.
	if (anIndex == 0 || (anIndex >= 18 && anIndex <= 21) || anIndex == 33)
		PrivRefreshIdleTime();
	if (anIndex < 0 || anIndex >= NUM_ANIMATIONS || !PrivMayPlay())
		return;
	PrivPlayName(locAnimationNames[anIndex]);
	myAnimationIndex = anIndex;
}

void PLP_VisualRep::UpdateDamageLook()
{
	const s32 maximum = myUnit.myUnitType->GetHealth();
	s32 look = ANIM_HUR3;
	if (maximum != 0)
	{
		const f32 ratio = f32(myUnit.myHealth) / f32(maximum);
		// The results are animation indices, HUR0 to HUR3. Health 60 of 100 gives 8, and a ratio
		// of exactly 0.75 also falls to 8. A type with a maximum of 0 keeps HUR3 and avoids the
		// division.
		look = ratio > 0.75f ? 7 : (ratio > 0.5f ? 8 : (ratio > 0.25f ? 9 : 10));
	}
	// myDamageLook starts at 7, so a new unit with more than three quarters of its health plays
	// nothing here.
	if (look != myDamageLook)
	{
		PlayAnimationByIndex(look);
		myDamageLook = look;
	}
}

void PLP_VisualRep::Alert()
{
	// Only IDLE and IDL0 to IDL3 are broken off. The index follows plays by index alone; a state
	// played by name leaves it unchanged.
	if (myAnimationIndex < 17 || myAnimationIndex > 21)
		return;
	PrivRefreshIdleTime();
	if (PrivMayPlay())
	{
		PrivPlayName("STND");
		myAnimationIndex = 0;
	}
}

void PLP_VisualRep::SetVisible(bool aVisibleFlag, u32 aModelFlagValue, bool aHideModelFlag)
{
	if (aVisibleFlag == myVisibleFlag)
		return;
	myVisibleFlag = aVisibleFlag;
	if (aVisibleFlag)
	{
		// Fading in shows the representation at once.
		myRep->SetVisible(true);
		(void)myRep->FadeIn(1.0f);
		// A negative timer means no switch-on is pending, and Update returns at once.
		myShowTimer = -1.0f;
		return;
	}
	(void)myRep->FadeOut(false, 1.0f);
	// The world's fade step hides a model that has faded out; a
	// representation without a model has nothing to fade.
	if (!myRep->myModel)
		myRep->SetVisible(false);
	if (aHideModelFlag && myRep->myModel)
		myRep->myModel->myFlags |= (1u << 5) | aModelFlagValue;
	// Update does not count this down while myVisibleFlag is false. It waits for
	// SetShownOutsideContainer(true), after which the model appears a second later.
	myShowTimer = 1.0f;
}

void PLP_VisualRep::SetShownOutsideContainer(bool aShownFlag)
{
	myVisibleFlag = aShownFlag;
	if (aShownFlag)
	{
		// A timer at zero or above keeps its value, so repeated calls do not postpone a switch-on
		// already under way.
		if (!myRep->IsVisibleFlag() && myShowTimer < 0.0f)
			myShowTimer = 1.0f;
		return;
	}
	if (myRep->IsVisibleFlag())
		myRep->SetVisible(false);
	myShowTimer = 1.0f;
}

void PLP_VisualRep::SwitchOff()
{
	myVisibleFlag = false;
	myRep->SetVisible(false);
	myShowTimer = 1.0f;
}

bool PLP_VisualRep::IsFree() const
{
	if (myUnit.myBuildingId != PLP_Unit::NO_BUILDING)
		return false;
	// List 2 holds the carrier first and the carried unit second, hence the test for second place.
	// Without a relation store the unit counts as not carried.
	return !(myUnit.myRelations && myUnit.myRelations->IsSecond(2, myUnit.myId));
}

void PLP_VisualRep::Blink(bool anOnFlag)
{
	// Only switching on is refused for a hidden model; switching off goes through, so a pulse can
	// be ended after the model was hidden.
	if (anOnFlag && !IsModelShown())
		return;
	myPulseFlag = anOnFlag;
	myRep->SetAlphaPulse(anOnFlag, 0.4f, 1.0f, 0.0f);
}

bool PLP_VisualRep::IsModelShown() const
{
	return myRep && myRep->IsVisibleFlag();
}

void PLP_VisualRep::PrivSwitchOn()
{
	// This path has no fade-in, so full opacity is set before the model is shown.
	myRep->SetAlpha(255);
	myRep->SetVisible(true);
}

void PLP_VisualRep::Update()
{
	if (!myVisibleFlag || myShowTimer < 0.0f)
		return;
	// With 0.4 s frames a timer of 1 s runs 0.6, 0.2, -0.2 and the model appears in the third;
	// being negative, the timer then stops further calls.
	myShowTimer -= QI_Time::ourElapsedTime;
	if (myShowTimer <= 0.0f)
		PrivSwitchOn();
}

void PLP_VisualRep::SetPosition(const f32 (&aPosition)[3])
{
	for (s32 i = 0; i < 3; ++i)
		myPose.myPosition[i] = aPosition[i];
	myRep->SetPosition(aPosition);
}

void PLP_VisualRep::SetOrientationHPB(f32 aHeading, f32 aPitch, f32 aBank)
{
	myPose.myHeading = aHeading;
	myPose.myPitch = aPitch;
	myPose.myBank = aBank;
	myRep->SetOrientationHPB(aHeading, aPitch, aBank);
}

void PLP_VisualRep::SetPose(const PLP_Pose& aPose)
{
	SetPosition(aPose.myPosition);
	SetOrientationHPB(aPose.myHeading, aPose.myPitch, aPose.myBank);
}

void PLP_VisualRep::PlaceBody(const PLP_Pose& aPose, bool aTeleportFlag)
{
	PLP_PhysRep* physics = myPhysRep.get();
	if (!physics || !physics->GetMainBody())
	{
		SetPose(aPose);
		return;
	}
	// myPose keeps the pose of the model, not that of the body worked out below.
	myPose = aPose;
	f32 rows[3][3];
	PL3D_HPBRotation(aPose.myHeading, aPose.myPitch, aPose.myBank, rows);
	QC_Matrix44 body;
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			body.m[r][c] = rows[r][c];
	// The springs give the model's height; the body stands its bone's
	// height above that (the pivot offset is the bone's rest place negated).
	const f32 lift = physics->GetPivotOffset().y;
	// Row 1 is the model's up axis, so the shift tilts with the vehicle. With a pivot offset of
	// -0.8, an upright model at height 10 puts its body at 10.8.
	for (s32 c = 0; c < 3; ++c)
		body.m[3][c] = aPose.myPosition[c] - lift * rows[1][c];
	if (aTeleportFlag)
		physics->TeleportMainPart(body);
	else
		physics->MoveMainPart(body);
	physics->ResetRestingParts();
}

f32 PLP_VisualRep::GetBodyHalfWidth() const
{
	const QP_RigidBody* body = myPhysRep ? myPhysRep->GetMainBody() : nullptr;
	return body && body->GetShape() ? body->GetShape()->GetHalfExtents().x : GetRadius();
}

f32 PLP_VisualRep::GetBodyHalfLength() const
{
	const QP_RigidBody* body = myPhysRep ? myPhysRep->GetMainBody() : nullptr;
	return body && body->GetShape() ? body->GetShape()->GetHalfExtents().z : GetRadius();
}

QR_MainObject* PLP_VisualRep::GetMainObject() const
{
	return myRep ? myRep->myModel : nullptr;
}

// The -1 for a missing model or name can go straight into SetBoneRotation, which ignores negative
// bones.
s32 PLP_VisualRep::GetBoneIndex(const char* aName) const
{
	const QR_MainObject* model = GetMainObject();
	return model && aName && aName[0] ? model->GetBoneIndex(aName) : -1;
}

void PLP_VisualRep::SetBoneRotation(s32 aBone, f32 aHeading, f32 aPitch, f32 aBank)
{
	QR_MainObject* model = GetMainObject();
	if (!model || aBone < 0)
		return;
	f32 rows[3][3];
	PL3D_HPBRotation(aHeading, aPitch, aBank, rows);
	(void)model->SetBoneOverride(&rows[0][0], aBone, 0.0f);
}

QC_Matrix33 PLP_VisualRep::GetRotation() const
{
	// Physics bodies can move the model, so its own matrix is preferred to the pose last given.
	if (const QR_MainObject* model = GetMainObject())
	{
		const QC_Matrix44& m = model->myMatrix;
		return QC_Matrix33(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]);
	}
	f32 rows[3][3];
	PL3D_HPBRotation(myPose.myHeading, myPose.myPitch, myPose.myBank, rows);
	return QC_Matrix33(rows[0][0], rows[0][1], rows[0][2], rows[1][0], rows[1][1], rows[1][2], rows[2][0], rows[2][1], rows[2][2]);
}

f32 PLP_VisualRep::GetModelPitch() const
{
	// Row 2 is the forward axis and its y element the sine of the climb, negated here: 0.5 gives
	// about -0.52 radians.
	return -locClampedAsin(GetRotation().m[2][1]);
}

f32 PLP_VisualRep::GetModelHeading() const
{
	const QC_Matrix33 r = GetRotation();
	// The angle of the forward axis on the ground, from z towards x: forward along z gives 0,
	// along x about 1.57.
	return std::atan2(r.m[2][0], r.m[2][2]);
}

f32 PLP_VisualRep::GetRadius() const
{
	return myUnit.myUnitType->GetRadius();
}
