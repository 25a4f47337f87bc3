// Recording doubles of what the developer overlays (PL_AIPlayerRenderer)
// draw into and read from, until the real ones exist: the GUI drawer's text
// output, the 3-D debug line renderer, the developer debug menu, the keys,
// the local player view with its map overlays and a computer player. Each
// keeps what it was asked in order, or answers what the test set.
#pragma once

#include "PL_AIPlayerRenderer.h"
#include "QC_GrowingArray.h"
#include "TVNO_NullDebugRenderer.h"

#include <map>
#include <string>
#include <vector>

// The GUI drawer: every text with its place and colour.
class QG_RecordingGuiDrawer : public PL_AIPlayerRenderer::Drawer
{
public:
	struct Text
	{
		f32 myX;
		f32 myY;
		std::string myText;
		f32 myScaleX;
		f32 myScaleY;
		u32 myColour;
	};
	void DrawText(f32 anX, f32 aY, const char* aText, f32 aScaleX, f32 aScaleY, u32 aColour) override
	{
		myTexts.push_back({anX, aY, aText, aScaleX, aScaleY, aColour});
	}
	f32 GetLineHeight() const override { return myLineHeight; }

	std::vector<std::string> Lines() const
	{
		std::vector<std::string> lines;
		for (const Text& text : myTexts)
			lines.push_back(text.myText);
		return lines;
	}

	f32 myLineHeight = 0.02f;
	std::vector<Text> myTexts;
};

// The debug line renderer: the one-colour lines.
class PL_RecordingGameRenderer : public TVNO_NullDebugRenderer
{
public:
	struct Line
	{
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		f32 myWidth;
		u32 myColour;
	};
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aColour) override
	{
		myLines.push_back({aStart, anEnd, aWidth, aColour});
	}
	std::vector<Line> myLines;
};

class PL_RecordingDebugMenu : public PL_AIPlayerRenderer::DebugMenu
{
public:
	bool IsActive() const override { return myActiveFlag; }
	bool IsEntryOn(s32 anEntry) const override
	{
		const auto entry = myEntries.find(anEntry);
		return entry != myEntries.end() && entry->second;
	}
	s32 GetMapViewChoice() const override { return myMapView; }

	bool myActiveFlag = false;
	std::map<s32, bool> myEntries;
	s32 myMapView = 0;
};

class PL_RecordingKeys : public PL_AIPlayerRenderer::Keys
{
public:
	bool WasDeletePressed() const override { return myDeleteFlag; }
	bool WasLPressed() const override { return myLFlag; }
	bool IsShiftHeld() const override { return myShiftFlag; }

	bool myDeleteFlag = false;
	bool myLFlag = false;
	bool myShiftFlag = false;
};

class PLP_RecordingMapDrawers : public PL_AIPlayerRenderer::MapDrawers
{
public:
	void Select(s32 aChoice) override { myCalls.push_back("Select " + std::to_string(aChoice)); }
	void DrawSelected() override { myCalls.push_back("DrawSelected"); }
	std::vector<std::string> myCalls;
};

class PLP_RecordingPlayerView : public PL_AIPlayerRenderer::PlayerView
{
public:
	PLP_RecordingPlayerView()
	{
		for (auto& relations : myUnitRelations)
			(void)relations.Init(4, 4);
		for (auto& relations : myBuildingRelations)
			(void)relations.Init(4, 4);
	}
	bool GetUIHandlerState(s32& aStateOut) const override
	{
		aStateOut = myHandlerState;
		return myHandlerFlag;
	}
	const u8* GetLineOfSight() const override { return myLineOfSight; }
	bool IsRevealAll() const override { return myRevealAllFlag; }
	void SetRevealAll(bool aFlag) override { myRevealAllFlag = aFlag; }
	const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& GetUnitRelations(u32 aKind) const override { return myUnitRelations[aKind]; }
	const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& GetBuildingRelations(u32 aKind) const override
	{
		return myBuildingRelations[aKind];
	}

	bool myHandlerFlag = true;
	s32 myHandlerState = 0;
	u8 myLineOfSight[PL_AIPlayerRenderer::NUM_UNIT_IDS / 8] = {};
	bool myRevealAllFlag = false;
	QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy> myUnitRelations[PL_AIPlayerRenderer::NUM_UNIT_RELATION_KINDS];
	QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy> myBuildingRelations[PL_AIPlayerRenderer::NUM_BUILDING_RELATION_KINDS];
};

class PL_RecordingComputerPlayer : public PL_AIPlayerRenderer::ComputerPlayer
{
public:
	void DrawDebug() override { ++myDrawCount; }
	s32 myDrawCount = 0;
};
