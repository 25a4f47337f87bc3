/*
 * Shows the mission's objectives and lets the player walk through them. Activate looks up the
 * widgets, fills both lists through FillLists, and then dims the sound and sets myOpenFlag;
 * Deactivate undoes the dimming if that flag is set. An objective's line carries its address as
 * item data and a blank separator carries 0, and selecting, stepping and highlighting all rest on
 * that. A click or button press goes through HandleEvent to PrivSelect, which may change the
 * view's current objective; ShowObjectiveInfo then draws whatever the view holds as current and
 * calls its scripts.
 */
#include "PLP_ObjectiveBrowserHandler.h"

#include "Ice.h"
#include "PLCO_IGame.h"
#include "PLP_Cursor.h"
#include "PLP_MegaMapState.h"
#include "PLP_Objectives.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"
#include "QS2_Engine.h"

#include <cstdint>
#include <string>

namespace
{
	using Objective = PLP_Objectives::Objective;

	// Player actions: opened, ready, closed.
	constexpr u32 locActionOpened = 12;
	constexpr u32 locActionReady = 41;
	constexpr u32 locActionClosed = 13;
	// Used for both directions, the dimming on opening and the return on closing.
	constexpr f32 locBrowserFadeSeconds = 2.0f;
	constexpr u32 locDetailsColor = 0xFF000000;

	// Indexed by StateGroup, as is locIconNames, so the order of the names must follow the enum.
	const char* const locColorNames[PLP_ObjectiveBrowserHandler::NUM_GROUPS] = { "myNewObjectiveColor",
		"myCompletedObjectiveColor", "myFailedObjectiveColor", "myCanceledObjectiveColor" };
	const char* const locIconNames[PLP_ObjectiveBrowserHandler::NUM_GROUPS] = { "myNewObjectiveIcon",
		"myCompletedObjectiveIcon", "myFailedObjectiveIcon", "myCanceledObjectiveIcon" };

	// New and updated objectives share the open group. A state not named here gives -1, which
	// matches no group in PrivFillList, so such an objective appears in neither list.
	s32 locGroupOf(s32 aState)
	{
		switch (aState)
		{
		case PLP_Objectives::OBJECTIVE_STATE_NEW:
		case PLP_Objectives::OBJECTIVE_STATE_UPDATED:
			return PLP_ObjectiveBrowserHandler::GROUP_OPEN;
		case PLP_Objectives::OBJECTIVE_STATE_COMPLETED:
			return PLP_ObjectiveBrowserHandler::GROUP_COMPLETED;
		case PLP_Objectives::OBJECTIVE_STATE_FAILED:
			return PLP_ObjectiveBrowserHandler::GROUP_FAILED;
		case PLP_Objectives::OBJECTIVE_STATE_CANCELED:
			return PLP_ObjectiveBrowserHandler::GROUP_CANCELED;
		default:
			return -1;
		}
	}

	// The mission's counter text: each "%s" or "%S" takes the name, each
	// "%d", "%i" or "%u" the next counter, "%%" a percent sign; anything
	// else stays as written (the format is the mission's, never printf's).
	std::u16string locFormatCounter(const std::u16string& aFormat, const std::u16string& aName, u32 aCounter, u32 aTotal)
	{
		std::u16string out;
		const u32 counters[2] = { aCounter, aTotal };
		// Index of the counter the next number placeholder takes. "%s (%d/%d)" with the name
		// "Hold" and the counters 2 and 5 gives "Hold (2/5)"; a third "%d" finds next at 2 and is
		// copied as written.
		s32 next = 0;
		for (size_t i = 0; i < aFormat.size(); ++i)
		{
			const char16_t c = aFormat[i];
			// 0 marks a '%' that is the last character; it has nothing to combine with and is
			// copied as it is.
			const char16_t kind = i + 1 < aFormat.size() ? aFormat[i + 1] : 0;
			if (c != u'%' || !kind)
			{
				out += c;
				continue;
			}
			if (kind == u's' || kind == u'S')
				out += aName;
			else if ((kind == u'd' || kind == u'i' || kind == u'u') && next < 2)
			{
				const std::string number = std::to_string(counters[next++]);
				out.append(number.begin(), number.end());
			}
			else if (kind == u'%')
				out += u'%';
			else
			{
				// Only the '%' is copied here. The continue skips the extra step below, so the
				// character after it is handled as ordinary text in the next round.
				out += c;
				continue;
			}
			// Steps over the placeholder's second character, which has been used up.
			++i;
		}
		return out;
	}

	// UTF-8 copy for the error messages. A null from GetText becomes "", because a std::string
	// must not be built from a null pointer.
	std::string locObjectiveText(const std::u16string& aText)
	{
		QC_Str<char> out;
		QC_WideToUtf8(out, aText.c_str());
		return out.GetText() ? out.GetText() : "";
	}
}

// Members absent from aSettings leave the defaults of the class in place, for example white for
// open and green for completed objectives. With null settings the percentage stays 0, which gives
// a factor of 1 and therefore no dimming.
PLP_ObjectiveBrowserHandler::PLP_ObjectiveBrowserHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aSettings,
	PLP_Cursor* aCursor)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myCursor(aCursor)
{
	f32 percentage = 0.0f;
	if (aSettings)
	{
		for (s32 i = 0; i < NUM_GROUPS; ++i)
		{
			if (const Ice* color = Ice::GetMember(aSettings, locColorNames[i], Ice::FAIL_SILENT))
				myColors[i] = PLP_ReadIceColor(color);
			if (const char* icon = Ice::GetMemberValue(aSettings, locIconNames[i], Ice::FAIL_SILENT))
				myIcons[i] = icon;
		}
		percentage = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDimmedVolumePercentage", aSettings);
		if (const char16_t* format = Ice::GetMemberValueLocString(aSettings, "myCounterStringFormatting", Ice::FAIL_SILENT))
			myCounterFormat = format;
		if (const char* closed =
				Ice::GetMemberValue(aSettings, "myObjectiveBrowserClosedPythonClientFunction", Ice::FAIL_SILENT))
			myClosedFunction = closed;
	}
	myDimFactor = DimFactor(percentage);
}

f32 PLP_ObjectiveBrowserHandler::DimFactor(f32 aPercentage)
{
	// A percentage beyond 0 .. 100 would turn the volume negative or raise it.
	const f32 factor = (100.0f - aPercentage) * 0.01f;
	// Written as a negated comparison so that NaN, which fails every comparison, also ends here
	// with 1. A percentage of 30 gives 0.7, one of -20 gives 1.2 and is cut to 1, and one of 150
	// gives -0.5 and becomes 0 below.
	if (!(factor < 1.0f))
		return 1.0f;
	return factor > 0.0f ? factor : 0.0f;
}

// Goes through the whole table before failing, so one attempt reports every missing widget. The
// index of an entry ties it to the cast further down, so table and casts must be changed together.
bool PLP_ObjectiveBrowserHandler::PrivLookUpWidgets()
{
	struct Lookup
	{
		const char* myName;
		QG_Widget* myWidget;
	};
	Lookup widgets[7] = { { "myMultiColumn_PrimaryObjectives", nullptr }, { "myMultiColumn_SecondaryObjectives", nullptr },
		{ "myTextList_ObjectiveDetails", nullptr }, { "myButton_PreviousObjective", nullptr },
		{ "myButton_NextObjective", nullptr }, { "myButton_ViewMegaMap", nullptr }, { "myPlate_RenderingArea", nullptr } };
	bool foundFlag = true;
	for (Lookup& entry : widgets)
	{
		entry.myWidget = myGui ? myGui->GetBaseWidget(entry.myName, true) : nullptr;
		if (!entry.myWidget)
		{
			QC_ERROR("Failed to find widget '%s'", entry.myName);
			foundFlag = false;
		}
	}
	myPrimaryList = dynamic_cast<QG_MultiColumnTextList*>(widgets[0].myWidget);
	mySecondaryList = dynamic_cast<QG_MultiColumnTextList*>(widgets[1].myWidget);
	myDetailsList = dynamic_cast<QG_TextList*>(widgets[2].myWidget);
	myPreviousButton = dynamic_cast<QG_Button*>(widgets[3].myWidget);
	myNextButton = dynamic_cast<QG_Button*>(widgets[4].myWidget);
	myMegaMapButton = dynamic_cast<QG_Button*>(widgets[5].myWidget);
	// Kept as a plain widget because only its image is set. It has no cast to test, so foundFlag
	// alone makes its absence a failure.
	myRenderingArea = widgets[6].myWidget;
	return foundFlag && myPrimaryList && mySecondaryList && myDetailsList && myPreviousButton && myNextButton
		&& myMegaMapButton;
}

bool PLP_ObjectiveBrowserHandler::Activate()
{
	if (!PrivLookUpWidgets())
		return false;
	// Column 0 turns into a picture column only if the list has a second column to hold the name.
	for (QG_MultiColumnTextList* list : { myPrimaryList, mySecondaryList })
	{
		list->Clear();
		(void)list->SetSelectedIndex(-1);
		// The state's icon ahead of the name.
		if (list->GetColumnCount() > 1)
			list->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_CENTRE);
	}
	myPreviousButton->SetState(QG_Widget::STATE_DISABLED);
	myNextButton->SetState(QG_Widget::STATE_DISABLED);
	if (myCursor)
		myCursor->ShowPointer(true);
	PLP_UIHandler* handler = myView.GetUIHandler();
	if (handler)
		handler->ReportPlayerAction(locActionOpened);
	// Runs before the open flag is set, and ends in ShowObjectiveInfo, so the current objective's
	// click functions are called on opening as well, without a click.
	FillLists();
	PrivSetVolumes(true);
	PLP_ToggleMegaMap(myView.GetMegaMap(), false, 0.0f, true);
	myOpenFlag = true;
	if (handler)
	{
		handler->ClearModesAndCloseMenus(true);
		handler->ReportPlayerAction(locActionReady);
	}
	return true;
}

bool PLP_ObjectiveBrowserHandler::Deactivate()
{
	// Without this test, closing a browser whose Activate failed would write volumes that were
	// never read from the engine, and would call the closing script.
	if (!myOpenFlag)
		return true;
	// Cleared before the script call below, so IsShown already answers false while the mission's
	// closing function runs.
	myOpenFlag = false;
	PrivSetVolumes(false);
	if (!myClosedFunction.empty() && !myView.GetClientScriptHost().CallEvent(myClosedFunction.c_str()))
		QC_ERROR("Invalid on objective browser close python client function name %s", myClosedFunction.c_str());
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->ReportPlayerAction(locActionClosed);
	return true;
}

// Dimming stores the engine's volumes first and sets the product: a stored 0.8 with a factor of
// 0.75 plays at 0.6. Restoring writes the stored value back rather than dividing, which could not
// work with a factor of 0.
void PLP_ObjectiveBrowserHandler::PrivSetVolumes(bool aDimFlag)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine)
		return;
	for (u32 category = 0; category < 2; ++category)
	{
		if (aDimFlag)
		{
			mySavedVolumes[category] = engine->GetCategoryVolume(category);
			engine->SetCategoryVolume(category, mySavedVolumes[category] * myDimFactor, locBrowserFadeSeconds, false);
		}
		else
			engine->SetCategoryVolume(category, mySavedVolumes[category], locBrowserFadeSeconds, false);
	}
}

// Makes one pass over the objectives per group, so the lines come out ordered by group. Two open,
// one completed and one failed objective give six lines: open, open, blank, completed, blank,
// failed.
void PLP_ObjectiveBrowserHandler::PrivFillList(QG_MultiColumnTextList& aList, s32 aKind)
{
	const PLP_Objectives& objectives = myView.GetObjectives();
	for (s32 group = 0; group < NUM_GROUPS; ++group)
	{
		// Starting as true for the open group means no blank line precedes it. For the other
		// groups the blank line waits for the first member, so an empty group leaves no gap.
		bool separatedFlag = group == GROUP_OPEN;
		for (s32 i = objectives.GetCount() - 1; i >= 0; --i)
		{
			const Objective* objective = objectives.GetAt(i);
			if (objective->objectiveType != aKind || locGroupOf(objective->objectiveState) != group)
				continue;
			if (!separatedFlag)
			{
				(void)aList.AddItem(myColors[group], 0, u"");
				separatedFlag = true;
			}
			std::u16string name = objective->myDescription;
			// Counters are written only for open objectives, and only when at least one of the two
			// numbers is not 0; otherwise the plain description is shown.
			if (group == GROUP_OPEN && !myCounterFormat.empty() && (objective->myCounter != 0 || objective->myTotalCount != 0))
				name = locFormatCounter(myCounterFormat, name, objective->myCounter, objective->myTotalCount);
			// Each byte of the icon name becomes one char16_t, which is right for ASCII names
			// only. The backslash after it parts the icon from the name and is written even when
			// the icon is empty.
			std::u16string line(myIcons[group].begin(), myIcons[group].end());
			line += u'\\';
			line += name;
			(void)aList.AddItem(myColors[group], intptr_t(objective), line.c_str());
		}
	}
}

void PLP_ObjectiveBrowserHandler::FillLists()
{
	// The lists are null until the widgets have been looked up, so a call before the first
	// Activate does nothing.
	if (!myPrimaryList || !mySecondaryList)
		return;
	myPrimaryList->Clear();
	mySecondaryList->Clear();
	PrivFillList(*myPrimaryList, PLP_Objectives::OBJECTIVE_TYPE_PRIMARY);
	PrivFillList(*mySecondaryList, PLP_Objectives::OBJECTIVE_TYPE_SECONDARY);
	// Counts the objectives of both kinds and in all states, since the two buttons step through
	// both lists as one.
	const s32 state = myView.GetObjectives().GetCount() < 2 ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL;
	myPreviousButton->SetState(state);
	myNextButton->SetState(state);
	ShowObjectiveInfo();
}

void PLP_ObjectiveBrowserHandler::ShowObjectiveInfo()
{
	if (!myDetailsList)
		return;
	myDetailsList->Clear();
	const Objective* objective = myView.GetObjectives().GetCurrentEvent();
	// With no current objective the picture and details are emptied, no script is called and the
	// lists' selection stays as it is.
	if (!objective)
	{
		if (myRenderingArea)
			myRenderingArea->ClearImage();
		return;
	}
	if (myRenderingArea)
	{
		if (!objective->myOptionalImage.empty())
			(void)myRenderingArea->SetImage(objective->myOptionalImage.c_str());
		else
			myRenderingArea->ClearImage();
	}
	(void)myDetailsList->AddItem(locDetailsColor, 0, objective->myDescription.c_str());
	(void)myDetailsList->AddItem(locDetailsColor, 0, u"");
	(void)myDetailsList->AddItem(locDetailsColor, 0, objective->myLongDescription.c_str());
	const std::string& client = objective->myOnClickPythonClientFunction;
	if (!client.empty() && !myView.GetClientScriptHost().CallEvent(client.c_str()))
		QC_ERROR("Invalid python client function name %s in objective %s", client.c_str(),
			locObjectiveText(objective->myDescription).c_str());
	const std::string& server = objective->myOnClickPythonServerFunction;
	PLCO_IGame* game = myView.GetGame();
	// The server function is called directly on the game object, and only outside network play; a
	// missing game skips it without an error message.
	if (!server.empty() && game && !myView.IsNetworkPlay() && !game->CallScriptedEvent(server.c_str()))
		QC_ERROR("Invalid python server function name %s in objective %s", server.c_str(),
			locObjectiveText(objective->myDescription).c_str());
	PrivSelectLine(objective);
}

const void* PLP_ObjectiveBrowserHandler::PrivLineObjective(QG_MultiColumnTextList& aList, s32 aLine) const
{
	if (aLine < 0 || aLine >= aList.GetItemCount())
		return nullptr;
	if (const intptr_t data = aList.GetItemData(aLine))
		return reinterpret_cast<const void*>(data);
	const s32 next = aLine + 1 < aList.GetItemCount() ? aLine + 1 : 0;
	return reinterpret_cast<const void*>(aList.GetItemData(next));
}

const void* PLP_ObjectiveBrowserHandler::PrivStep(s32 aDirection)
{
	const s32 primaryCount = myPrimaryList->GetItemCount();
	const s32 total = primaryCount + mySecondaryList->GetItemCount();
	s32 position = -1;
	if (myPrimaryList->GetSelectedIndex() >= 0)
		position = myPrimaryList->GetSelectedIndex();
	else if (mySecondaryList->GetSelectedIndex() >= 0)
		position = mySecondaryList->GetSelectedIndex() + primaryCount;
	// There is no place to step from until one of the lists has a selected line.
	if (position < 0 || total == 0)
		return nullptr;
	// Separators are passed over in the direction of the step; there is at
	// most one between two objectives, so two steps always reach a line
	// that holds one (or wrap to a list's first line).
	for (s32 tries = 0; tries < total; ++tries)
	{
		position += aDirection;
		if (position < 0)
			position = total - 1;
		else if (position >= total)
			position = 0;
		const bool primaryFlag = position < primaryCount;
		QG_MultiColumnTextList& list = primaryFlag ? *myPrimaryList : *mySecondaryList;
		const s32 line = primaryFlag ? position : position - primaryCount;
		if (const intptr_t data = list.GetItemData(line))
			return reinterpret_cast<const void*>(data);
	}
	return nullptr;
}

// anObjective must not be null: separators hold 0 and would match it. The list without the
// objective ends with -1, so at most one of the two keeps a selection.
void PLP_ObjectiveBrowserHandler::PrivSelectLine(const void* anObjective)
{
	for (QG_MultiColumnTextList* list : { myPrimaryList, mySecondaryList })
	{
		s32 selected = -1;
		for (s32 line = 0; line < list->GetItemCount(); ++line)
		{
			if (list->GetItemData(line) == intptr_t(anObjective))
				selected = line;
		}
		(void)list->SetSelectedIndex(selected);
	}
}

// Null leaves the current objective alone and merely shows it again.
void PLP_ObjectiveBrowserHandler::PrivSelect(const void* anObjective)
{
	const Objective* objective = static_cast<const Objective*>(anObjective);
	// Completed objectives are shown in the lists but never become the
	// current one: the details keep the objective shown before. The line
	// stepped to stays selected, so previous and next go on from it.
	const bool completedFlag = objective && objective->objectiveState == PLP_Objectives::OBJECTIVE_STATE_COMPLETED;
	if (objective && !completedFlag)
		myView.GetObjectives().SelectObjective(objective);
	// Selects the line of the view's current objective, so for a completed one the selection has
	// to be moved again afterwards, by the last call here.
	ShowObjectiveInfo();
	if (!completedFlag)
		return;
	PrivSelectLine(objective);
}

bool PLP_ObjectiveBrowserHandler::HandleEvent(QG_Event& anEvent)
{
	// The screen has the mouse: the 3D view's drag ends.
	myView.CancelWorldMouseInput();
	if (!myPrimaryList)
		return true;
	if (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)
	{
		for (QG_MultiColumnTextList* list : { myPrimaryList, mySecondaryList })
		{
			if (anEvent.myWidgetId != list->GetId())
				continue;
			// PrivStep looks at the primary list first, so a selection left there would hide one
			// just made in the secondary list.
			QG_MultiColumnTextList* other = list == myPrimaryList ? mySecondaryList : myPrimaryList;
			(void)other->SetSelectedIndex(-1);
			PrivSelect(PrivLineObjective(*list, list->GetSelectedIndex()));
			return true;
		}
	}
	if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
	{
			if (anEvent.myWidgetId == myMegaMapButton->GetId())
			PLP_ToggleMegaMap(myView.GetMegaMap(), true, 0.0f, false);
		else if (anEvent.myWidgetId == myPreviousButton->GetId() || anEvent.myWidgetId == myNextButton->GetId())
		{
			const s32 direction = anEvent.myWidgetId == myNextButton->GetId() ? 1 : -1;
			if (myPrimaryList->GetSelectedIndex() >= 0 || mySecondaryList->GetSelectedIndex() >= 0)
				PrivSelect(PrivStep(direction));
		}
	}
	return true;
}
