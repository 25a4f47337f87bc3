// PLP_UnitIcon: what the unit bar and the unit world icons share of an icon
// of a unit. PLP_UnitIconLayers holds the layer keys of the icon (prefab
// names and their offsets, read from one data node), with the prefabs looked
// up once in the GUI drawer's skin (a name the skin does not know draws
// nothing); Draw places the layers of one icon. PLP_UnitIconState is what an
// icon shows of a unit (or of an infantry squad through its first living
// unit), read fresh each frame.
//
// Positions are screen fractions from the top left; lengths in the data are
// pixels of the virtual UI resolution, divided by it. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <unordered_map>

class Ice;
class PLCO_UnitType;
class PLP_Unit;
class QG_GuiDrawer;

// What an icon shows of a unit this frame.
struct PLP_UnitIconState
{
	enum : s32
	{
		NUM_MEMBER_STATES = 6,
	};
	const PLP_Unit* myUnit = nullptr;
	const PLCO_UnitType* myType = nullptr;
	u32 myColor = 0xFFFFFFFF;
	u8 myAlpha = 255;
	// -1 without an attack flash.
	f32 myAttackPulse = -1.0f;
	bool mySelectedFlag = false;
	bool myHighlightedFlag = false;
	// Infantry members: 0 health below 0.33, 1 below 0.66, 2 otherwise; -1
	// no member.
	s16 myMemberStates[NUM_MEMBER_STATES] = { -1, -1, -1, -1, -1, -1 };
	f32 myReload = 1.0f;
	s32 myRank = 0;
	f32 myHealth = 1.0f;
	bool myHoldFireFlag = false;
	bool myInBuildingFlag = false;
	bool myInCoverFlag = false;
	bool myTransportedFlag = false;
	bool myTransportingFlag = false;
	// The container when transported, the unit itself when transporting.
	const PLP_Unit* myRelatedUnit = nullptr;

	// Reads the unit (aUnit: the unit, or an infantry squad's first living
	// unit) with the owner colour of the local team aLocalTeam.
	static PLP_UnitIconState Read(const PLP_Unit& aUnit, s32 aLocalTeam);
	// The highlight colour of a unit's relation to the local team (visual
	// configuration: friendly, enemy, neutral without team).
	static u32 GetOwnerColor(s32 aTeam, s32 aLocalTeam);
	// Whether the unit gets icons, dots and picks on the HUD: its type is a
	// HUD unit and the local team sees it.
	static bool IsShownOnHud(const PLP_Unit& aUnit);
};

class PLP_UnitIconLayers
{
public:
	enum : s32
	{
		NUM_RANKS = 5,
	};
	// The dot colours of the member states 0, 1 and 2.
	static constexpr u32 ourMemberDotColors[3] = { 0xFFFF0000, 0xFFFF7F00, 0xFF00FF00 };

	// Reads the layer keys of aNode (offsets ".x" and ".z" divided by the
	// virtual resolution aVirtualWidth by aVirtualHeight) and looks the
	// prefabs up in aDrawer.
	void Load(const Ice* aNode, QG_GuiDrawer* aDrawer, f32 aVirtualWidth, f32 aVirtualHeight);

	// The layers of one icon with its top left at (anX, aY), at aScale:
	// background, transporting plate, unit type, state plate, health,
	// reload, member dots, hold fire, rank.
	void Draw(const PLP_UnitIconState& aState, f32 anX, f32 aY, f32 aScale);
	// One prefab at (anX, aY) plus its offset x aScale, its skin size x
	// aScale x aWidthFactor; nothing for an unknown prefab (-1).
	void DrawPrefab(s32 aPrefab, f32 anX, f32 aY, const f32 anOffset[2], f32 aScale, f32 aWidthFactor, u32 aColor) const;
	// The skin's index of a prefab name, -1 when the skin does not know it
	// (cached: unit types' icon prefabs are looked up once).
	s32 FindPrefab(const char* aName);
	// A prefab's size in screen fractions (unscaled); the icon size for a
	// prefab the skin does not size.
	void GetPrefabSize(s32 aPrefab, f32& aWidthOut, f32& aHeightOut) const;

	enum Layer : s32
	{
		LAYER_BACKGROUND,
		LAYER_BACKGROUND_SELECTED,
		LAYER_TRANSPORTING,
		LAYER_TRANSPORTING_SELECTED,
		LAYER_IN_BUILDING,
		LAYER_IN_FOREST,
		LAYER_IN_TRANSPORT,
		LAYER_HEALTH,
		LAYER_HOLD_FIRE,
		LAYER_INFANTRY_DOT,
		LAYER_RELOAD,
		NUM_LAYERS,
	};
	enum Offset : s32
	{
		OFFSET_BACKGROUND,
		OFFSET_TRANSPORTING,
		OFFSET_IN_BUILDING,
		OFFSET_IN_FOREST,
		OFFSET_IN_TRANSPORT,
		OFFSET_HEALTH,
		OFFSET_HOLD_FIRE,
		OFFSET_UNIT_TYPE,
		OFFSET_RANK,
		OFFSET_INFANTRY_DOT,
		OFFSET_RELOAD,
		NUM_OFFSETS,
	};
	// The data's member names of the layers and offsets.
	static const char* const ourLayerNames[NUM_LAYERS];
	static const char* const ourOffsetNames[NUM_OFFSETS];

	QG_GuiDrawer* myDrawer = nullptr;
	f32 myVirtualSize[2] = { 1024.0f, 768.0f };
	f32 myIconSize[2] = { 0.0f, 0.0f };
	f32 myInfantryDotSpace = 0.0f;
	std::string myLayerNames[NUM_LAYERS];
	s32 myLayerPrefabs[NUM_LAYERS] = {};
	std::string myRankNames[NUM_RANKS];
	s32 myRankPrefabs[NUM_RANKS] = {};
	f32 myOffsets[NUM_OFFSETS][2] = {};

private:
	std::unordered_map<std::string, s32> myPrefabCache;
};
