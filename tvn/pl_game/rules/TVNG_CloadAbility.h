// The cloud ability: releases a gas or smoke cloud of type "myCloud" in
// front of its unit ("myCloudOffset", turned with the unit's heading), shown
// with the model "myQRB" to every player, and then "myNumberSpawns" - 1
// more every "myTimeBetweenSpawns" seconds while it recharges (plain
// "myRechargeTime", no experience factors). Spawning stops when the
// recharge ends even if spawns remain. Main thread only.
#pragma once

#include "QC_Str.h"
#include "TVNG_AbstractAbility.h"

class TVNG_CloadAbility : public TVNG_AbstractAbility
{
public:
	// Null (logged) when a shared member or "myCloud" cannot be read.
	[[nodiscard]] static TVNG_AbstractAbility* Create(PLG_Unit& aUnit, const Ice* aData);

	explicit TVNG_CloadAbility(PLG_Unit& aUnit);

	using TVNG_AbstractAbility::Activate;
	bool Activate() override;
	void Update() override;
	void StartRecharge() override;

	void WriteSaved(PLCO_PersistentDynamicMember& aRecord) const override;
	[[nodiscard]] bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord) override;

	s32 GetSpawnCount() const { return mySpawnCount; }
	f32 GetNextSpawnTime() const { return myNextSpawnTime; }

private:
	// One cloud and its model; false when the owner's record is missing or
	// the cloud cannot be made.
	bool PrivSpawn();
	// anOffset turned by the unit's heading, added to the unit's position.
	QC_Vector3f PrivPlace(const QC_Vector3f& anOffset) const;

	const Ice* myCloud;
	QC_Str<char> myQRB;
	f32 myQrbTimeToLive;
	QC_Vector3f myQRBOffset;
	QC_Vector3f myCloudOffset;
	s32 myNumberSpawns;
	f32 myTimeBetweenSpawns;
	s32 mySpawnCount;
	f32 myNextSpawnTime;
};
