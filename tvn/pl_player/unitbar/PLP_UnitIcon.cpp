/*
 * Builds a unit's icon in two steps: Read copies what the icon shows into a plain state, and Draw
 * stacks skin prefabs according to that state. Load has to run before Draw, as it supplies the
 * drawer, the virtual size, the prefab indices and the offsets. A prefab that cannot be resolved
 * is carried as -1 and skipped when drawn, so incomplete data loses a layer without stopping the
 * icon. Read leaves the selection and the alpha at their defaults, for the caller to set before
 * drawing.
 */
#include "PLP_UnitIcon.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Unit.h"
#include "PLP_UnitRelations.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "TVNP_VisualConfig.h"

#include <algorithm>
#include <cstdio>

namespace
{
	// The relation list of carriers and the units they hold.
	constexpr u32 locCarriedList = 2;
	// The fire behaviour "hold fire".
	constexpr s32 locHoldFire = 2;

	// The squad's verdict replaces the unit's own, so a squad member standing in the open still
	// counts as in cover while most of its squad is in the forest.
	bool locInCover(const PLP_Unit& aUnit)
	{
		const PLP_PredefinedSquad* squad = aUnit.GetSquad();
		return squad ? squad->IsMostlyInForest() : aUnit.IsInForest();
	}

	// The number of units a carrier holds and the squad of the first one.
	u32 locHeldCount(const PLP_Unit& aCarrier, u16& aFirstOut)
	{
		// Set before the early return, so the caller gets a defined id even when nothing is held.
		aFirstOut = PLP_UnitRelations::ANY_UNIT;
		if (!aCarrier.myRelations)
			return 0;
		u32 count = 0;
		for (const PLP_UnitRelations::Pair& pair : aCarrier.myRelations->GetList(locCarriedList))
		{
			// The list mixes the pairs of different carriers; first is the carrier, second the
			// held unit.
			if (pair.first != aCarrier.myId)
				continue;
			if (count++ == 0)
				aFirstOut = pair.second;
		}
		return count;
	}
}

// The order must match the Layer enum, because Load uses one index for both. A string left out
// would still compile and leave a null name at the end.
const char* const PLP_UnitIconLayers::ourLayerNames[NUM_LAYERS] = { "myBackgroundPrefab", "myBackgroundSelectedPrefab",
	"myTransportingPrefab", "myTransportingSelectedPrefab", "myInBuildingPrefab", "myInForestPrefab", "myInTransportPrefab",
	"myHealthPrefab", "myHoldFirePrefab", "myInfantryDotPrefab", "myReloadPrefab" };
// Same order as the Offset enum. These are base names, to which Load appends ".x" and ".z".
const char* const PLP_UnitIconLayers::ourOffsetNames[NUM_OFFSETS] = { "myBackgroundOffset", "myTransportingOffset",
	"myInBuildingOffset", "myInForestOffset", "myInTransportOffset", "myHealthOffset", "myHoldFireOffset", "myUnitTypeOffset",
	"myRankOffset", "myInfantryDotOffset", "myReloadOffset" };

// ---------------------------------------------------------------------------
// The state of a unit's icon

u32 PLP_UnitIconState::GetOwnerColor(s32 aTeam, s32 aLocalTeam)
{
	const TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	// Tested first, so team 0 stays neutral even if the local team is 0 as well.
	if (aTeam == 0)
		return config.myNeutralPlayerColors.myHighlightColor;
	return aTeam == aLocalTeam ? config.myFriendlyPlayerColors.myHighlightColor : config.myEnemyPlayerColors.myHighlightColor;
}

bool PLP_UnitIconState::IsShownOnHud(const PLP_Unit& aUnit)
{
	if (!aUnit.myUnitType || aUnit.IsHidden())
		return false;
	// The type's flags word: bit 0 gives the unit its HUD icons (every
	// type that does not say otherwise).
	const Ice* node = aUnit.myUnitType->GetNode();
	const Ice* flags = node ? Ice::GetMember(node, "myFlags", Ice::FAIL_SILENT) : nullptr;
	// A flags value of 6 hides the unit and 7 shows it; a type without a node or without the
	// member is shown.
	return !flags || (Ice::GetValueInt(flags) & 1) != 0;
}

PLP_UnitIconState PLP_UnitIconState::Read(const PLP_Unit& aUnit, s32 aLocalTeam)
{
	PLP_UnitIconState state;
	state.myUnit = &aUnit;
	const PLP_PredefinedSquad* squad = aUnit.GetSquad();
	state.myType = squad && squad->myUnitType ? squad->myUnitType : aUnit.myUnitType;
	state.myColor = GetOwnerColor(aUnit.GetTeam(), aLocalTeam);
	// The rank indexes an array of NUM_RANKS prefabs, so an experience level of 7 becomes 4.
	state.myRank = std::clamp(aUnit.myExperienceLevel, 0, s32(PLP_UnitIconLayers::NUM_RANKS) - 1);
	state.myHoldFireFlag = aUnit.myFireBehaviour == locHoldFire;
	state.myInBuildingFlag = aUnit.myBuildingId != PLP_Unit::NO_BUILDING;
	state.myInCoverFlag = locInCover(aUnit);
	// Includes the test for a squad, which is why the infantry branches below use squad without
	// checking it again.
	const bool infantryFlag = aUnit.myUnitType && aUnit.myUnitType->GetKind() == KIND_INFANTRY && squad;
	// Health: the squad's total over its maximum for infantry.
	const f32 maxHealth = aUnit.myUnitType ? f32(aUnit.myUnitType->GetHealth()) : 0.0f;
	// A type without a maximum health shows a full bar, which also avoids a division by zero.
	state.myHealth = maxHealth > 0.0f ? f32(aUnit.myHealth) / maxHealth : 1.0f;
	if (infantryFlag && squad->myMaxHealth > 0.0f)
		state.myHealth = squad->GetTotalHealth() / squad->myMaxHealth;
	state.myHealth = std::clamp(state.myHealth, 0.0f, 1.0f);
	// The member dots (the first six members) and the attack flash, which
	// the first member that has one gives the squad.
	state.myAttackPulse = const_cast<PLP_Unit&>(aUnit).GetHitFlashValue();
	if (infantryFlag)
	{
		// Starts false for an empty squad; otherwise the loop would find no objection and report
		// nobody as transported.
		bool allCarriedFlag = squad->GetMemberCount() > 0;
		for (u32 i = 0; i < squad->GetMemberCount(); ++i)
		{
			PLP_Unit* member = squad->GetMemberUnit(i);
			// Dots stop after six members, but the loop goes on, since the flash and the transport
			// test need the whole squad.
			if (i < u32(NUM_MEMBER_STATES))
			{
				const f32 memberMax = member && member->myUnitType ? f32(member->myUnitType->GetHealth()) : 0.0f;
				const f32 health = memberMax > 0.0f ? f32(member->myHealth) / memberMax : 0.0f;
				// For example 30 of 100 health gives 0, 50 gives 1 and 70 gives 2.
				state.myMemberStates[i] = !member ? s16(-1) : health < 0.33f ? s16(0) : health < 0.66f ? s16(1) : s16(2);
			}
			if (member && state.myAttackPulse < 0.0f)
				state.myAttackPulse = member->GetHitFlashValue();
			// One member that is missing or on foot is enough to clear the flag.
			if (!member || !member->GetContainerOf())
				allCarriedFlag = false;
		}
		state.myTransportedFlag = allCarriedFlag;
	}
	else
		state.myTransportedFlag = aUnit.GetContainerOf() != nullptr;
	// Transporting: the carrier holds units, as many as the first one's
	// squad counts when that squad is known.
	if (aUnit.GetContainer())
	{
		u16 first = PLP_UnitRelations::ANY_UNIT;
		const u32 held = locHeldCount(aUnit, first);
		const PLP_PredefinedSquad* heldSquad = held > 0 ? PLP_Unit::GetSquad(first) : nullptr;
		// With a squad of five, three aboard leave the flag clear and the fifth sets it. If the
		// squad is unknown, one held unit is enough.
		state.myTransportingFlag = held > 0 && (!heldSquad || held == heldSquad->GetMemberCount());
	}
	// Being carried wins over carrying, so a loaded carrier that is itself inside a container
	// refers to that container.
	if (state.myTransportedFlag)
		state.myRelatedUnit = aUnit.GetContainerOf();
	else if (state.myTransportingFlag)
		state.myRelatedUnit = &aUnit;
	// The current weapon's reload: 1 without weapons, never below 0.01.
	if (aUnit.GetMultipleShooter())
		state.myReload = std::clamp(aUnit.GetReloadProgress(), 0.01f, 1.0f);
	return state;
}

// ---------------------------------------------------------------------------
// The layers

void PLP_UnitIconLayers::Load(const Ice* aNode, QG_GuiDrawer* aDrawer, f32 aVirtualWidth, f32 aVirtualHeight)
{
	// The drawer and the virtual size come first: FindPrefab needs the one and the length helper
	// divides by the other.
	myDrawer = aDrawer;
	myVirtualSize[0] = aVirtualWidth > 0.0f ? aVirtualWidth : 1024.0f;
	myVirtualSize[1] = aVirtualHeight > 0.0f ? aVirtualHeight : 768.0f;
	auto text = [aNode](const char* aName) {
		const char* value = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return std::string(value ? value : "");
	};
	// Axis 0 divides by the width and axis 1 by the height: 512 pixels on a 1024 wide layout
	// become 0.5.
	auto length = [this, aNode](const std::string& aName, s32 anAxis) {
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName.c_str(), aNode) / myVirtualSize[anAxis];
	};
	for (s32 i = 0; i < NUM_LAYERS; ++i)
	{
		myLayerNames[i] = text(ourLayerNames[i]);
		myLayerPrefabs[i] = FindPrefab(myLayerNames[i].c_str());
	}
	for (s32 i = 0; i < NUM_RANKS; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "myRankPrefab_%d", int(i));
		myRankNames[i] = text(name);
		myRankPrefabs[i] = FindPrefab(myRankNames[i].c_str());
	}
	for (s32 i = 0; i < NUM_OFFSETS; ++i)
	{
		// The data's z is the vertical screen axis.
		myOffsets[i][0] = length(std::string(ourOffsetNames[i]) + ".x", 0);
		myOffsets[i][1] = length(std::string(ourOffsetNames[i]) + ".z", 1);
	}
	myInfantryDotSpace = length("myInfantryDotSpace", 0);
}

s32 PLP_UnitIconLayers::FindPrefab(const char* aName)
{
	if (!myDrawer || !aName || !aName[0])
		return -1;
	if (const auto found = myPrefabCache.find(aName); found != myPrefabCache.end())
		return found->second;
	const s32 index = myDrawer->GetPrefabIndex(aName);
	// The drawer answers its first prefab for a name it does not know.
	const QG_Prefab* prefab = myDrawer->GetPrefab(index);
	// Comparing the name's hash exposes that fallback. Without a prefab to compare, index 0 has to
	// count as unknown, because it may be the fallback itself.
	const bool knownFlag = prefab ? prefab->myNameHash == QC_HashString(aName) : index > 0;
	const s32 answer = knownFlag ? index : -1;
	// Failures are cached too, so an unknown name asks the drawer once and not in each frame.
	myPrefabCache.emplace(aName, answer);
	return answer;
}

void PLP_UnitIconLayers::GetPrefabSize(s32 aPrefab, f32& aWidthOut, f32& aHeightOut) const
{
	const QG_Prefab* prefab = myDrawer && aPrefab >= 0 ? myDrawer->GetPrefab(aPrefab) : nullptr;
	// Both sides must be positive, otherwise the whole size falls back to myIconSize. Load does
	// not set that one; the owner fills it in afterwards.
	if (prefab && prefab->myPixelWidth > 0.0f && prefab->myPixelHeight > 0.0f)
	{
		aWidthOut = prefab->myPixelWidth / myVirtualSize[0];
		aHeightOut = prefab->myPixelHeight / myVirtualSize[1];
		return;
	}
	aWidthOut = myIconSize[0];
	aHeightOut = myIconSize[1];
}

void PLP_UnitIconLayers::DrawPrefab(s32 aPrefab, f32 anX, f32 aY, const f32 anOffset[2], f32 aScale, f32 aWidthFactor, u32 aColor) const
{
	if (!myDrawer || aPrefab < 0)
		return;
	f32 width = 0.0f;
	f32 height = 0.0f;
	GetPrefabSize(aPrefab, width, height);
	// The offset scales with the size, so the layers keep their places relative to each other at
	// any scale.
	const f32 x = anX + anOffset[0] * aScale;
	const f32 y = aY + anOffset[1] * aScale;
	// The width factor moves just the right edge, which makes bars shrink towards the left: width
	// 0.1 at scale 0.5 and factor 0.4 ends at x + 0.02.
	const f32 rect[4] = { x, y, x + width * aScale * aWidthFactor, y + height * aScale };
	myDrawer->DrawPrefab(rect, aPrefab, aColor);
}

void PLP_UnitIconLayers::Draw(const PLP_UnitIconState& aState, f32 anX, f32 aY, f32 aScale)
{
	// Colours carry alpha in the top byte; an alpha of 128 gives 0x80FFFFFF, which fades a layer
	// without tinting it.
	const u32 white = (u32(aState.myAlpha) << 24) | 0x00FFFFFF;
	const bool selectedFlag = aState.mySelectedFlag;
	DrawPrefab(myLayerPrefabs[selectedFlag ? LAYER_BACKGROUND_SELECTED : LAYER_BACKGROUND], anX, aY, myOffsets[OFFSET_BACKGROUND],
		aScale, 1.0f, white);
	if (aState.myTransportingFlag)
		DrawPrefab(myLayerPrefabs[selectedFlag ? LAYER_TRANSPORTING_SELECTED : LAYER_TRANSPORTING], anX, aY,
			myOffsets[OFFSET_TRANSPORTING], aScale, 1.0f, white);
	if (aState.myType)
		DrawPrefab(FindPrefab(aState.myType->GetWorldIconPrefab()), anX, aY, myOffsets[OFFSET_UNIT_TYPE], aScale, 1.0f, white);
	// At most one state plate is drawn: a building hides cover, and cover hides transport.
	if (aState.myInBuildingFlag)
		DrawPrefab(myLayerPrefabs[LAYER_IN_BUILDING], anX, aY, myOffsets[OFFSET_IN_BUILDING], aScale, 1.0f, white);
	else if (aState.myInCoverFlag)
		DrawPrefab(myLayerPrefabs[LAYER_IN_FOREST], anX, aY, myOffsets[OFFSET_IN_FOREST], aScale, 1.0f, white);
	else if (aState.myTransportedFlag)
		DrawPrefab(myLayerPrefabs[LAYER_IN_TRANSPORT], anX, aY, myOffsets[OFFSET_IN_TRANSPORT], aScale, 1.0f, white);
	// Health in the owner colour, pulsing while the unit is under attack.
	const u32 healthAlpha = aState.myAttackPulse >= 0.0f ? u32(std::clamp(aState.myAttackPulse, 0.0f, 1.0f) * 255.0f) : aState.myAlpha;
	DrawPrefab(myLayerPrefabs[LAYER_HEALTH], anX, aY, myOffsets[OFFSET_HEALTH], aScale, aState.myHealth,
		(healthAlpha << 24) | (aState.myColor & 0x00FFFFFF));
	if (aState.myReload < 1.0f)
		DrawPrefab(myLayerPrefabs[LAYER_RELOAD], anX, aY, myOffsets[OFFSET_RELOAD], aScale, aState.myReload, white);
	// The row ends at the first negative state, so a caller can suppress all dots by setting entry
	// 0 to -1. The dot colours are opaque and ignore myAlpha.
	for (s32 i = 0; i < PLP_UnitIconState::NUM_MEMBER_STATES && aState.myMemberStates[i] >= 0; ++i)
	{
		const f32 offset[2] = { myOffsets[OFFSET_INFANTRY_DOT][0] + myInfantryDotSpace * f32(i), myOffsets[OFFSET_INFANTRY_DOT][1] };
		DrawPrefab(myLayerPrefabs[LAYER_INFANTRY_DOT], anX, aY, offset, aScale, 1.0f,
			ourMemberDotColors[std::min<s32>(aState.myMemberStates[i], 2)]);
	}
	if (aState.myHoldFireFlag)
		DrawPrefab(myLayerPrefabs[LAYER_HOLD_FIRE], anX, aY, myOffsets[OFFSET_HOLD_FIRE], aScale, 1.0f, white);
	// Clamped again because a state need not come from Read.
	DrawPrefab(myRankPrefabs[std::clamp(aState.myRank, 0, s32(NUM_RANKS) - 1)], anX, aY, myOffsets[OFFSET_RANK], aScale, 1.0f, white);
}
