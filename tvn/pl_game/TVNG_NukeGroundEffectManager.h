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
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class TVNG_PropContainer;

class TVNG_NukeGroundEffectManager
{
public:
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
	~TVNG_NukeGroundEffectManager();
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

private:
	bool PrivIsStamped(const Effect& anEffect) const;

	QC_GrowingArray<Effect> myEffects;
	TVNG_PropContainer* myProps;
};
