/*
 * Places a cloud and its model at an offset from a unit, then repeats the pair on a timer while
 * the ability recharges. Create reads the settings once, Activate resets the count and makes the
 * first spawn, and Update makes the later ones through the same PrivSpawn. mySpawnCount and
 * myNextSpawnTime are the running state that both share, and they go into the save record.
 */
#include "TVNG_CloadAbility.h"

#include "Ice.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_CloudContainer.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"

#include <cmath>

namespace
{
	QC_Vector3f locReadOffset(const Ice* aData, const char* aName)
	{
		const Ice* offset = Ice::GetMember(aData, aName, Ice::FAIL_LOG);
		return QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myX", offset), Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myY", offset),
			Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myZ", offset));
	}

	// No cause: the cloud hands no id on to its health changes.
	constexpr s32 locNoCause = -1;
}

TVNG_AbstractAbility* TVNG_CloadAbility::Create(PLG_Unit& aUnit, const Ice* aData)
{
	const Ice* cloud = Ice::GetMember(aData, "myCloud", Ice::FAIL_LOG);
	TVNG_CloadAbility* ability = cloud ? PrivMake<TVNG_CloadAbility>(aUnit, aData) : nullptr;
	if (!ability)
		return nullptr;
	// The ability keeps a pointer into the data and no copy, so the data must outlive the ability.
	ability->myCloud = cloud;
	const char* model = Ice::GetMemberValue(aData, "myQRB", Ice::FAIL_LOG);
	ability->myQRB = model ? model : "";
	ability->myQrbTimeToLive = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myQrbTimeToLive", aData);
	ability->myQRBOffset = locReadOffset(aData, "myQRBOffset");
	ability->myCloudOffset = locReadOffset(aData, "myCloudOffset");
	ability->myNumberSpawns = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myNumberSpawns", aData);
	ability->myTimeBetweenSpawns = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myTimeBetweenSpawns", aData);
	return ability;
}

TVNG_CloadAbility::TVNG_CloadAbility(PLG_Unit& aUnit)
	: TVNG_AbstractAbility(aUnit)
	, myCloud(nullptr)
	, myQrbTimeToLive(0.0f)
	, myQRBOffset(0.0f, 0.0f, 0.0f)
	, myCloudOffset(0.0f, 0.0f, 0.0f)
	, myNumberSpawns(0)
	, myTimeBetweenSpawns(0.0f)
	, mySpawnCount(0)
	, myNextSpawnTime(-1.0f)
{
}

bool TVNG_CloadAbility::Activate()
{
	if (myState != READY)
		return true;
	mySpawnCount = 0;
	// A failed first spawn costs no recharge: the ability goes straight back to ready.
	if (PrivSpawn())
		StartRecharge();
	else
		PrivBecomeReady();
	return true;
}

void TVNG_CloadAbility::StartRecharge()
{
	PrivRecharge(myRechargeTime);
}

void TVNG_CloadAbility::Update()
{
	(void)PrivCheckRecharge();
	// Tested after the recharge check, so a recharge that has just ended makes no further spawn.
	if (myState != RECHARGING)
		return;
	if (myNextSpawnTime > 0.0f && myNextSpawnTime < PrivNow() && !PrivSpawn())
	{
		PrivBecomeReady();
		return;
	}
	// -1 disarms the timer. With myNumberSpawns 3, Activate makes spawn 1 and Update makes spawns
	// 2 and 3, after which the count of 3 ends the series.
	if (mySpawnCount >= myNumberSpawns)
		myNextSpawnTime = -1.0f;
}

QC_Vector3f TVNG_CloadAbility::PrivPlace(const QC_Vector3f& anOffset) const
{
	const f32 heading = myUnit.GetBodyHeading();
	const f32 c = std::cos(heading);
	const f32 s = std::sin(heading);
	const QC_Vector3f& at = myUnit.myPosition;
	// A turn about the vertical axis; the height offset is added unturned. At heading 0 the offset
	// (0, 0, 5) adds 5 to z, at a quarter turn (cos 0, sin 1) it adds 5 to x.
	return QC_Vector3f(at.x + anOffset.x * c + anOffset.z * s, at.y + anOffset.y, at.z + anOffset.z * c - anOffset.x * s);
}

bool TVNG_CloadAbility::PrivSpawn()
{
	PLG_Player* owner = PrivOwnerRecord();
	if (!owner)
		return false;
	// Counted before the cloud is made, so a refused cloud uses up a spawn, while a missing owner
	// record does not.
	++mySpawnCount;
	myNextSpawnTime = PrivNow() + myTimeBetweenSpawns;
	PLG_CloudContainer* clouds = PLG_CloudContainer::ourInstance;
	if (!clouds || !clouds->CreateCloud(myCloud, PrivPlace(myCloudOffset), owner, locNoCause))
		return false;
	const f32 heading = myUnit.GetBodyHeading();
	const QC_Vector3f model = PrivPlace(myQRBOffset);
	if (PLG_PlayerContainer* players = myUnit.myServices.myPlayerContainer)
		players->CreateGenericModelFromScript(myQRB.GetText(), model.x, model.y, model.z, myQrbTimeToLive, std::cos(heading), 0.0f,
			std::sin(heading));
	return true;
}

void TVNG_CloadAbility::WriteSaved(PLCO_PersistentDynamicMember& aRecord) const
{
	TVNG_AbstractAbility::WriteSaved(aRecord);
	aRecord.AddIntParameter("spawns", mySpawnCount);
	aRecord.AddFloatParameter("nextSpawnTime", myNextSpawnTime);
}

bool TVNG_CloadAbility::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	s32 spawns = 0;
	f32 nextSpawnTime = -1.0f;
	// The first spawn happens whatever the count asks.
	const s32 most = myNumberSpawns > 1 ? myNumberSpawns : 1;
	// The base is read last and the locals are stored only after all three reads succeed, so a bad
	// count or time leaves this object's state as it was.
	if (!ReadSavedInt(aRecord, "spawns", 0, most, spawns) || !ReadSavedFloat(aRecord, "nextSpawnTime", nextSpawnTime) ||
		!TVNG_AbstractAbility::ReadSaved(aRecord))
		return false;
	mySpawnCount = spawns;
	myNextSpawnTime = nextSpawnTime;
	return true;
}
