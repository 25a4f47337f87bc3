/*
 * Puts feedback markers on the ground for orders, covers and pickup spots, and draws an outline
 * round selected infantry squads. Init reads the settings and creates the marker container; until
 * then the show and clear methods do nothing. The methods that show whole squads' targets gather
 * entries in the shared myWorkList, hide the marker kinds they replace and hand the list over in
 * one call. Outlines take a separate path: the members' circles become line segments, worked out
 * again at each draw and sent to the renderer as ground lines.
 */
#include "PLP_SelectionMarkers.h"

#include "PLP_PredefinedSquad.h"
#include "PLP_Unit.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QR_Surface.h"

#include <cmath>
#include <numbers>

namespace
{
	using locFeedback = TVNP_FeedbackMarkerContainer;

	// A missing member is not reported; it silently takes the default.
	f32 locSelectionFloat(const Ice* aNode, const char* aName, f32 aDefault = 0.0f)
	{
		const Ice* member = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : aDefault;
	}

	std::string locSelectionText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : "";
	}

	// A colour node's ARGB; -1 (opaque white) when the node is missing.
	u32 locSelectionColor(const Ice* aNode, const char* aName)
	{
		const Ice* node = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		return node ? PLCO_SupportThing::ReadColor(node) : 0xFFFFFFFFu;
	}

	locFeedback::Entry locSelectionEntry(const PLP_PredefinedSquad::FormationSlot& aSlot)
	{
		locFeedback::Entry entry;
		entry.myPosition = aSlot.myPosition;
		entry.myRadius = aSlot.myRadius;
		entry.myHeading = aSlot.myHeading;
		entry.myCoverFlag = aSlot.myOnCoverFlag != 0;
		return entry;
	}

	// An arc's end of one member's circle.
	struct locOutlineEnd
	{
		QC_Vector3f myPosition;
		// Index into the circle list given to BuildOutline, used to keep two ends of the same
		// circle from being joined.
		u32 myCircle;
	};
}

// Shared by all instances: each Init that gets as far as the buoys overwrites it with its own
// values.
PLP_SelectionMarkers::Buoys PLP_SelectionMarkers::ourBuoys;

PLP_SelectionMarkers::PLP_SelectionMarkers()
{
	myWorkList.reserve(6);
}

PLP_SelectionMarkers::~PLP_SelectionMarkers()
{
	// The surface belongs to this object; it is null when the outline has no texture.
	delete mySurface;
}

// Settings read before a failure stay in place: without the strategic map this returns false, yet
// the markers, buoys, outline and experience values are already set.
bool PLP_SelectionMarkers::Init(const Ice* aData, const Ice* aDataRoot, const PLP_EffectContext& aContext)
{
	// 1.
	const Ice* components = Ice::GetMember(aData, "myVisualComponents", Ice::FAIL_SILENT);
	if (!components)
	{
		QC_ERROR("DESIGNTEAM: Missing myVisualComponents in the unit selection's data");
		return false;
	}
	myFeedbackMarkers.reset(TVNP_FeedbackMarkerContainer::Create(components, aContext));
	if (!myFeedbackMarkers)
		return false;
	const Ice* experience = Ice::GetMember(aData, "myVisualExperience", Ice::FAIL_SILENT);
	if (!experience)
	{
		QC_ERROR("DESIGNTEAM: Missing myVisualExperience in the unit selection's data");
		return false;
	}
	// 2.
	myBuoys.myOrderBuoy = locSelectionText(components, "myOrderBuoy");
	myBuoys.myOrderBuoyDirection = locSelectionText(components, "myOrderBuoyDirection");
	myBuoys.myOrderDeniedBouy = locSelectionText(components, "myOrderDeniedBouy");
	myBuoys.myBuoyFadeoutTime = locSelectionFloat(components, "myBuoyFadeoutTime");
	myBuoyHeight = locSelectionFloat(components, "myBuoyHeight");
	ourBuoys = myBuoys;
	// 3.
	if (const Ice* outline = Ice::GetMember(aData, "mySelectionMarker", Ice::FAIL_SILENT))
		PrivReadOutline(outline);
	// 4.
	myMinSize = locSelectionFloat(experience, "myMinSize");
	myMaxSize = locSelectionFloat(experience, "myMaxSize");
	myRelativeSize = locSelectionFloat(experience, "myRelativeSize");
	myOffset = locSelectionFloat(experience, "myOffset");
	myScalingFactor = locSelectionFloat(experience, "myScalingFactor");
	static const char* const levels[5] = {"myLevel_01", "myLevel_02", "myLevel_03", "myLevel_04", "myLevel_05"};
	// Level names are cut to 31 characters, so a name of 40 keeps its first 31; a missing level
	// becomes an empty string.
	for (u32 i = 0; i < 5; ++i)
		myExperienceLevels[i] = locSelectionText(experience, levels[i]).substr(0, 31);
	myGenericUnitMarkerPrefab = locSelectionText(aData, "myGenericUnitMarkerPrefab");
	// 6.
	const Ice* strategicMap = Ice::GetMember(aDataRoot, "myPlayState.myStrategicMap", Ice::FAIL_SILENT);
	if (!strategicMap)
	{
		QC_ERROR("DESIGNTEAM: Missing myPlayState.myStrategicMap");
		return false;
	}
	myRequestTextColor = locSelectionColor(strategicMap, "myRequestTextColor");
	return true;
}

// A missing radius multiplier, segment count or line width keeps its current value, while a
// missing colour becomes opaque white and a missing texture removes the surface.
void PLP_SelectionMarkers::PrivReadOutline(const Ice* aNode)
{
	myVisualRadiusMultiplier = locSelectionFloat(aNode, "myVisualRadiusMultiplier", myVisualRadiusMultiplier);
	if (const Ice* segments = Ice::GetMember(aNode, "myNumSegments", Ice::FAIL_SILENT))
	{
		// At least three samples make a circle; a count past 256 only costs.
		const s32 count = Ice::GetValueInt(segments);
		// The limits are applied while the count is still signed, so -1 becomes 3 rather than a
		// huge unsigned number; 300 becomes 256.
		myNumSegments = u32(count < 3 ? 3 : count > 256 ? 256 : count);
	}
	myColor = locSelectionColor(aNode, "myColor");
	myLineWidth = locSelectionFloat(aNode, "myLineWidth", myLineWidth);
	myTexture = locSelectionText(aNode, "myTexture");
	// The old surface is released first because the next line overwrites the only pointer to it
	// here, which matters when Init runs again.
	delete mySurface;
	mySurface = myTexture.empty() ? nullptr : QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", myTexture.c_str());
}

void PLP_SelectionMarkers::ShowMoveMarker(const QC_Vector3f& aPosition)
{
	if (myFeedbackMarkers && myFeedbackMarkers->IsEnabled(locFeedback::MOVE))
		myFeedbackMarkers->ShowMarker(locFeedback::MOVE, true, aPosition, 20.0f, 0.0f, false);
}

void PLP_SelectionMarkers::ShowDeniedMarker(const QC_Vector3f& aPosition)
{
	if (!myFeedbackMarkers)
		return;
	// The move markers go even when the denied marker itself is disabled, so a refused order
	// leaves no old target showing.
	myFeedbackMarkers->HideAll(locFeedback::MOVE);
	myFeedbackMarkers->HideAll(locFeedback::MOVE_DIRECTION);
	if (myFeedbackMarkers->IsEnabled(locFeedback::DENIED))
		myFeedbackMarkers->ShowMarker(locFeedback::DENIED, true, aPosition, 3.0f, 0.0f, false);
}

void PLP_SelectionMarkers::ClearMoveMarkers()
{
	if (!myFeedbackMarkers)
		return;
	myFeedbackMarkers->HideAll(locFeedback::MOVE_DIRECTION);
	myFeedbackMarkers->HideAll(locFeedback::MOVE);
}

void PLP_SelectionMarkers::ClearCoverPreview()
{
	if (myFeedbackMarkers)
		myFeedbackMarkers->HideAll(locFeedback::COVER_POSITION_PREVIEW);
}

void PLP_SelectionMarkers::ShowTacticalAidMarker(const QC_Vector3f& aPosition, f32 aDy, f32 aDx)
{
	// The arguments follow atan2's order, y before x: (1, 0) gives a heading of pi/2 and (0, 0)
	// gives 0.
	if (myFeedbackMarkers && myFeedbackMarkers->IsEnabled(locFeedback::TA_PLACED))
		myFeedbackMarkers->ShowMarker(locFeedback::TA_PLACED, false, aPosition, 3.0f, std::atan2(aDy, aDx), false);
}

void PLP_SelectionMarkers::ShowPickupSpotMarker(const QC_Vector3f& aPosition)
{
	if (myFeedbackMarkers && myFeedbackMarkers->IsEnabled(locFeedback::LOAD_PICKUP_SPOT))
		myFeedbackMarkers->ShowMarker(locFeedback::LOAD_PICKUP_SPOT, false, aPosition, 10.0f, 0.0f, false);
}

// Appends only; the caller clears myWorkList first so that several squads can share one list.
void PLP_SelectionMarkers::PrivListMoveTargets(const PLP_PredefinedSquad& aSquad, bool aCoverOnlyFlag)
{
	for (const PLP_PredefinedSquad::FormationSlot& slot : aSquad.GetSlots())
		if (!aCoverOnlyFlag || slot.myOnCoverFlag != 0)
			myWorkList.push_back(locSelectionEntry(slot));
}

// Slots in cover get a marker each, while a squad's remaining slots are merged into one marker at
// their mean position.
void PLP_SelectionMarkers::ShowMoveTargetMarkers(const Squads& someSquads)
{
	if (!myFeedbackMarkers)
		return;
	myWorkList.clear();
	for (const PLP_PredefinedSquad* squad : someSquads)
	{
		if (!squad)
			continue;
		const std::vector<PLP_PredefinedSquad::FormationSlot>& targets = squad->GetSlots();
		// A lone slot keeps its own heading and cover flag, which the merged entry below does not
		// take over.
		if (targets.size() == 1)
		{
			myWorkList.push_back(locSelectionEntry(targets[0]));
			continue;
		}
		Entry merged;
		u32 count = 0;
		for (const PLP_PredefinedSquad::FormationSlot& target : targets)
		{
			if (target.myOnCoverFlag != 0)
			{
				myWorkList.push_back(locSelectionEntry(target));
				continue;
			}
			merged.myPosition += target.myPosition;
			// Radii are summed, not averaged: open slots at x 0 and 4 with radii 2 and 3 are
			// marked at x 2, and add 5 to the radius.
			merged.myRadius += target.myRadius;
			++count;
		}
		// When every slot is in cover, or there are none, no merged marker is added and the
		// division by zero is avoided.
		if (count > 0)
		{
			merged.myPosition = merged.myPosition * (1.0f / f32(count));
			myWorkList.push_back(merged);
		}
	}
	myFeedbackMarkers->HideAll(locFeedback::MOVE_DIRECTION);
	myFeedbackMarkers->HideAll(locFeedback::COVER_POSITION_PREVIEW);
	myFeedbackMarkers->ShowMarkers(locFeedback::MOVE, true, myWorkList);
}

void PLP_SelectionMarkers::ShowMoveDirectionMarkers(const Squads& someSquads)
{
	if (!myFeedbackMarkers)
		return;
	myWorkList.clear();
	for (const PLP_PredefinedSquad* squad : someSquads)
		if (squad)
			PrivListMoveTargets(*squad, false);
	myFeedbackMarkers->HideAll(locFeedback::MOVE);
	myFeedbackMarkers->ShowMarkers(locFeedback::MOVE_DIRECTION, true, myWorkList);
}

void PLP_SelectionMarkers::ShowCoverPreview(const Squads& someSquads)
{
	// Move markers on show take precedence: the preview then leaves everything as it is, including
	// the direction markers.
	if (!myFeedbackMarkers || myFeedbackMarkers->IsShowing(locFeedback::MOVE))
		return;
	myWorkList.clear();
	for (const PLP_PredefinedSquad* squad : someSquads)
		if (squad)
			PrivListMoveTargets(*squad, true);
	myFeedbackMarkers->HideAll(locFeedback::MOVE_DIRECTION);
	myFeedbackMarkers->ShowMarkers(locFeedback::COVER_POSITION_PREVIEW, true, myWorkList);
}

void PLP_SelectionMarkers::ShowOrderQueueMarkers(const Squads& someSquads)
{
	if (!myFeedbackMarkers)
		return;
	// Done before the enabled test, so old move markers vanish even if no new ones may be shown.
	myFeedbackMarkers->HideAll(locFeedback::MOVE);
	if (!myFeedbackMarkers->IsEnabled(locFeedback::MOVE))
		return;
	for (const PLP_PredefinedSquad* squad : someSquads)
	{
		if (!squad)
			continue;
		// The first living member stands for the whole squad; its queue alone is marked, and a
		// squad with nobody alive gets no markers.
		const PLP_Unit* living = nullptr;
		for (u32 i = 0; i < squad->GetMemberCount() && !living; ++i)
			if (const PLP_Unit* unit = squad->GetMemberUnit(i); unit && unit->myHealth > 0)
				living = unit;
		if (!living)
			continue;
		const f32 radius = living->myUnitType ? living->myUnitType->GetRadius() : 0.0f;
		for (u32 i = 0; i < living->GetQueuedOrderCount(); ++i)
			myFeedbackMarkers->ShowMarker(locFeedback::MOVE, false, living->GetQueuedOrder(i).myPosition, radius, 0.0f, false);
	}
}

// Members without a unit or type are left out, so a circle's index need not match its member's
// index. Health is not looked at.
std::vector<PLP_SelectionMarkers::Circle> PLP_SelectionMarkers::GetSquadCircles(const PLP_PredefinedSquad& aSquad) const
{
	std::vector<Circle> circles;
	for (u32 i = 0; i < aSquad.GetMemberCount(); ++i)
	{
		const PLP_Unit* unit = aSquad.GetMemberUnit(i);
		if (!unit || !unit->myUnitType)
			continue;
		circles.push_back({unit->myPosition, unit->myUnitType->GetRadius() * myVisualRadiusMultiplier});
	}
	return circles;
}

// Keeps the parts of each circle outside all the others, then bridges the gaps between them with
// straight lines. A circle that is hidden nowhere comes out as a closed ring with no ends to pair.
void PLP_SelectionMarkers::BuildOutline(const std::vector<Circle>& someCircles, u32 aSegments, std::vector<Line>& someLinesOut)
{
	someLinesOut.clear();
	if (aSegments == 0)
		return;
	// 1. - 3.
	const f32 step = 2.0f * std::numbers::pi_v<f32> / f32(aSegments);
	std::vector<locOutlineEnd> ends;
	for (u32 c = 0; c < someCircles.size(); ++c)
	{
		const Circle& circle = someCircles[c];
		// The comparison is strict, so a sample exactly on another circle's edge still counts as
		// visible.
		auto hidden = [&](const QC_Vector3f& aSample) {
			for (u32 other = 0; other < someCircles.size(); ++other)
				if (other != c && (aSample - someCircles[other].myCentre).Length() < someCircles[other].myRadius)
					return true;
			return false;
		};
		bool previousVisible = false;
		QC_Vector3f previous;
		// Runs one past the last segment so that the final sample returns to angle 0 and closes
		// the circle: 4 segments take 5 samples.
		for (u32 k = 0; k <= aSegments; ++k)
		{
			const f32 angle = step * f32(k);
			const QC_Vector3f sample =
				circle.myCentre + QC_Vector3f(circle.myRadius * std::cos(angle), 0.0f, circle.myRadius * std::sin(angle));
			const bool visible = !hidden(sample);
			// Two visible samples in a row make a line; a change of visibility records an arc's
			// end. With 4 segments and only sample 1 hidden, sample 0 is recorded at k = 1 and
			// sample 2 at k = 2, then lines run 2-3 and 3-4. A visible sample at k = 0 records
			// nothing, since the arc may continue across angle 0.
			if (visible && previousVisible)
				someLinesOut.push_back({previous, sample});
			else if (visible && k > 0)
				ends.push_back({sample, c});
			else if (!visible && previousVisible)
				ends.push_back({previous, c});
			previousVisible = visible;
			previous = sample;
		}
	}
	// 4. The greedy pairing of the least total length over every start.
	const u32 count = u32(ends.size());
	// Measured on the ground plane; differences in height do not count.
	auto distance = [&](u32 a, u32 b) {
		const f32 dx = ends[a].myPosition.x - ends[b].myPosition.x;
		const f32 dz = ends[a].myPosition.z - ends[b].myPosition.z;
		return std::sqrt(dx * dx + dz * dz);
	};
	std::vector<std::pair<u32, u32>> best;
	f32 bestTotal = 0.0f;
	bool haveBestFlag = false;
	std::vector<std::pair<u32, u32>> pairs;
	std::vector<bool> pairedFlags(count);
	// The result depends on who chooses first, hence the try from each start. Take ends at x 0 and
	// 4 on one circle, 3 and 10 on another, in that order. Start 0 pairs 0-3 and 4-10, total 9;
	// start 1 takes 4-3 first and is left with 10-0, total 11. The first is kept.
	for (u32 start = 0; start < count; ++start)
	{
		pairs.clear();
		pairedFlags.assign(count, false);
		f32 total = 0.0f;
		for (u32 t = 0; t < count; ++t)
		{
			const u32 a = (start + t) % count;
			if (pairedFlags[a])
				continue;
			u32 nearest = count;
			// Also the reach of a join: ends 1000 units or more apart are not paired.
			f32 nearestDistance = 1000.0f;
			for (u32 b = 0; b < count; ++b)
			{
				if (b == a || pairedFlags[b] || ends[b].myCircle == ends[a].myCircle)
					continue;
				const f32 d = distance(a, b);
				if (d < nearestDistance)
				{
					nearestDistance = d;
					nearest = b;
				}
			}
			// No free end of another circle is within reach, so this one stays unconnected.
			if (nearest == count)
				continue;
			pairedFlags[a] = pairedFlags[nearest] = true;
			pairs.emplace_back(a, nearest);
			total += nearestDistance;
		}
		// The flag lets the first total in, which could not beat the initial 0. On a tie the
		// earlier start stays.
		if (!haveBestFlag || total < bestTotal)
		{
			best = pairs;
			bestTotal = total;
			haveBestFlag = true;
		}
	}
	for (const std::pair<u32, u32>& pair : best)
		someLinesOut.push_back({ends[pair.first].myPosition, ends[pair.second].myPosition});
}

void PLP_SelectionMarkers::DrawSquadOutline(const PLP_PredefinedSquad& aSquad) const
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render)
		return;
	std::vector<Line> lines;
	BuildOutline(GetSquadCircles(aSquad), myNumSegments, lines);
	// 5.
	for (const Line& line : lines)
		render->DrawGroundLine(line.myStart, line.myEnd, myLineWidth, myColor, mySurface, false);
}

void PLP_SelectionMarkers::DrawSelectionOutlines(const Squads& someSquads) const
{
	for (const PLP_PredefinedSquad* squad : someSquads)
	{
		// The squad's own type comes first, then its first member's. A type is found only through
		// a squad, so the dereference below cannot meet a null one.
		const PLCO_UnitType* type = squad ? squad->myUnitType : nullptr;
		if (!type && squad && squad->GetMemberCount() > 0)
			if (const PLP_Unit* first = squad->GetMemberUnit(0))
				type = first->myUnitType;
		if (type && type->GetKind() == KIND_INFANTRY)
			DrawSquadOutline(*squad);
	}
}
