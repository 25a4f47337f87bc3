/*
 * Draws the icons and dots over the units in the world, and lends the same prefabs and scales to
 * single bars, empty slots and the strategic map. Each frame Draw walks the unit slots, resets
 * what the last frame left on the units, sorts the shown ones into own, others and emphasised, and
 * paints the groups in that order so that the emphasised ones end on top. Drawing a unit goes
 * through PrivPlace for position and scale, then leaves a pixel rectangle on the unit and an entry
 * in myDrawn. PrivLoad has to come first, which Create takes care of. The callbacks in the links
 * are optional and tested before use.
 */
#include "PLP_UnitWorldIcons.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "TVNP_VisualConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Answers null when the data is missing, so the caller has to check; an object returned from here
// has been loaded.
std::unique_ptr<PLP_UnitWorldIcons> PLP_UnitWorldIcons::Create(const Links& someLinks, const Ice* aData)
{
	if (!aData)
	{
		QC_ERROR("The unit world icons need their data (myPlayState.myUnitWorldIcons)");
		return nullptr;
	}
	auto icons = std::make_unique<PLP_UnitWorldIcons>(someLinks);
	icons->PrivLoad(aData);
	return icons;
}

PLP_UnitWorldIcons::PLP_UnitWorldIcons(const Links& someLinks)
	: myLinks(someLinks)
{
}

void PLP_UnitWorldIcons::PrivLoad(const Ice* aData)
{
	// Must come before the rest: the sizes below divide by myVirtualSize, and FindPrefab needs the
	// drawer that this call stores.
	myLayers.Load(aData, myLinks.myDrawer, myLinks.myVirtualSize[0], myLinks.myVirtualSize[1]);
	// The default applies just to an absent member; a zero written in the data stays zero.
	auto number = [aData](const char* aName, f32 aDefault) {
		return Ice::GetMember(aData, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aData) : aDefault;
	};
	myUnitIconOffset = number("myUnitIconOffset", 1.0f);
	// This size is both the box that world icons are centred by and the fallback in GetPrefabSize
	// for prefabs the skin does not size.
	myLayers.myIconSize[0] = number("myUnitIconSourceSize.x", 0.0f) / myLayers.myVirtualSize[0];
	myLayers.myIconSize[1] = number("myUnitIconSourceSize.z", 0.0f) / myLayers.myVirtualSize[1];
	myUnitIconScaleMin = number("myUnitIconScaleMin", 1.0f);
	myUnitIconScaleMax = number("myUnitIconScaleMax", 1.0f);
	myUnitIconMegaMapScale = number("myUnitIconMegaMapScale", 1.0f);
	myUnitIconUnselectedOpacity = number("myUnitIconUnselectedOpacity", 1.0f);
	myUnitAttackedLitTime = number("myUnitAttackedLitTime", 1.0f);
	myUnitAttackedFadeTime = number("myUnitAttackedFadeTime", 1.0f);
	const char* friendly = Ice::GetMemberValue(aData, "myBackgroundFriendlyDotPrefab", Ice::FAIL_SILENT);
	const char* enemy = Ice::GetMemberValue(aData, "myBackgroundEnemyDotPrefab", Ice::FAIL_SILENT);
	// A missing name arrives as null and gives -1, which draws nothing. Slot 0 is friendly and
	// slot 1 enemy, as PrivDrawDot expects.
	myDotPrefabs[0] = myLayers.FindPrefab(friendly);
	myDotPrefabs[1] = myLayers.FindPrefab(enemy);
	myEmptyPrefab = myLayers.FindPrefab(Ice::GetMemberValue(aData, "myBackgroundEmptyPrefab", Ice::FAIL_SILENT));
	for (s32 i = 0; i < NUM_COMBINED_TYPES; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "myCombinedType_%d", int(i));
		myCombinedTypePrefabs[i] = myLayers.FindPrefab(Ice::GetMemberValue(aData, name, Ice::FAIL_SILENT));
	}
	static const char* const kinds[2] = { "mySingleHealth", "mySingleProgress" };
	// Slot 0 is health and slot 1 progress, the same mapping DrawSingleBar uses. The keys are
	// built from the kind, for example "mySingleHealthBGPrefab".
	for (s32 i = 0; i < 2; ++i)
	{
		const std::string kind = kinds[i];
		BarLook& look = myBars[i];
		look.myBar = myLayers.FindPrefab(Ice::GetMemberValue(aData, (kind + "Prefab").c_str(), Ice::FAIL_SILENT));
		look.myBack = myLayers.FindPrefab(Ice::GetMemberValue(aData, (kind + "BGPrefab").c_str(), Ice::FAIL_SILENT));
		look.myOffset = number((kind + "Offset").c_str(), 0.0f) / myLayers.myVirtualSize[1];
		look.myMegaMapScale = number((kind + "MegaMapScale").c_str(), 1.0f);
		look.myScaleMin = number((kind + "ScaleMin").c_str(), 1.0f);
		look.myScaleMax = number((kind + "ScaleMax").c_str(), 1.0f);
	}
}

f32 PLP_UnitWorldIcons::PrivScale(f32 aDistance, f32 aMin, f32 aMax, f32 aMegaMap) const
{
	// An open map overrides the distance; a missing link counts as closed here.
	if (myLinks.myIsMegaMapOpen && myLinks.myIsMegaMapOpen())
		return aMegaMap * myScale;
	// Keeps the blend factor below between about 0 and 1, so distances past 1000 do not give a
	// negative weight.
	const f32 d = std::clamp(aDistance, 0.1f, 999.9f);
	const f32 low = aMin * myScale;
	const f32 high = aMax * myScale;
	// Runs linearly from the maximum when near to the minimum when far, cut down to steps of 1/32
	// so that small movements do not resize the icon constantly. With 0.5 to 1.0 and myScale 1,
	// distance 300 gives 0.85, cut to 27/32 = 0.84375.
	return std::trunc(((1000.0f - d) * 0.001f * (high - low) + low) * 32.0f) / 32.0f;
}

// Answers false when nothing was drawn, because the HUD is hidden or the position does not
// project; aScreenOut is then left untouched.
bool PLP_UnitWorldIcons::DrawSingleBar(const QC_Vector3f& aPosition, f32 aFraction, u32 aColor, BarKind aKind, f32 (*aScreenOut)[2])
{
	if (myLinks.myIsHidden && myLinks.myIsHidden())
		return false;
	const BarLook& look = myBars[aKind == BAR_PROGRESS ? 1 : 0];
	f32 centre[2] = {};
	f32 distance = 0.0f;
	// Raised twice as far as a unit icon's anchor, which keeps the two apart over the same
	// position.
	const QC_Vector3f anchor = aPosition + QC_Vector3f(0.0f, 2.0f * myUnitIconOffset, 0.0f);
	if (!myLinks.myProject || !myLinks.myProject(anchor, centre, distance))
		return false;
	const f32 scale = PrivScale(distance, look.myScaleMin, look.myScaleMax, look.myMegaMapScale);
	const f32 none[2] = { 0.0f, 0.0f };
	f32 width = 0.0f;
	f32 height = 0.0f;
	// The background's size centres both parts. The bar starts at the same corner, so it empties
	// from the right inside its background.
	myLayers.GetPrefabSize(look.myBack, width, height);
	const f32 left = centre[0] - width * scale * 0.5f;
	const f32 top = centre[1] - height * scale * 0.5f + look.myOffset * scale;
	myLayers.DrawPrefab(look.myBack, left, top, none, scale, 1.0f, 0xFFFFFFFF);
	myLayers.DrawPrefab(look.myBar, left, top, none, scale, std::clamp(aFraction, 0.0f, 1.0f), aColor);
	// Reports the projected point itself, without the bar's vertical offset.
	if (aScreenOut)
	{
		(*aScreenOut)[0] = centre[0];
		(*aScreenOut)[1] = centre[1];
	}
	return true;
}

void PLP_UnitWorldIcons::GetEmptySlotSize(f32& aWidthOut, f32& aHeightOut) const
{
	myLayers.GetPrefabSize(myEmptyPrefab, aWidthOut, aHeightOut);
}

void PLP_UnitWorldIcons::DrawEmptySlot(const f32 (&aPoint)[2], f32 aDistance)
{
	// Uses the scale of the unit icons, so a slot matches an icon at the same distance. aPoint is
	// the slot's centre.
	const f32 scale = GetIconScale(aDistance);
	f32 width = 0.0f;
	f32 height = 0.0f;
	GetEmptySlotSize(width, height);
	const f32 none[2] = { 0.0f, 0.0f };
	myLayers.DrawPrefab(myEmptyPrefab, aPoint[0] - width * scale * 0.5f, aPoint[1] - height * scale * 0.5f, none, scale, 1.0f, 0xFFFFFFFF);
}

f32 PLP_UnitWorldIcons::GetIconScale(f32 aDistance) const
{
	return PrivScale(aDistance, myUnitIconScaleMin, myUnitIconScaleMax, myUnitIconMegaMapScale);
}

// Unlike PrivScale, this treats a missing link as an open map.
f32 PLP_UnitWorldIcons::PrivMegaMapIconScale() const
{
	// The strategic map draws its icons while it is shown: the map's scale,
	// unless the link tells that the map is closed; then the nearest one
	// (its icons stand for no unit at a distance).
	if (myLinks.myIsMegaMapOpen && !myLinks.myIsMegaMapOpen())
		return GetIconScale(0.1f);
	return myUnitIconMegaMapScale * myScale;
}

void PLP_UnitWorldIcons::GetMegaMapIconSize(f32 (&aSizeOut)[2]) const
{
	// Shares its scale with DrawMegaMapIcon, so the size told to the map is the one the icon is
	// centred by.
	const f32 scale = PrivMegaMapIconScale();
	aSizeOut[0] = myLayers.myIconSize[0] * scale;
	aSizeOut[1] = myLayers.myIconSize[1] * scale;
}

void PLP_UnitWorldIcons::DrawMegaMapIcon(u32 aColor, f32 anAlpha, s32 aCombinedType, const f32 (&aPoint)[2], s32 aCount,
	bool aTalkingFlag, f32 aHealth, bool aSelectedFlag, s32 aFont)
{
	const f32 scale = PrivMegaMapIconScale();
	f32 size[2] = {};
	GetMegaMapIconSize(size);
	const f32 left = aPoint[0] - size[0] * 0.5f;
	const f32 top = aPoint[1] - size[1] * 0.5f;
	// Talking makes the icon opaque whatever alpha was passed. Otherwise the 0.5 rounds to
	// nearest: an alpha of 0.5 becomes 128.
	const u32 alpha = aTalkingFlag ? 255u : u32(std::clamp(anAlpha, 0.0f, 1.0f) * 255.0f + 0.5f);
	const u32 rgb = aTalkingFlag ? TVNP_VisualConfig::GetInstance().myVOIPColor : aColor;
	// The passed colour's own alpha is masked off and replaced, so health and count fade together
	// with the white layers.
	const u32 color = (alpha << 24) | (rgb & 0x00FFFFFFu);
	const u32 white = (alpha << 24) | 0x00FFFFFFu;
	using Layers = PLP_UnitIconLayers;
	const s32 back = myLayers.myLayerPrefabs[aSelectedFlag ? Layers::LAYER_BACKGROUND_SELECTED : Layers::LAYER_BACKGROUND];
	myLayers.DrawPrefab(back, left, top, myLayers.myOffsets[Layers::OFFSET_BACKGROUND], scale, 1.0f, white);
	// A type outside the range leaves the symbol out and still draws the rest of the icon.
	if (aCombinedType >= 0 && aCombinedType < NUM_COMBINED_TYPES)
		myLayers.DrawPrefab(myCombinedTypePrefabs[aCombinedType], left, top, myLayers.myOffsets[Layers::OFFSET_UNIT_TYPE], scale,
			1.0f, white);
	myLayers.DrawPrefab(myLayers.myLayerPrefabs[Layers::LAYER_HEALTH], left, top, myLayers.myOffsets[Layers::OFFSET_HEALTH], scale,
		std::clamp(aHealth, 0.0f, 1.0f), color);
	QG_GuiDrawer* drawer = myLinks.myDrawer;
	// A count of one is not written, and without a drawer there is nothing to print with.
	if (aCount < 2 || !drawer)
		return;
	const std::string digits = std::to_string(aCount);
	// Decimal digits are plain ASCII, so widening them one by one gives valid UTF-16.
	const std::u16string count(digits.begin(), digits.end());
	// The inset of 3 by 6 virtual pixels scales with the icon, while the size of the text comes
	// from the font alone.
	const f32 x = left + 3.0f / myLayers.myVirtualSize[0] * scale;
	const f32 y = top + 6.0f / myLayers.myVirtualSize[1] * scale;
	const f32 rect[4] = { x, y, x + drawer->GetTextWidth(aFont, count.c_str(), s32(count.size())),
		y + drawer->GetFontLineHeight(aFont) };
	drawer->PrintText(aFont, rect, count.c_str(), rect, color, 1.0f, false, false);
}

void PLP_UnitWorldIcons::LinkMegaMap(PLP_MegaMapOverlayLinks& aLinksOut)
{
	// Both callbacks capture this object, so it must outlive the links they are stored in.
	aLinksOut.myDrawUnitIcon = [this](const PLP_MegaMapOverlayLinks::SquadIcon& anIcon, u32 aColor, f32 anAlpha,
								   const f32 (&aPoint)[2], s32 aFont) {
		DrawMegaMapIcon(aColor, anAlpha, anIcon.myCombinedType, aPoint, anIcon.myCount, anIcon.myTalkingFlag, anIcon.myHealth,
			anIcon.mySelectedFlag, aFont);
	};
	aLinksOut.myUnitIconSize = [this](f32 (&aSizeOut)[2]) { GetMegaMapIconSize(aSizeOut); };
}

f32 PLP_UnitWorldIcons::GetLitValue(const PLP_Unit& aUnit) const
{
	const PLP_MultipleShooter* shooters = aUnit.GetMultipleShooter();
	const PLP_Shooter* shooter = shooters ? shooters->GetCurrentShooter() : nullptr;
	// Concerns just the current shooter's last shot, and only if its target player is the local
	// one. A negative answer means not lit, which callers test with >= 0.
	if (!shooter || shooter->myLastShotTime <= 0.0f || shooter->myTargetPlayerIndex != myLinks.myLocalPlayerIndex)
		return -1.0f;
	const f32 now = QI_Time::ourCurrentTime;
	const f32 t = shooter->myLastShotTime;
	if (now <= t + myUnitAttackedLitTime)
		return 1.0f;
	if (now > t + myUnitAttackedLitTime + myUnitAttackedFadeTime)
		return -1.0f;
	// The fade is divided by the sum of both times. With 1 second each, 1.5 seconds after the shot
	// give 1 - 0.5 / 2 = 0.75; at 2 seconds the value is 0.5, and after that -1.
	return 1.0f - (now - t - myUnitAttackedLitTime) / (myUnitAttackedFadeTime + myUnitAttackedLitTime);
}

// On false the callers draw nothing, so the unit keeps the -1 rectangle that Draw gave it.
bool PLP_UnitWorldIcons::PrivPlace(const Candidate& aCandidate, f32 (&aCentre)[2], f32& aScale) const
{
	f32 distance = 0.0f;
	const QC_Vector3f anchor = aCandidate.myAnchor + QC_Vector3f(0.0f, myUnitIconOffset, 0.0f);
	if (!myLinks.myProject || !myLinks.myProject(anchor, aCentre, distance))
		return false;
	aScale = GetIconScale(distance);
	return true;
}

void PLP_UnitWorldIcons::PrivDrawIcon(const Candidate& aCandidate, u8 anAlpha)
{
	f32 centre[2] = {};
	f32 scale = 1.0f;
	if (!PrivPlace(aCandidate, centre, scale))
		return;
	PLP_UnitIconState state = PLP_UnitIconState::Read(*aCandidate.myUnit, myLinks.myLocalTeam);
	// Read does not know the selection or the opacity, so they are filled in after it.
	state.mySelectedFlag = aCandidate.mySelectedFlag;
	state.myAlpha = anAlpha;
	// Clearing the first entry is enough, since the dot loop in Draw stops there.
	state.myMemberStates[0] = -1; // the world icon shows no member dots
	const f32 width = myLayers.myIconSize[0] * scale;
	const f32 height = myLayers.myIconSize[1] * scale;
	const f32 left = centre[0] - width * 0.5f;
	const f32 top = centre[1] - height * 0.5f;
	myLayers.Draw(state, left, top, scale);
	PrivStoreRect(*aCandidate.myUnit, left, top, width, height);
	myDrawn.push_back({ aCandidate.myUnit->myId, DRAWN_ICON, anAlpha, scale, { centre[0], centre[1] } });
}

void PLP_UnitWorldIcons::PrivStoreRect(const PLP_Unit& aUnit, f32 aLeft, f32 aTop, f32 aWidth, f32 aHeight) const
{
	// Pixels, for the in-world pick.
	PLP_Unit& unit = const_cast<PLP_Unit&>(aUnit);
	unit.myScreenRect[0] = aLeft * myLinks.myScreenPixels[0];
	unit.myScreenRect[1] = aTop * myLinks.myScreenPixels[1];
	unit.myScreenRect[2] = (aLeft + aWidth) * myLinks.myScreenPixels[0];
	unit.myScreenRect[3] = (aTop + aHeight) * myLinks.myScreenPixels[1];
}

void PLP_UnitWorldIcons::PrivDrawDot(const Candidate& aCandidate)
{
	f32 centre[2] = {};
	f32 scale = 1.0f;
	if (!PrivPlace(aCandidate, centre, scale))
		return;
	const bool friendlyFlag = aCandidate.myUnit->GetTeam() == myLinks.myLocalTeam;
	// The dot takes the icon's size and centre, so the pick rectangle is the same whether a unit
	// shows a dot, an icon or both.
	const f32 width = myLayers.myIconSize[0] * scale;
	const f32 height = myLayers.myIconSize[1] * scale;
	const f32 none[2] = { 0.0f, 0.0f };
	const f32 left = centre[0] - width * 0.5f;
	const f32 top = centre[1] - height * 0.5f;
	myLayers.DrawPrefab(myDotPrefabs[friendlyFlag ? 0 : 1], left, top, none, scale, 1.0f,
		PLP_UnitIconState::GetOwnerColor(aCandidate.myUnit->GetTeam(), myLinks.myLocalTeam));
	PrivStoreRect(*aCandidate.myUnit, left, top, width, height);
	myDrawn.push_back({ aCandidate.myUnit->myId, friendlyFlag ? DRAWN_FRIENDLY_DOT : DRAWN_ENEMY_DOT, 255, scale,
		{ centre[0], centre[1] } });
}

void PLP_UnitWorldIcons::Draw()
{
	// Cleared before the early return, so entries of an earlier frame do not survive when there
	// are no units.
	myDrawn.clear();
	if (!myLinks.myUnits)
		return;
	// Read anew in each frame and before drawing, because PrivStoreRect multiplies by these sizes.
	if (myLinks.myReadScreenPixels)
		myLinks.myReadScreenPixels(myLinks.myScreenPixels);
	const bool hiddenFlag = myLinks.myIsHidden && myLinks.myIsHidden();
	const bool showAllFlag = myLinks.myShowAll && myLinks.myShowAll();
	std::vector<Candidate> own;
	std::vector<Candidate> others;
	std::vector<Candidate> aside;
	u32 otherAside = 0;
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		PLP_Unit* unit = myLinks.myUnits->GetUnit(id);
		if (!unit)
			continue;
		// The highlight lasts for one Draw: it is remembered here and cleared below, so whoever
		// wants it has to set it again each frame.
		const bool highlightedLastFlag = unit->myHighlightFlag;
		// Done before the tests that skip a unit, so that a hidden or dead one does not keep a
		// stale rectangle for the pick. For the same reason the loop still runs when the whole HUD
		// is hidden.
		std::fill(unit->myScreenRect, unit->myScreenRect + 4, -1.0f);
		unit->myHighlightFlag = false;
		if (hiddenFlag || !PLP_UnitIconState::IsShownOnHud(*unit) || !unit->IsFreeToAct())
			continue;
		Candidate candidate{ unit, unit->myPosition, false, GetLitValue(*unit) };
		bool emphasisedFlag = myLinks.myIsPointedAt && myLinks.myIsPointedAt(*unit);
		candidate.mySelectedFlag = myLinks.myIsSquadSelected && myLinks.myIsSquadSelected(unit->mySquadId);
		// An infantry squad: one icon over its first living unit, at the
		// average place of the members the HUD shows.
		const PLP_PredefinedSquad* squad = unit->GetSquad();
		// myUnitType needs no check, as IsShownOnHud has already turned away units without a type.
		if (unit->myUnitType->GetKind() == KIND_INFANTRY && squad)
		{
			// The other members are passed over here, after their reset, so they get neither an
			// icon nor a rectangle.
			if (squad->GetFirstAliveUnit() != unit)
				continue;
			QC_Vector3f sum(0.0f, 0.0f, 0.0f);
			u32 count = 0;
			for (u32 i = 0; i < squad->GetMemberCount(); ++i)
			{
				const PLP_Unit* member = squad->GetMemberUnit(i);
				// Members not shown are left out, so neither the average nor the pointer test
				// gives them away.
				if (!member || !PLP_UnitIconState::IsShownOnHud(*member))
					continue;
				sum = sum + member->myPosition;
				++count;
				if (member != unit)
				{
					emphasisedFlag = emphasisedFlag || (myLinks.myIsPointedAt && myLinks.myIsPointedAt(*member));
					// The largest value wins, so one lit member lights the icon of the whole
					// squad.
					candidate.myLit = std::max(candidate.myLit, GetLitValue(*member));
				}
			}
			// Two shown members at x 10 and 20 put the icon at 15; with none counted, the anchor
			// stays on the unit itself.
			if (count > 0)
				candidate.myAnchor = sum * (1.0f / f32(count));
		}
		const bool ownFlag = myLinks.myLocalPlayer && unit->myOwner == myLinks.myLocalPlayer;
		// Emphasis is tested before ownership, so a unit lands in one group at most. A neutral
		// unit that is not the local player's gets an icon only this way.
		if (emphasisedFlag || highlightedLastFlag)
		{
			// Counts just units of an opposing team; the last loop decides between icon and dot by
			// it.
			if (!ownFlag && unit->GetTeam() != 0 && unit->GetTeam() != myLinks.myLocalTeam)
				++otherAside;
			aside.push_back(candidate);
		}
		else if (ownFlag)
			own.push_back(candidate);
		else if (unit->GetTeam() != 0)
			others.push_back(candidate);
	}
	for (const Candidate& candidate : own)
	{
		// Own units are opaque while selected or lit. Otherwise the configured opacity applies,
		// where 0.5 gives an alpha of 127.
		const bool fullFlag = candidate.mySelectedFlag || candidate.myLit >= 0.0f;
		PrivDrawIcon(candidate, fullFlag ? 255 : u8(std::clamp(myUnitIconUnselectedOpacity, 0.0f, 1.0f) * 255.0f));
	}
	for (const Candidate& candidate : others)
	{
		if (candidate.mySelectedFlag || showAllFlag)
			PrivDrawIcon(candidate, 255);
		else if (candidate.myLit >= 0.0f)
		{
			// The dot goes first, so the icon fades out over it and leaves the dot behind when the
			// lit time ends.
			PrivDrawDot(candidate);
			PrivDrawIcon(candidate, u8(std::clamp(candidate.myLit, 0.0f, 1.0f) * 255.0f));
		}
		else
			PrivDrawDot(candidate);
	}
	// On top: the pointed-at and highlighted units.
	for (const Candidate& candidate : aside)
	{
		const PLP_Unit& unit = *candidate.myUnit;
		const bool otherTeamFlag = unit.GetTeam() != 0 && unit.GetTeam() != myLinks.myLocalTeam;
		// The two conditions are exact opposites, so a candidate gets either a dot or an icon. One
		// emphasised opposing unit shows its full icon; from two on they all show dots, while
		// friendly and neutral units keep their icons.
		if (otherAside > 1 && otherTeamFlag)
			PrivDrawDot(candidate);
		if (!otherTeamFlag || otherAside < 2)
			PrivDrawIcon(candidate, 255);
	}
}
