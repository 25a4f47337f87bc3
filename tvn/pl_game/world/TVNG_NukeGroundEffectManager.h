// TVNG_NukeGroundEffectManager: the craters that large explosions have
// stamped into the map during a match, one record each, so that the same
// crater is not stamped twice and players who join later receive every
// crater. The game embeds one; the explosion code asks it before it sends a
// crater to the players.
//
// Stamping a crater asks the map (PLCO_Map) for the brush template of the
// crater's size and an instance of it at the position, registers the
// instance with the map and hands it to the prop container (null: none) so
// that props on the sinking ground go down with it.
//
// The craters are saved with the match (persistent type
// "TVNG_NukeGroundEffectManager", id 1): one dynamic member
// "TVNG_NukeGroundEffectManager::myEffects" per crater, keyed 1, 2, ...:
//
//   parameter                 meaning
//   "x", "y", "z"             the crater's position (world units)
//   "hitEffect", "brush"      hit effect and brush indices
//   "radius", "outerRadius"   radii (world units)
//   "steps"                   deformation steps the map had applied (0 to 8)
//   "lastStep"                game time of the last one, relative to the save
//
// A loaded match stamps them into its map again as far as they had sunk, so
// that an old crater is never taken for a new one and the ground is the
// saved ground. The game loads them (LoadMembers) once its map and props
// exist.
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLCO_MapOverlay;
class TVNG_PropContainer;

class TVNG_NukeGroundEffectManager : public PLCO_Persistent<TVNG_NukeGroundEffectManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_NukeGroundEffectManager";

	// One crater as exchanged with players (the map fills it through
	// PLCO_Map::GetHitEffect). Radii in world units.
	struct Effect
	{
		QC_Vector3f myPosition;
		s32 myHitEffectIndex = 0;
		s32 myBrushIndex = 0;
		f32 myRadius = 0.0f;
		f32 myOuterRadius = 0.0f;
	};

	explicit TVNG_NukeGroundEffectManager(TVNG_PropContainer* aProps = nullptr);
	~TVNG_NukeGroundEffectManager() override;
	TVNG_NukeGroundEffectManager(const TVNG_NukeGroundEffectManager&) = delete;
	TVNG_NukeGroundEffectManager& operator=(const TVNG_NukeGroundEffectManager&) = delete;

	void SetPropContainer(TVNG_PropContainer* aProps) { myProps = aProps; }
	// Stamps the crater of anEffect and records it; false (no crater event
	// then) when a recorded crater of the same brush and a radius within
	// half of this one lies within this radius, or when the map cannot make
	// it (logged).
	bool NukeExplosionOccurred(const Effect& anEffect);
	// Every record, in order, as NukeGroundEffectBeforeJoin; true.
	bool SendToPlayer(PLCO_IPlayer& aPlayer) const;
	// The template radius (world units) the map cuts a crater of aRadius
	// from: max(1, int(aRadius / 3)) x 3.
	static f32 TemplateRadius(f32 aRadius);

	const QC_GrowingArray<Effect>& GetEffects() const { return myEffects; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// A saved crater that is not whole (a value missing, not a number or out
	// of range) is dropped with an error line; the load goes on.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	bool PrivIsStamped(const Effect& anEffect) const;
	// Stamps anEffect's crater into the map with aStepCount of its steps
	// applied (the last at aLastStepTime) and records it; false (logged)
	// when the map cannot make it.
	bool PrivStamp(const Effect& anEffect, s32 aStepCount, f32 aLastStepTime);

	QC_GrowingArray<Effect> myEffects;
	// The map's crater of each record (one reference each; null when the map
	// had none to register, a negligible crater).
	QC_GrowingArray<PLCO_MapOverlay*> myOverlays;
	TVNG_PropContainer* myProps;
};
