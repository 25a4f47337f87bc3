// TV3D_SinglePlayerLoadAndSaver: the changes of the 3D world that a
// single-player save keeps beside the game's state: the damaged trees of the
// tree manager and the landscape's ground-darkening list (the craters and
// nuclear marks). The world makes one in its constructor and keeps it; it has
// no members of its own, only dynamic members:
//
//   type "TreeLS", one per tree whose flag word has any of bits 24 to 31,
//   forest by forest, tree by tree; key forest + (tree << 16) + 1:
//     "id"   forest index (bits 0 to 15) | tree index in the forest << 16   %d
//     "fl"   the tree's whole flag word                                     %d
//     "p1"   bits 0-7 the second damage fraction x 255 (how far the tree
//            has faded away), bits 8-15 the first x 255 (its burn), both
//            cut toward zero; bits 16-31 its fall heading in whole degrees  %d
//   type "TV3D_GroundDarkeningSave", one per entry of the ground-darkening
//   list, in list order; key the entry's 1-based position; in this order:
//     "pos_x", "pos_y", "pos_z", "inner_rad", "outer_rad"                   %f
//     "hit_effect_index", "crater_brush"                                    %d
//
// Loading: a tree's flags and heading go back through
// TV3D_SpeedTree::ApplyTreeState, then its two fractions (how far it had
// faded and burnt, which the state alone would set to its end); a mark starts
// from hit effect -1, brush -1 and radii 4, takes each value present and is
// applied with PL3D_World::AddCrater; a mark of the map's nuclear hit effect
// (kind 1) puts the war filter's "nuke" area back over it. A save is outside
// input: a tree the tree manager does not have, a position or radius that is
// no finite number, or an integer that is no number leaves the record out
// (logged); radii are clamped to [0, 1000]; a hit-effect or brush index the
// map does not have is logged and taken as -1. The records come back only
// when the world, its landscape and its trees exist (the world's
// RestoreSavedChanges); the constructor takes nothing.
//
// Main thread (or the loading thread that builds the world), as every
// persistent object.
#pragma once

#include "PLCO_Persistent.h"

class PL3D_World;

class TV3D_SinglePlayerLoadAndSaver : public PLCO_Persistent<TV3D_SinglePlayerLoadAndSaver>
{
public:
	static constexpr const char* ourPersistentTypeName = "TV3D_SinglePlayerLoadAndSaver";
	static constexpr const char* ourTreeMemberType = "TreeLS";
	static constexpr const char* ourDarkeningMemberType = "TV3D_GroundDarkeningSave";
	// The largest radius a restored mark keeps.
	static constexpr f32 ourMaxRadius = 1000.0f;

	explicit TV3D_SinglePlayerLoadAndSaver(PL3D_World& aWorld);
	TV3D_SinglePlayerLoadAndSaver(const TV3D_SinglePlayerLoadAndSaver&) = delete;
	TV3D_SinglePlayerLoadAndSaver& operator=(const TV3D_SinglePlayerLoadAndSaver&) = delete;

	// The trees, then the marks; false when the lump refuses a tree record.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// True for the two record types (also when a record is left out), false
	// for any other.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	void PrivRestoreTree(const PLCO_PersistentDynamicMember& aMember);
	void PrivRestoreDarkening(const PLCO_PersistentDynamicMember& aMember);

	PL3D_World& myWorld;
};
