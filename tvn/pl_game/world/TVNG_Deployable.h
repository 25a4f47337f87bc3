// A destroyable object that a player places during the match: a marker or
// device of a support ability, of a deployable type (TVNO_DeployableType:
// its health and its collision sphere). No armour and no rotation; the
// object id is the running number the deployable container gives it. Direct
// damage (area damage, abilities) lowers its health without the armour, the
// invulnerable flag, a state change or an event; a hit (TakeDamage) counts
// as for any destroyable. The placing player acts through it.
//
// The deployable container (PLG_DeployableContainer) makes and removes
// deployables; the placing ability registers itself as the observer.
// Persistent type "TVNG_Deployable", without members of its own; its
// destroyable part (health, state) is saved under ourInstanceIdBase plus the
// running number, apart from the map's destroyables. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNG_GameObject_Destroyable.h"

class TVNG_IDeployableObservable;
class TVNO_DeployableType;

class TVNG_Deployable : public PLCO_Persistent<TVNG_Deployable>, public TVNG_GameObject_Destroyable
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_Deployable";
	// The destroyable instance id of running number 0.
	static constexpr u32 ourInstanceIdBase = 0x40000000u;

	// aType and anOwner are borrowed and must outlive the deployable.
	TVNG_Deployable(u32 aRunningNumber, const TVNO_DeployableType& aType, const QC_Vector3f& aPosition, PLCO_IPlayer* anOwner);
	~TVNG_Deployable() override = default;

	void TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
		PLCO_IPlayer* anAttackingPlayer, bool aFlag) override;
	PLCO_IPlayer* GetPlayer() const override { return myOwner; }

	const TVNO_DeployableType& GetDeployableType() const { return myType; }
	TVNG_IDeployableObservable* GetObserver() const { return myObserver; }
	void SetObserver(TVNG_IDeployableObservable* anObserver) { myObserver = anObserver; }
	// A loaded deployable learns its owner's player object once the player
	// is back in the match.
	void SetOwner(PLCO_IPlayer* anOwner) { myOwner = anOwner; }

private:
	const TVNO_DeployableType& myType;
	PLCO_IPlayer* myOwner;
	TVNG_IDeployableObservable* myObserver;
};
