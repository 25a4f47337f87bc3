/*
 * Draws a marker over the targets of the open objectives and, for a marker under the pointer, a
 * label that fades in and types itself out. Init resolves the prefabs, textures and settings. In a
 * frame, BeginFrame comes first; Draw then turns objectives into points, projects them and passes
 * them to DrawLabelledMarker, which tests the pointer and draws. The hover key, its start time and
 * two flags carry the label's progress from frame to frame, so markers drawn without BeginFrame
 * would keep a label that the pointer has left.
 */
#include "PLP_ObjectiveIndicators.h"

#include "Ice.h"
#include "PLP_Objectives.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "QG_GuiDrawer.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The kinds' markers and mouse-over markers, in the objective types'
	// order.
	const char* const locKindMarkers[PLP_ObjectiveIndicators::NUM_KINDS][2] = {
		{ "myObjectiveGuiInfo.myObjectiveVisualisationMarker", "myObjectiveGuiInfo.myObjectiveVisualisationMarkerMouseOver" },
		{ "myObjectiveGuiInfo.myObjectiveVisualisationSecondaryMarker",
			"myObjectiveGuiInfo.myObjectiveVisualisationSecondaryMarkerMouseOver" },
		{ "myObjectiveGuiInfo.myObjectiveVisualisationAttackCPMarker",
			"myObjectiveGuiInfo.myObjectiveVisualisationAttackCPMarkerMouseOver" },
		{ "myObjectiveGuiInfo.myObjectiveVisualisationDefendCPMarker",
			"myObjectiveGuiInfo.myObjectiveVisualisationDefendCPMarkerMouseOver" },
	};
	// The label's gap to its marker (a screen fraction).
	constexpr f32 locLabelMargin = 0.005f;

	// The point (-1, -1, -1) stands for "no position". An exact comparison is enough because -1
	// has an exact float value; a point with just one or two such coordinates is a real place.
	bool locIsNoPosition(const QC_Vector3f& aPoint)
	{
		return aPoint.x == -1.0f && aPoint.y == -1.0f && aPoint.z == -1.0f;
	}
}

void PLP_ObjectiveIndicators::Init(const Ice* aDataRoot, QG_GuiDrawer* aDrawer, const f32 (&aVirtualResolution)[2])
{
	myVirtualResolution[0] = aVirtualResolution[0];
	myVirtualResolution[1] = aVirtualResolution[1];
	auto text = [aDataRoot](const char* aMember) {
		const char* value = aDataRoot ? Ice::GetMemberValue(aDataRoot, aMember, Ice::FAIL_SILENT) : nullptr;
		return value ? value : "";
	};
	// The member is looked up as text first, so that a setting written as 0 stays 0 and the
	// default serves just a missing member.
	auto number = [aDataRoot](const char* aMember, f32 aDefault) {
		const char* value = aDataRoot ? Ice::GetMemberValue(aDataRoot, aMember, Ice::FAIL_SILENT) : nullptr;
		return value ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aMember, aDataRoot) : aDefault;
	};
	for (s32 kind = 0; kind < NUM_KINDS; ++kind)
	{
		const char* marker = text(locKindMarkers[kind][0]);
		const char* hover = text(locKindMarkers[kind][1]);
		myPrefabs[kind] = aDrawer && *marker ? aDrawer->GetPrefabIndex(marker) : -1;
		myHoverPrefabs[kind] = aDrawer && *hover ? aDrawer->GetPrefabIndex(hover) : -1;
		// Without a mouse-over marker the plain one is used for both states, so a hovered marker
		// does not vanish.
		if (myHoverPrefabs[kind] < 0)
			myHoverPrefabs[kind] = myPrefabs[kind];
	}
	myArrowTexture = aDrawer ? aDrawer->LoadTexture(text("myObjectiveGuiInfo.myObjectiveArrowMarkerFile")) : -1;
	myArrowHoverTexture = aDrawer ? aDrawer->LoadTexture(text("myObjectiveGuiInfo.myObjectiveArrowMarkerMouseOverFile")) : -1;
	if (myArrowHoverTexture < 0)
		myArrowHoverTexture = myArrowTexture;
	myScale = number("myObjectiveGuiInfo.myTargetIndicatorScale", 1.0f);
	const char* font = text("myObjectiveGuiInfo.myTargetIndicatorFont");
	myFont = aDrawer && *font ? std::max(aDrawer->GetFontIndex(font), 0) : 0;
	myLetterDelay = number("myObjectiveGuiInfo.myTargetIndicatorLetterDelayTime", 0.0f);
	myStartAlpha = std::clamp(number("myObjectiveGuiInfo.myTargetIndicatorStartAlpha", 1.0f), 0.0f, 1.0f);
	myAlphaFadeTime = number("myObjectiveGuiInfo.myTargetIndicatorAlphaFadeTime", 0.0f);
	myTargetText = aDataRoot ? PLP_LocText(aDataRoot, "myObjectiveGuiInfo.myTargetString") : std::u16string();
}

void PLP_ObjectiveIndicators::BeginFrame()
{
	// A label the pointer left last frame starts again when it comes back.
	if (!myHoverThisFrameFlag)
		myHoverFlag = false;
	myHoverThisFrameFlag = false;
	myMarkerCount = 0;
	myArrowCount = 0;
}

void PLP_ObjectiveIndicators::Draw(const PLP_Objectives& someObjectives, const Frame& aFrame)
{
	if (!aFrame.myDrawer || !aFrame.myProject)
		return;
	for (s32 i = 0; i < someObjectives.GetCount(); ++i)
	{
		const PLP_Objectives::Objective* objective = someObjectives.GetAt(i);
		if (!objective || (objective->objectiveState != PLP_Objectives::OBJECTIVE_STATE_NEW &&
							  objective->objectiveState != PLP_Objectives::OBJECTIVE_STATE_UPDATED))
			continue;
		const s32 kind = std::clamp(objective->objectiveType, 0, NUM_KINDS - 1);
		// Its units (an indicator follows each), else its one point.
		QC_Vector3f targets[PLP_Objectives::NUM_MARKERS];
		s32 count = 0;
		bool unitsFlag = false;
		for (s32 unit : objective->myUnitIds)
		{
			if (unit < 0)
				continue;
			// Set even when the unit's position cannot be read: an objective bound to units whose
			// units are gone shows nothing, rather than falling back to its fixed point.
			unitsFlag = true;
			if (aFrame.myUnitPosition && aFrame.myUnitPosition(unit, targets[count]))
				++count;
		}
		if (!unitsFlag && !objective->hasNoPosFlag && !locIsNoPosition(objective->myPositions[0]))
			targets[count++] = objective->myPositions[0];
		const std::u16string text = objective->myVisualisationText.empty() ? myTargetText : objective->myVisualisationText;
		// The index also goes into the hover key (hashedName * 16 + t), so two units of one
		// objective count as different labels and moving the pointer between them starts the text
		// again.
		for (s32 t = 0; t < count; ++t)
		{
			f32 screen[2] = {};
			bool onScreenFlag = false;
			if (!aFrame.myProject(targets[t], screen, onScreenFlag))
				continue;
			f32 heading = 0.0f;
			if (!onScreenFlag)
			{
				// At the edge, the arrow turned toward the target.
				heading = std::atan2(screen[1] - 0.5f, screen[0] - 0.5f);
				// The heading was taken from the unclamped point because clamping changes the
				// direction: a target at (3.0, 1.5) gives atan2(1.0, 2.5), about 0.38 radians,
				// while its clamped point (1, 1) would give 0.79.
				screen[0] = std::clamp(screen[0], 0.0f, 1.0f);
				screen[1] = std::clamp(screen[1], 0.0f, 1.0f);
			}
			(void)DrawLabelledMarker(aFrame, screen, myPrefabs[kind], myHoverPrefabs[kind], text,
				objective->hashedName * 16u + u32(t), !onScreenFlag, heading);
		}
	}
}

bool PLP_ObjectiveIndicators::DrawLabelledMarker(const Frame& aFrame, const f32 (&aScreen)[2], s32 aPrefab, s32 aHoverPrefab,
	const std::u16string& aText, u32 aKey, bool anArrowFlag, f32 aHeading)
{
	QG_GuiDrawer* drawer = aFrame.myDrawer;
	const QG_Prefab* prefab = drawer ? drawer->GetPrefab(aPrefab) : nullptr;
	if (!prefab)
		return false;
	// The marker's size: the scale times its prefab's, kept inside the
	// screen at the edge.
	const f32 width = prefab->myPixelWidth * myScale / myVirtualResolution[0];
	const f32 height = prefab->myPixelHeight * myScale / myVirtualResolution[1];
	// Half the marker's size is kept free at the edge: with a width of 0.1, a target at x = 1 is
	// drawn around 0.95. The marker must not be larger than the screen, since std::clamp needs its
	// lower bound to be no greater than the upper.
	const f32 x = anArrowFlag ? std::clamp(aScreen[0], width * 0.5f, 1.0f - width * 0.5f) : aScreen[0];
	const f32 y = anArrowFlag ? std::clamp(aScreen[1], height * 0.5f, 1.0f - height * 0.5f) : aScreen[1];
	const f32 rect[4] = { x - width * 0.5f, y - height * 0.5f, x + width * 0.5f, y + height * 0.5f };
	const bool hoverFlag = aFrame.myPointer[0] >= rect[0] && aFrame.myPointer[0] <= rect[2] && aFrame.myPointer[1] >= rect[1] &&
		aFrame.myPointer[1] <= rect[3];
	f32 alpha = 1.0f;
	if (hoverFlag)
	{
		// A different text starts again; the alpha rises from the moment
		// the pointer came.
		if (!myHoverFlag || myHoverKey != aKey)
		{
			myHoverKey = aKey;
			myHoverStart = aFrame.myNow;
			myHoverFlag = true;
		}
		myHoverThisFrameFlag = true;
		const f32 since = std::max(aFrame.myNow - myHoverStart, 0.0f);
		// With a start alpha of 0.25 and a fade time of 2 seconds, one second of hovering gives
		// 0.25 + 0.75 * 0.5 = 0.625. A fade time of 0 shows full alpha at once and avoids the
		// division.
		alpha = myAlphaFadeTime > 0.0f ? std::min(myStartAlpha + (1.0f - myStartAlpha) * since / myAlphaFadeTime, 1.0f) : 1.0f;
		// The + 1 shows the first letter at once: with a delay of 0.1, after 0.25 seconds three
		// letters are shown. A delay of 0 shows the whole text.
		const size_t letters = myLetterDelay > 0.0f ? size_t(since / myLetterDelay) + 1 : aText.size();
		myShownText = aText.substr(0, std::min(letters, aText.size()));
		myShownAlpha = alpha;
	}
	// The alpha goes into the top byte, rounded to the nearest step; 0.625 becomes 159. The
	// marker, the arrow and the label share this colour, so they fade together.
	const u32 colour = (u32(alpha * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
	drawer->DrawPrefab(rect, hoverFlag ? aHoverPrefab : aPrefab, colour);
	++myMarkerCount;
	if (anArrowFlag && myArrowTexture >= 0)
	{
		drawer->DrawTexture(rect, hoverFlag ? myArrowHoverTexture : myArrowTexture, colour, aHeading);
		++myArrowCount;
	}
	if (hoverFlag && !myShownText.empty())
	{
		f32 label[4] = {};
		PLP_UIHandler::CreateTextLabel(*drawer, myFont, myShownText.c_str(), 0, locLabelMargin, rect, label);
		const f32 clip[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
		drawer->PrintText(myFont, label, myShownText.c_str(), clip, colour, -1.0f, false, false);
	}
	return hoverFlag;
}
