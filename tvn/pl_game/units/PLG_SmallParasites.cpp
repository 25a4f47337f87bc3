/*
 * Implements three unit parts that the part registry makes through their Create functions and the
 * unit steps through Update. One does nothing itself, one kills its unit at a fixed game time, and
 * one overwrites the unit's look angles at each update.
 */
#include "PLG_SmallParasites.h"

#include "Ice.h"
#include "PLG_Unit.h"
#include "QI_Time.h"
#include "TVNO_DebugRenderer.h"

namespace
{
	const f32 locDrawHeight = 1.0f;
	const f32 locDrawScale = 10.0f;
	const u32 locDrawColour = 0xFFFFFFFF;
}

PLG_UnitParasite* PLG_Landable::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* /*aBlock*/)
{
	return new PLG_Landable(&aUnit);
}

PLG_SelfDestruct::PLG_SelfDestruct(PLG_Unit* aUnit, f32 aTimeToLive)
	: PLG_UnitParasite(aUnit)
	, myTimeOfDeath(QI_Time::ourCurrentTime + aTimeToLive)
	, myTimeToLive(aTimeToLive)
{
}

PLG_UnitParasite* PLG_SelfDestruct::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* aBlock)
{
	return new PLG_SelfDestruct(&aUnit, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeToLive", aBlock));
}

void PLG_SelfDestruct::DebugDraw()
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	const QC_Vector3f& position = *myUnit->GetPosition();
	// The radius is the share of life left times locDrawScale: 3 of 12 seconds left give 2.5. The
	// test on myTimeToLive avoids a division by zero.
	const f32 size = myTimeToLive > 0.0f ? (myTimeOfDeath - QI_Time::ourCurrentTime) / myTimeToLive * locDrawScale : 0.0f;
	renderer->DrawGroundCircle(QC_Vector3f(position.x, position.y + locDrawHeight, position.z), size, 1.0f, locDrawColour);
}

bool PLG_SelfDestruct::Update()
{
	// The part stays on the unit after the kill, so IsAlive keeps later updates from killing
	// again.
	if (QI_Time::ourCurrentTime >= myTimeOfDeath && myUnit->IsAlive())
		myUnit->KillUnattributed();
	return true;
}

PLG_UnitParasite* PLG_NonShooter::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* /*aBlock*/)
{
	return new PLG_NonShooter(&aUnit);
}

bool PLG_NonShooter::Update()
{
	myUnit->myLookHeading = myUnit->myBodyHeading;
	myUnit->myLookPitch = 0.0f;
	return true;
}
