// PLP_ObjectiveBrowserHandler: the mission's objectives ("ObjectiveBrowser"):
// the primary and the secondary list, each by groups (open, completed,
// failed, cancelled; a blank separator line before each group after the
// first that has members; each group walks the objectives last to first),
// the selected objective's details and picture, previous and next through
// both lists (wrapping), and a button to the strategic map. While it is open
// the sound categories 0 and 1 play at (100 - "myDimmedVolumePercentage")
// percent, the factor kept within 0 .. 1; closing restores them and calls
// the mission's "myObjectiveBrowserClosedPythonClientFunction". Selecting an
// objective calls its client script function and, outside a network game,
// its server script function.
//
// The settings come from the directory data's "myObjectiveGuiInfo". The
// player view creates it and rebuilds it when an objective changes while it
// is shown (IsShown, FillLists). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class Ice;
class PLP_Cursor;
class PLP_Player;
class QG_Button;
class QG_Manager;
class QG_MultiColumnTextList;
class QG_TextList;
class QG_Widget;

class PLP_ObjectiveBrowserHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "ObjectiveBrowser";
	enum StateGroup : s32
	{
		GROUP_OPEN,
		GROUP_COMPLETED,
		GROUP_FAILED,
		GROUP_CANCELED,
		NUM_GROUPS,
	};

	// aSettings: the "myObjectiveGuiInfo" node (may be null: defaults).
	PLP_ObjectiveBrowserHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aSettings, PLP_Cursor* aCursor);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	bool IsShown() const { return myOpenFlag; }
	// Both lists again from the view's objectives, then the details.
	void FillLists();
	// The view's selected objective in the details, its picture and its
	// line selected.
	void ShowObjectiveInfo();

	f32 GetDimFactor() const { return myDimFactor; }
	// (100 - aPercentage) / 100 within 0 .. 1 (1 for NaN).
	static f32 DimFactor(f32 aPercentage);
	u32 GetStateColor(s32 aGroup) const { return myColors[aGroup]; }

private:
	bool PrivLookUpWidgets();
	void PrivFillList(QG_MultiColumnTextList& aList, s32 aKind);
	// The objective of a line; a separator gives the next line's (or the
	// first line's when it is last).
	const void* PrivLineObjective(QG_MultiColumnTextList& aList, s32 aLine) const;
	// Previous (-1) or next (+1) through both lists.
	const void* PrivStep(s32 aDirection);
	void PrivSelect(const void* anObjective);
	// The line of anObjective selected in the list that holds it, the
	// other list's selection cleared.
	void PrivSelectLine(const void* anObjective);
	void PrivSetVolumes(bool aDimFlag);

	PLP_Player& myView;
	PLP_Cursor* myCursor;
	u32 myColors[NUM_GROUPS] = { 0xFFFFFFFF, 0xFF00FF00, 0xFFFF0000, 0xFF808080 };
	std::string myIcons[NUM_GROUPS];
	std::u16string myCounterFormat;
	std::string myClosedFunction;
	QG_MultiColumnTextList* myPrimaryList = nullptr;
	QG_MultiColumnTextList* mySecondaryList = nullptr;
	QG_TextList* myDetailsList = nullptr;
	QG_Button* myPreviousButton = nullptr;
	QG_Button* myNextButton = nullptr;
	QG_Button* myMegaMapButton = nullptr;
	QG_Widget* myRenderingArea = nullptr;
	f32 myDimFactor = 1.0f;
	f32 mySavedVolumes[2] = { 1.0f, 1.0f };
	bool myOpenFlag = false;
};
