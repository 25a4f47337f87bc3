// PLG_Cloud: one timed gas or smoke area of a match, a static world object
// with a collision sphere of its type's radius. While it lives it changes
// the health of the units and buildings inside, may destroy passing enemy
// projectiles and may block lines of sight (its type, PLCO_CloudType, says
// which). For its first "myInitialLogicDelay" seconds it does nothing and
// blocks nothing.
//
// Times are absolute match-clock seconds (the frame clock's game time). The
// owner is the player record of the player that made it, or null; the cloud
// container removes a player's clouds before the record goes, so the pointer
// never dangles. The cause id goes with every health change the cloud makes
// (-1: none).
//
// Persistence: the type "PLG_Cloud", with the reference "myOwner" and the
// times "myTimeToDie", "myHealthChangeTime", "myEnergyChangeTime" and
// "myInitialLogicStartTime"; the container saves the type and the position
// and makes the cloud again under its instance id.
//
// Ownership: the container owns the cloud and the two scratch lists it
// lends. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNG_GameObject_Static.h"

class PLCO_CloudType;
class PLCO_IPlayer;
class PLG_Player;
class PLG_Projectile;
class PLG_Unit;
template <s32 N>
class PLG_ObjectGridOf;

class PLG_Cloud : public PLCO_Persistent<PLG_Cloud>, public TVNG_GameObject_Static
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Cloud";
	// The game-object kind of every cloud.
	static constexpr s32 ourObjectType = 6;
	// The colour of the debug view's spheres.
	static constexpr u32 ourDebugColour = 0x77FFFFFFu;

	// The shared lists the container lends every cloud for its scans.
	struct ScratchLists
	{
		QC_GrowingArray<TVNG_GameObject*>* myObjects = nullptr;
		QC_GrowingArray<PLG_Projectile*>* myProjectiles = nullptr;
	};

	// A cloud of aType at aPosition made at match time aNow; while a load
	// runs the saved members replace the times and the owner. anId 0: the
	// next free instance id.
	PLG_Cloud(u32 anId, const PLCO_CloudType& aType, const QC_Vector3f& aPosition, PLG_Player* anOwner, s32 aCauseId, f32 aNow,
		const ScratchLists& someScratchLists);
	~PLG_Cloud() override;

	// One frame at match time aNow; false once the cloud has expired.
	bool Update(f32 aNow);

	const PLCO_CloudType& GetType() const { return *myType; }
	f32 GetTimeToDie() const { return myTimeToDie; }
	// Seconds left at aNow.
	f32 GetTimeToLive(f32 aNow) const { return myTimeToDie - aNow; }
	f32 GetInitialLogicStartTime() const { return myInitialLogicStartTime; }
	// Whether the type affects units of class aUnitClass (0 infantry,
	// 1 vehicle, 2 tanks, 3 copters, 4 misc; others: no).
	bool AffectsUnitClass(s32 aUnitClass) const;
	PLG_Player* GetOwner() const;
	// The owner's event interface; null without an owner.
	PLCO_IPlayer* GetOwnerInterface() const;
	// The owner's team; 0 without an owner.
	s32 GetOwnerTeam() const;
	s32 GetCauseId() const { return myCauseId; }

	// TVNG_GameObject: the kind 6; the hit tests answer nothing before the
	// initial logic start time (read from the frame clock), never for flag 2 or 4, never for a line of
	// sight (flag 1) unless the type blocks it; otherwise the sphere decides.
	s32 GetObjectType() const override { return ourObjectType; }
	bool SkipsSegmentTests(u32 aFlags, const TVNO_GameObject* anAsker) const override;

private:
	// The scan of the units and buildings inside (health and energy).
	void PrivChangeHealth(f32 aNow);
	void PrivChangeUnitHealth(PLG_Unit& aUnit) const;
	void PrivChangeBuildingHealth(TVNG_GameObject& aBuilding) const;
	// Whether the type acts on an enemy (anEnemyFlag) or a non-enemy of the
	// owner.
	bool PrivAffects(bool anEnemyFlag) const;
	// Homing shots of other teams within the check range, each considered
	// once: with the type's probability, a shot whose straight path to its
	// end crosses the cloud is destroyed, unless something on that path
	// stands nearer to it than the cloud's near edge.
	void PrivDestroyProjectiles(f32 aNow);
	// Whether the shot was considered before; it is from now on.
	bool PrivWasConsidered(u32 aProjectileId);
	bool PrivCatches(const PLG_Projectile& aProjectile, f32 aNow, PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>& aGrid) const;

	const PLCO_CloudType* myType;
	QC_Vector3f myPosition;
	PLCO_PersistentBase* myOwner;
	f32 myTimeToDie;
	f32 myHealthChangeTime;
	f32 myEnergyChangeTime;
	f32 myProjectileCheckTime;
	f32 myInitialLogicStartTime;
	ScratchLists myScratchLists;
	s32 myCauseId;
	QC_GrowingArray<u32> myConsideredProjectiles;
};
