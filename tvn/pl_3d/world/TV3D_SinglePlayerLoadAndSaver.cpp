/*
 * Turns damaged trees and ground marks into keyed records of a save, and such records back into
 * changes of the world. Saving walks the forests and then the landscape's marks, packing a tree
 * into three integers and writing a mark as named texts and integers. Loading takes one record at
 * a time, picks the restore method by the type name, checks the values and only then touches the
 * world. The packing in the save and the unpacking in the restore mirror each other, so a change
 * to one needs the same change in the other or saves are misread. The tree manager and the map are
 * reached through their global instances, the landscape through the world given at construction.
 */
#include "TV3D_SinglePlayerLoadAndSaver.h"

#include "MapRenderer.h"
#include "PL3D_World.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_WarFilter.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
	// Only the top byte decides whether a tree is saved: flags of 0x01000000 qualify, 0x00000005
	// do not. The record still carries the whole word.
	constexpr u32 locChangedTreeBits = 0xFF000000u;
	constexpr f32 locDefaultRadius = 4.0f;

	// A fraction 0..1 as a byte, cut toward zero.
	u32 locFractionByte(f32 aFraction)
	{
		// The clamp comes first so that the result fits in 8 bits and cannot spill into its
		// neighbour when shifted; 0.5 gives 127.5, cut to 127.
		return u32(std::clamp(aFraction, 0.0f, 1.0f) * 255.0f);
	}

	// A float in the "%f" form (six decimals), whatever the locale.
	void locAddFixed(PLCO_PersistentDynamicMember& aRecord, const char* aName, f32 aValue)
	{
		// Large enough for any finite float: a sign, 39 digits, the point and six decimals make 47
		// characters.
		char text[64];
		// to_chars writes no terminator, so one byte is held back for it. A failed conversion
		// yields an empty text.
		const std::to_chars_result result = std::to_chars(text, text + sizeof(text) - 1, f64(aValue), std::chars_format::fixed, 6);
		*(result.ec == std::errc() ? result.ptr : text) = '\0';
		aRecord.AddStringParameter(aName, text);
	}

	// An index of one of the map's lists, -1 (none) kept; any other index
	// outside the list is logged and taken as none.
	s32 locCheckedIndex(s32 anIndex, s32 aCount, u32 aKey, const char* aWhat)
	{
		// With a count of 3, the indexes 0 to 2 and -1 pass; 3 or -2 is logged and becomes -1.
		// With a count of 0 only -1 passes.
		if (anIndex == -1 || (anIndex >= 0 && anIndex < aCount))
			return anIndex;
		QC_ERROR("TV3D_SinglePlayerLoadAndSaver: saved ground darkening %u names %s %d, which the map does not have; taken as none",
			aKey, aWhat, anIndex);
		return -1;
	}
}

TV3D_SinglePlayerLoadAndSaver::TV3D_SinglePlayerLoadAndSaver(PL3D_World& aWorld)
	: myWorld(aWorld)
{
}

bool TV3D_SinglePlayerLoadAndSaver::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	if (const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
	{
		for (s32 f = 0; f < trees->GetForestCount(); ++f)
		{
			const TV3D_SpeedTreeForest* forest = trees->GetForest(f);
			// A null forest ends its loop at once, and the walk goes on with the next one.
			for (s32 t = 0; forest && t < forest->GetTreeCount(); ++t)
			{
				const TV3D_SpeedTreeObject* tree = forest->GetTree(t);
				// Empty slots are skipped but still counted by t, so the saved index is the tree's
				// real position in its forest.
				if (!tree || !(tree->myFlags & locChangedTreeBits))
					continue;
				// Tree 5 of forest 2 gets the id 0x00050002, which is 327682, and the key 327683.
				// The added 1 keeps the key of the first tree of forest 0 from being 0.
				const u32 id = u32(f & 0xFFFF) | (u32(t & 0xFFFF) << 16);
				PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourTreeMemberType, id + 1);
				if (!record)
					return false;
				// Stores what is lost, so an untouched tree gives 0 in both low bytes. A fade of
				// 0.25 gives 191 (0xBF), a leaf amount of 0.5 gives 127 (0x7F) and a heading of
				// -90 gives 0xFFA6: together 0xFFA67FBF.
				const u32 packed = locFractionByte(1.0f - tree->myFade) | (locFractionByte(1.0f - tree->myLeafAmount) << 8) |
					(u32(u16(tree->myFallHeading)) << 16);
				record->AddIntParameter("id", s32(id));
				// With bit 31 set this is saved as a negative number; the cast back to u32 on
				// loading restores the same bits.
				record->AddIntParameter("fl", s32(tree->myFlags));
				record->AddIntParameter("p1", s32(packed));
			}
		}
	}
	const MapRenderer* landscape = myWorld.GetMapRenderer();
	if (!landscape)
		return true;
	// Raised even when the lump refuses a record, so a key stays the mark's place in the list.
	u32 key = 0;
	for (const MapGroundDarkening& mark : landscape->myGroundDarkenings)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourDarkeningMemberType, ++key);
		if (!record)
			continue;
		locAddFixed(*record, "pos_x", mark.myPosition[0]);
		locAddFixed(*record, "pos_y", mark.myPosition[1]);
		locAddFixed(*record, "pos_z", mark.myPosition[2]);
		locAddFixed(*record, "inner_rad", mark.myInnerRadius);
		locAddFixed(*record, "outer_rad", mark.myOuterRadius);
		record->AddIntParameter("hit_effect_index", mark.myHitEffectIndex);
		record->AddIntParameter("crater_brush", mark.myCraterBrush);
	}
	return true;
}

// The result tells whether the type belongs here, not whether the record was restored; the restore
// methods log and drop a bad one themselves.
bool TV3D_SinglePlayerLoadAndSaver::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), ourTreeMemberType) == 0)
	{
		PrivRestoreTree(aMember);
		return true;
	}
	if (std::strcmp(aMember.GetTypeName(), ourDarkeningMemberType) == 0)
	{
		PrivRestoreDarkening(aMember);
		return true;
	}
	return false;
}

void TV3D_SinglePlayerLoadAndSaver::PrivRestoreTree(const PLCO_PersistentDynamicMember& aMember)
{
	s32 id = 0;
	s32 flags = 0;
	s32 packed = 0;
	if (!aMember.FindIntParameter("id", id) || !aMember.FindIntParameter("fl", flags) || !aMember.FindIntParameter("p1", packed))
	{
		QC_ERROR("TV3D_SinglePlayerLoadAndSaver: saved tree %u is not whole; it is left out", aMember.GetKey());
		return;
	}
	// Without a tree manager the record is dropped with no log line.
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	if (!trees)
		return;
	// Undoes the id's packing: 327682 is forest 2, tree 5. The cast to u32 before the shift keeps
	// a tree index of 32768 or more from dragging the sign along.
	const u16 forest = u16(u32(id) & 0xFFFFu);
	const u16 tree = u16(u32(id) >> 16);
	const s16 heading = s16(u16(u32(packed) >> 16));
	// Must come first: it accepts or refuses the two indexes, and the code below follows
	// GetForest's pointer without testing it.
	if (!TV3D_SpeedTree::ApplyTreeState(forest, *trees, u32(flags), tree, heading))
	{
		QC_ERROR("TV3D_SinglePlayerLoadAndSaver: saved tree %u names tree %u of forest %u, which the map does not have; it is left out",
			aMember.GetKey(), u32(tree), u32(forest));
		return;
	}
	// The two fractions as they were: a tree saved while it burnt or faded
	// comes back as far burnt and faded, not at the state's end (the fade
	// first: the burn's billboard tint reads it).
	TV3D_SpeedTreeObject* object = trees->GetForest(forest)->GetTree(tree);
	// The fractions matter only to a tree in a damage state; for others the bytes are ignored.
	if (!object || !(u32(flags) & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK))
		return;
	// The inverse of the save, less the cut: 191 gives back about 0.251 for a fade that was 0.25.
	object->myFade = 1.0f - f32(u32(packed) & 0xFFu) / 255.0f;
	object->SetBurnState(f32((u32(packed) >> 8) & 0xFFu) / 255.0f);
}

void TV3D_SinglePlayerLoadAndSaver::PrivRestoreDarkening(const PLCO_PersistentDynamicMember& aMember)
{
	// The values a parameter missing from the record leaves in place.
	MapGroundDarkening mark = {{0.0f, 0.0f, 0.0f}, -1, -1, locDefaultRadius, locDefaultRadius};
	struct FloatParameter
	{
		const char* myName;
		f32* myValue;
	};
	// The pointers lead into mark itself, so a parsed value lands there directly. A bad one
	// returns before AddCrater, and the half-filled mark is simply discarded.
	const FloatParameter floats[] = {{"pos_x", &mark.myPosition[0]}, {"pos_y", &mark.myPosition[1]}, {"pos_z", &mark.myPosition[2]},
		{"inner_rad", &mark.myInnerRadius}, {"outer_rad", &mark.myOuterRadius}};
	for (const FloatParameter& parameter : floats)
	{
		// Presence is asked first to tell two cases apart: an absent parameter keeps its default,
		// while one that is there but cannot be read drops the whole mark.
		if (aMember.GetParameter(parameter.myName) && !aMember.FindFloatParameter(parameter.myName, *parameter.myValue))
		{
			QC_ERROR("TV3D_SinglePlayerLoadAndSaver: saved ground darkening %u has %s \"%s\", which is no finite number; it is left out",
				aMember.GetKey(), parameter.myName, aMember.GetParameter(parameter.myName));
			return;
		}
	}
	for (const char* name : {"hit_effect_index", "crater_brush"})
	{
		s32& value = std::strcmp(name, "crater_brush") == 0 ? mark.myCraterBrush : mark.myHitEffectIndex;
		if (aMember.GetParameter(name) && !aMember.FindIntParameter(name, value))
		{
			QC_ERROR("TV3D_SinglePlayerLoadAndSaver: saved ground darkening %u has %s \"%s\", which is no integer; it is left out",
				aMember.GetKey(), name, aMember.GetParameter(name));
			return;
		}
	}
	// A radius of 2500 becomes 1000 and one of -3 becomes 0; the record itself is kept.
	mark.myInnerRadius = std::clamp(mark.myInnerRadius, 0.0f, ourMaxRadius);
	mark.myOuterRadius = std::clamp(mark.myOuterRadius, 0.0f, ourMaxRadius);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map the count is 0, so every index other than -1 is logged and dropped, and the
	// mark still comes back.
	mark.myHitEffectIndex = locCheckedIndex(mark.myHitEffectIndex, map ? map->GetHitEffectCount() : 0, aMember.GetKey(), "hit effect");
	mark.myCraterBrush = locCheckedIndex(mark.myCraterBrush, map ? map->GetExplosionBrushCount() : 0, aMember.GetKey(), "brush");

	PL3D_Crater crater;
	std::copy(std::begin(mark.myPosition), std::end(mark.myPosition), crater.myPosition);
	crater.myRadius = mark.myInnerRadius;
	crater.myOuterRadius = mark.myOuterRadius;
	crater.myType = mark.myCraterBrush;
	crater.myEffectKind = mark.myHitEffectIndex;
	myWorld.AddCrater(crater);
	// The nuclear hit effect is the map's kind 1: its war-filter area comes
	// back with the mark.
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	// The test for 0 or more keeps a mark without a hit effect from matching, should the map
	// answer -1 for its nuclear effect.
	if (filter && map && mark.myHitEffectIndex >= 0 && mark.myHitEffectIndex == map->GetNukeHitEffect())
		(void)filter->AddArea(mark.myPosition, "nuke");
}
