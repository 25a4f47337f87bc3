// PLP_UnitWorldIcons: the 2D icons over the units in the 3D view. A full
// icon (the unit bar's layers, read from "myPlayState.myUnitWorldIcons")
// floats over each of the local player's units, one per infantry squad at
// the members' average place; other players' units get a small friendly or
// enemy dot, and a full icon while they are selected, pointed at, shown by
// the "show all" switch, or lit after they fired at the local player (full
// for "myUnitAttackedLitTime", then fading over "myUnitAttackedFadeTime").
// Pointed-at and highlighted units are drawn last, on top. Units the local
// team does not see (and units inside carriers) get nothing.
//
// Every pass first clears each unit's icon rectangle and highlight, then
// stores the rectangle of every icon it draws (pixels), which the in-world
// pick reads: pointing at a unit's icon points at the unit.
//
// Icon scale: trunc(((1000 - d) x 0.001 x (max - min) x s + min x s) x 32) /
// 32 for the camera distance d clamped to [0.1, 999.9], s the HUD's scale
// (SetScale); the strategic map's scale while it is open.
//
// The strategic map draws its squads' rows with the same full icons
// (DrawMegaMapIcon), one per unit category of a squad, with the combined
// type's picture ("myCombinedType_%d") in place of a unit's type picture.
//
// Owned and drawn by the UI handler, first in its draw pass; the combat HUD
// sets the scale. Main thread only.
#pragma once

#include "PLP_UnitIcon.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <memory>
#include <vector>

class Ice;
class PLCO_PlayerInfo;
class PLP_Unit;
class PLP_UnitContainer;
struct PLP_MegaMapOverlayLinks;
class QG_GuiDrawer;

class PLP_UnitWorldIcons
{
public:
	struct Links
	{
		QG_GuiDrawer* myDrawer = nullptr;
		const PLP_UnitContainer* myUnits = nullptr;
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		s32 myLocalTeam = 0;
		u8 myLocalPlayerIndex = 0;
		f32 myVirtualSize[2] = { 1024.0f, 768.0f };
		f32 myScreenPixels[2] = { 1024.0f, 768.0f };
		// The screen's size in pixels now, read at every pass (the window
		// may change its size during the match); none: myScreenPixels.
		std::function<void(f32 (&aPixelsOut)[2])> myReadScreenPixels;
		// A world point's screen point (fractions) and its camera distance;
		// false off screen.
		std::function<bool(const QC_Vector3f&, f32 (&)[2], f32&)> myProject;
		// The icons are hidden this frame (the renderer's switch, the UI
		// handler's unit-icon switch); the strategic map is open; every
		// unit shows its full icon.
		std::function<bool()> myIsHidden;
		std::function<bool()> myIsMegaMapOpen;
		std::function<bool()> myShowAll;
		std::function<bool(s32 aSquadId)> myIsSquadSelected;
		// The in-world interface points at the unit.
		std::function<bool(const PLP_Unit&)> myIsPointedAt;
	};

	// What one pass drew of a unit (for the tests and the tooltips).
	enum DrawnKind : u8
	{
		DRAWN_ICON,
		DRAWN_FRIENDLY_DOT,
		DRAWN_ENEMY_DOT,
	};
	struct Drawn
	{
		u16 myUnit;
		DrawnKind myKind;
		u8 myAlpha;
		f32 myScale;
		f32 myCentre[2];
	};

	// Null when aData ("myPlayState.myUnitWorldIcons") is missing.
	static std::unique_ptr<PLP_UnitWorldIcons> Create(const Links& someLinks, const Ice* aData);
	explicit PLP_UnitWorldIcons(const Links& someLinks);
	// The local player's team once it joins one (the links' copy is the
	// team at the making).
	void SetLocalTeam(s32 aTeam) { myLinks.myLocalTeam = aTeam; }

	// The HUD's unit-icon scale; 1 when it is not positive.
	void SetScale(f32 aScale) { myScale = aScale > 0.0f ? aScale : 1.0f; }
	// The frame's pass.
	void Draw();
	// The unit icon's scale at a camera distance.
	f32 GetIconScale(f32 aDistance) const;

	// One bar over a world object (a building, a bridge): its background
	// white and the bar over it, aFraction of its width, in aColor, centred
	// under the point twice the icon offset above aPosition and lowered by
	// the kind's offset, at the kind's scale for the camera distance; the
	// screen point in aScreenOut when given. False off screen or while the
	// icons are hidden.
	enum BarKind : u8
	{
		BAR_HEALTH,
		BAR_PROGRESS,
	};
	bool DrawSingleBar(const QC_Vector3f& aPosition, f32 aFraction, u32 aColor, BarKind aKind, f32 (*aScreenOut)[2] = nullptr);
	// A building's empty slot ("myBackgroundEmptyPrefab") centred on a
	// screen point at the unit icon's scale for aDistance; its size (screen
	// fractions, unscaled).
	void DrawEmptySlot(const f32 (&aPoint)[2], f32 aDistance);
	void GetEmptySlotSize(f32& aWidthOut, f32& aHeightOut) const;
	// The combined unit types that have a strategic-map picture.
	enum : s32
	{
		NUM_COMBINED_TYPES = 9,
	};
	// One full icon of the strategic map centred on aPoint (screen
	// fractions), at the map's scale (the icon scale for distance 0.1 when
	// the links tell that the map is closed): the background (selected or
	// not), the combined type's picture (none for a type outside 0 to 8 or a
	// name the skin lacks), the health bar aHealth of its width in the icon
	// colour and, from 2 up, aCount printed in aFont at (3, 6) virtual pixels
	// from its top left in the icon colour. The colour is aColor with alpha
	// anAlpha x 255 (0 to 1); talking: the voice colour ("myVOIPColor") at
	// full alpha.
	void DrawMegaMapIcon(u32 aColor, f32 anAlpha, s32 aCombinedType, const f32 (&aPoint)[2], s32 aCount, bool aTalkingFlag,
		f32 aHealth, bool aSelectedFlag, s32 aFont);
	// The strategic map's icon size now (screen fractions, scaled).
	void GetMegaMapIconSize(f32 (&aSizeOut)[2]) const;
	// Hands the strategic map's overlay these icons for its squads' rows
	// (its unit icon links; the icons must outlive the links).
	void LinkMegaMap(PLP_MegaMapOverlayLinks& aLinksOut);
	// The lit value of a unit that fired at the local player: 1, fading to
	// 0; negative when not lit.
	f32 GetLitValue(const PLP_Unit& aUnit) const;

	const std::vector<Drawn>& GetDrawn() const { return myDrawn; }
	PLP_UnitIconLayers& GetLayers() { return myLayers; }

	f32 myUnitIconOffset = 1.0f;
	f32 myUnitIconScaleMin = 1.0f;
	f32 myUnitIconScaleMax = 1.0f;
	f32 myUnitIconMegaMapScale = 1.0f;
	f32 myUnitIconUnselectedOpacity = 1.0f;
	f32 myUnitAttackedLitTime = 1.0f;
	f32 myUnitAttackedFadeTime = 1.0f;

private:
	struct Candidate
	{
		const PLP_Unit* myUnit;
		QC_Vector3f myAnchor;
		bool mySelectedFlag;
		f32 myLit;
	};
	void PrivLoad(const Ice* aData);
	// The icon (or dot) of a unit centred on its anchor; its rectangle goes
	// to the unit.
	void PrivDrawIcon(const Candidate& aCandidate, u8 anAlpha);
	void PrivDrawDot(const Candidate& aCandidate);
	bool PrivPlace(const Candidate& aCandidate, f32 (&aCentre)[2], f32& aScale) const;
	void PrivStoreRect(const PLP_Unit& aUnit, f32 aLeft, f32 aTop, f32 aWidth, f32 aHeight) const;

	struct BarLook
	{
		s32 myBar = -1;
		s32 myBack = -1;
		f32 myOffset = 0.0f; // screen fraction
		f32 myMegaMapScale = 1.0f;
		f32 myScaleMin = 1.0f;
		f32 myScaleMax = 1.0f;
	};
	// The strategic map icons' scale.
	f32 PrivMegaMapIconScale() const;
	// The distance rule of GetIconScale for any kind's three scales.
	f32 PrivScale(f32 aDistance, f32 aMin, f32 aMax, f32 aMegaMap) const;

	Links myLinks;
	PLP_UnitIconLayers myLayers;
	s32 myDotPrefabs[2] = { -1, -1 }; // friendly, enemy
	s32 myEmptyPrefab = -1;
	s32 myCombinedTypePrefabs[NUM_COMBINED_TYPES] = { -1, -1, -1, -1, -1, -1, -1, -1, -1 };
	BarLook myBars[2]; // health, progress
	f32 myScale = 1.0f;
	std::vector<Drawn> myDrawn;
};
