// PLP_ObjectiveIndicators: the overlay of the UI handler that points at the
// local player's open objectives (new or updated, not completed): a marker
// of the objective's kind (primary, secondary, attack or defend a command
// point) over each of its units, or over its point. A target off the screen
// is shown at the screen's edge with the arrow marker turned toward it. The
// pointer on a marker shows its mouse-over marker, raises its alpha from the
// start alpha to 1 and types out the target text one letter at a time; a
// different text starts again at its first letter. The drop-zone label of
// another player is drawn the same way (DrawLabelledMarker).
//
// The settings are "myObjectiveGuiInfo" of the game data's root (Init);
// missing members read as 0 or empty, and a marker that is not in the
// drawer's skin is not drawn. Overlay lengths are pixels of the UI's
// virtual resolution. Main thread, from the UI handler's Render.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <string>

class Ice;
class PLP_Objectives;
class QG_GuiDrawer;

class PLP_ObjectiveIndicators
{
public:
	enum : s32
	{
		NUM_KINDS = 4,
	};

	// What one frame's drawing reads.
	struct Frame
	{
		QG_GuiDrawer* myDrawer = nullptr;
		// A world point in screen fractions, also off the screen
		// (anOnScreenFlag false); false when it cannot be placed (behind the
		// camera).
		std::function<bool(const QC_Vector3f& aPoint, f32 (&aScreenOut)[2], bool& anOnScreenFlag)> myProject;
		// A unit's position; false for no unit.
		std::function<bool(s32 aUnit, QC_Vector3f& aPositionOut)> myUnitPosition;
		f32 myPointer[2] = { -1.0f, -1.0f };
		f32 myNow = 0.0f;
	};

	// Reads the settings; the markers are the drawer's prefabs, the arrows
	// its textures.
	void Init(const Ice* aDataRoot, QG_GuiDrawer* aDrawer, const f32 (&aVirtualResolution)[2]);

	// Starts a frame's drawing (before Draw and DrawLabelledMarker).
	void BeginFrame();
	// The open objectives' markers of this frame.
	void Draw(const PLP_Objectives& someObjectives, const Frame& aFrame);
	// One marker (a prefab; anArrowFlag: at the edge, with the arrow turned
	// by aHeading radians) with aText typed out while the pointer is on it;
	// aKey tells texts apart. True when the pointer is on it.
	bool DrawLabelledMarker(const Frame& aFrame, const f32 (&aScreen)[2], s32 aPrefab, s32 aHoverPrefab,
		const std::u16string& aText, u32 aKey, bool anArrowFlag, f32 aHeading);

	// What the last frames drew, for the tests: the markers and arrows of
	// this frame, and the label's text and alpha shown last.
	s32 GetMarkerCount() const { return myMarkerCount; }
	s32 GetArrowCount() const { return myArrowCount; }
	const std::u16string& GetShownText() const { return myShownText; }
	f32 GetShownAlpha() const { return myShownAlpha; }
	s32 GetKindPrefab(s32 aKind, bool aHoverFlag) const { return aHoverFlag ? myHoverPrefabs[aKind] : myPrefabs[aKind]; }

private:
	s32 myPrefabs[NUM_KINDS] = { -1, -1, -1, -1 };
	s32 myHoverPrefabs[NUM_KINDS] = { -1, -1, -1, -1 };
	s32 myArrowTexture = -1;
	s32 myArrowHoverTexture = -1;
	f32 myScale = 1.0f;
	s32 myFont = 0;
	f32 myLetterDelay = 0.0f;
	f32 myStartAlpha = 1.0f;
	f32 myAlphaFadeTime = 0.0f;
	std::u16string myTargetText;
	f32 myVirtualResolution[2] = { 1024.0f, 768.0f };

	// The hovered label: its key, since when, and what was shown.
	u32 myHoverKey = 0;
	bool myHoverFlag = false;
	bool myHoverThisFrameFlag = false;
	f32 myHoverStart = 0.0f;
	std::u16string myShownText;
	f32 myShownAlpha = 0.0f;
	s32 myMarkerCount = 0;
	s32 myArrowCount = 0;
};
