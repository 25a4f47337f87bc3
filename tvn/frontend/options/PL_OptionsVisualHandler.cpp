/*
 * Fills the basic graphics page from a working copy of the options and brings the player's edits
 * back into it. Activate looks the widgets up and loads the copy, SetValues writes copy and
 * display data to the widgets, and StoreValues reads them back. Applying backs up the shared live
 * options, overwrites them with the copy and raises a shared change flag; the next Update answers
 * that flag by copying the live options back. Lists and mode vectors are matched by index alone,
 * so they have to be filled together.
 */
#include "PL_OptionsVisualHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "PL_OptionsPages.h"
#include "PL_GraphicsOptionsState.h"
#include "PL_ScreenSwitch.h"

#include "Ice.h"
#include "PLCO_OptionList.h"
#include "PLP_Player.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Font.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Slider.h"
#include "QG_TextList.h"
#include "TVNO_GameSetup.h"

#include <cstdio>
#include <string>

using namespace PL_FrontEndWidgets;

namespace
{
	// A key's position is the line's index in the detail list, and SetValues and StoreValues use
	// that index directly as the quality level. Reordering the keys would attach the texts to the
	// wrong levels.
	const char* const locVisualDetailKeys[PL_OptionsVisualHandler::DETAIL_LINE_COUNT] = {"GraphicsDetail_VeryLow",
		"GraphicsDetail_Low", "GraphicsDetail_Med", "GraphicsDetail_High", "GraphicsDetail_VeryHigh",
		"GraphicsDetail_Custom"};

	// A missing text becomes an empty line rather than no line, so the lines after it keep their
	// index.
	std::u16string locVisualUpper(const char16_t* aText)
	{
		std::u16string text = aText ? aText : u"";
		if (!text.empty())
			QC_WideUpperCase(text.data(), u32(text.size()));
		return text;
	}

	// Going through u8 keeps a char above 127 positive: 0xE9 becomes U+00E9, where a signed char
	// would widen to 0xFFE9. The text must not be null.
	std::u16string locVisualWide(const char* aText)
	{
		std::u16string text;
		for (const char* c = aText; *c; ++c)
			text += char16_t(u8(*c));
		return text;
	}

	std::u16string locVisualModeText(u32 aWidth, u32 aHeight)
	{
		// Two u32 values take at most ten digits each, so with the "x" and the terminator 22 of
		// the 32 bytes are used at most.
		char text[32];
		std::snprintf(text, sizeof(text), "%ux%u", aWidth, aHeight);
		return locVisualWide(text);
	}

	bool locVisualPressed(const QG_Event& anEvent, const QG_Button* aButton)
	{
		return aButton && anEvent.myWidgetId == aButton->GetId() && (anEvent.myFlags & FLAG_PRESSED);
	}
}

PL_OptionsVisualHandler::PL_OptionsVisualHandler(const PL_FrontEndContext& aContext,
	std::shared_ptr<PL_GraphicsOptionsState> aState)
	: QG_Handler(aContext.myManager, "OptionsGraphicsBasic")
	, myContext(aContext)
	, myState(std::move(aState))
{
	myModes.reserve(16);
	mySecondModes.reserve(16);
	ourWorkingOptions = &myWorking;
}

PL_OptionsVisualHandler::~PL_OptionsVisualHandler()
{
	// A page built later may already have put its own copy here; that pointer has to survive the
	// end of this page.
	if (ourWorkingOptions == &myWorking)
		ourWorkingOptions = nullptr;
}

std::vector<PL_OptionsVisualHandler::ModeSize> PL_OptionsVisualHandler::FilterModes(
	const std::vector<PL_FrontEndContext::DisplayMode>& aModes, u32 aMaxWidth, u32 aMaxHeight)
{
	std::vector<ModeSize> modes;
	for (const PL_FrontEndContext::DisplayMode& mode : aModes)
	{
		if (mode.myBitDepth != 32 || mode.myWidth < 800 || mode.myHeight < 600)
			continue;
		// The check above has already dropped negative sizes, so the casts cannot turn one into a
		// huge number. One side over its limit is enough: 1920 x 1080 is dropped when the limit is
		// 1680 x 1050.
		if (u32(mode.myWidth) > aMaxWidth || u32(mode.myHeight) > aMaxHeight)
			continue;
		modes.emplace_back(u32(mode.myWidth), u32(mode.myHeight));
	}
	return modes;
}

std::vector<bool> PL_OptionsVisualHandler::DisabledDetailLines(u64 aPhysicalMemory)
{
	std::vector<bool> disabled(DETAIL_LINE_COUNT, false);
	if (aPhysicalMemory < MEDIUM_DETAIL_MEMORY)
		disabled[PLCO_GameOptions::QUALITY_MEDIUM] = true;
	// Both comparisons are strict, so exactly 900 MiB still allows every line. With 800 MiB
	// (838860800 bytes) medium stays and only high and very high are disabled.
	if (aPhysicalMemory < HIGH_DETAIL_MEMORY)
		disabled[PLCO_GameOptions::QUALITY_HIGH] = disabled[PLCO_GameOptions::QUALITY_VERY_HIGH] = true;
	return disabled;
}

const PLCO_GameOptions& PL_OptionsVisualHandler::GetLiveOptions() const
{
	return *myState->myLive;
}

bool PL_OptionsVisualHandler::PrivIsApplyDisabled() const
{
	return myWorking == *myState->myLive;
}

bool PL_OptionsVisualHandler::Activate()
{
	// The flag is set only after a complete lookup, so a page with a missing widget fails here and
	// searches again at its next activation. The other methods test it before they touch a widget.
	if (!myHasWidgetsFlag)
	{
		// Every lookup runs, so that each missing widget is logged.
		bool foundFlag = Find(myGui, "DisplayAdapterDropdown", myAdapterList) != nullptr;
		// Find stands to the left of && because the right side would be skipped after an earlier
		// miss.
		foundFlag = Find(myGui, "ResolutionDropdown", myResolutionList) && foundFlag;
		foundFlag = Find(myGui, "GraphicsDetail", myDetailList) && foundFlag;
		foundFlag = Find(myGui, "BrightnessSlider", myBrightnessSlider) && foundFlag;
		foundFlag = Find(myGui, "Apply", myApplyButton) && foundFlag;
		foundFlag = Find(myGui, "myCheck_EnableWindowedMode", myWindowedCheck) && foundFlag;
		foundFlag = Find(myGui, "myCheckBox_ColorProfile", myColorProfileCheck) && foundFlag;
		foundFlag = Find(myGui, "Resolution2Dropdown", mySecondScreenList) && foundFlag;
		foundFlag = Find(myGui, "myButton_Benchmark", myBenchmarkButton) && foundFlag;
		foundFlag = Find(myGui, "myButton_Basic", myBasicButton) && foundFlag;
		foundFlag = Find(myGui, "myButton_Advanced", myAdvancedButton) && foundFlag;
		if (!foundFlag)
			return false;
		myHasWidgetsFlag = true;
	}
	myAdapterList->GetList()->Clear();
	myResolutionList->GetList()->Clear();
	mySecondScreenList->SetState(STATE_DISABLED);

	// Moving between the graphics and audio pages keeps unapplied edits;
	// arriving from anywhere else starts from the live options, and so does
	// the first visit (through the audio page too: the working copy holds
	// the defaults until then, not the options in use).
	const s32 from = myContext.mySwitch ? myContext.mySwitch->GetOpenedFromSubGuiId() : PL_ScreenSwitch::ourNoGuiId;
	if (!myWorkingLoadedFlag || (from != Id("OptionsGraphicsBasic") && from != Id("OptionsAudio")
			&& from != Id("OptionsGraphicsAdvanced")))
		myWorking = *myState->myLive;
	myWorkingLoadedFlag = true;
	// Edits kept from an earlier visit make the copy differ from the live options, and Apply is
	// then available at once.
	myApplyButton->SetState(PrivIsApplyDisabled() ? STATE_DISABLED : STATE_NORMAL);
	myBenchmarkButton->SetState(STATE_NORMAL);
	return SetValues();
}

bool PL_OptionsVisualHandler::ReadDisplay(PL_FrontEndContext::DisplayInfo& anInfoOut) const
{
	if (myContext.myReadDisplay)
		return myContext.myReadDisplay(anInfoOut);
	// Without a renderer: the size in use is the one mode.
	anInfoOut.myModes.push_back({s32(myWorking.myWidth), s32(myWorking.myHeight), 32});
	anInfoOut.myMaxWidth = myWorking.myWidth;
	anInfoOut.myMaxHeight = myWorking.myHeight;
	anInfoOut.myBackBufferWidth = myWorking.myWidth;
	anInfoOut.myBackBufferHeight = myWorking.myHeight;
	// Exactly the upper threshold, which the strict comparisons in DisabledDetailLines let
	// through, so no detail line is disabled.
	anInfoOut.myPhysicalMemory = HIGH_DETAIL_MEMORY;
	return true;
}

bool PL_OptionsVisualHandler::SetValues()
{
	if (!myHasWidgetsFlag)
		return false;
	PL_FrontEndContext::DisplayInfo display;
	// A display that cannot be read ends the refill before any widget has changed.
	if (!ReadDisplay(display))
		return false;

	// Adapters.
	myAdapterList->GetList()->Clear();
	// Adapters are shown counting from 1 but stored counting from 0: the line "1" is adapter 0. A
	// current adapter outside the count selects the first line.
	for (s32 i = 0; i < display.myAdapterCount; ++i)
		myAdapterList->AddItem(locVisualWide(std::to_string(i + 1).c_str()).c_str(), i);
	(void)myAdapterList->SetSelectedIndex(display.myAdapter < display.myAdapterCount ? display.myAdapter : 0);
	myAdapterList->SetState(display.myAdapterCount < 2 ? STATE_DISABLED : STATE_NORMAL);

	// Resolutions.
	myResolutionList->GetList()->Clear();
	// myModes and the list get the same entries in the same order; StoreValues turns the selected
	// line back into a size through this vector.
	myModes = FilterModes(display.myModes, display.myMaxWidth, display.myMaxHeight);
	for (const ModeSize& mode : myModes)
		myResolutionList->AddItem(locVisualModeText(mode.first, mode.second).c_str(), 0);
	if (!myModes.empty())
	{
		s32 selected = -1;
		// The search stops at the first match, so of several modes with the same size the first is
		// selected.
		for (size_t i = 0; i < myModes.size() && selected < 0; ++i)
			if (myModes[i] == ModeSize(display.myBackBufferWidth, display.myBackBufferHeight))
				selected = s32(i);
		if (selected < 0)
		{
			QC_ERROR("Unknown display mode.. %dx%d", s32(display.myBackBufferWidth), s32(display.myBackBufferHeight));
			selected = 0;
		}
		(void)myResolutionList->SetSelectedIndex(selected);
	}
	else
	{
		// The text stands in for a selection. myModes is empty here, so StoreValues finds no valid
		// index and leaves the copy's size alone.
		myResolutionList->GetList()->Clear();
		myResolutionList->SetText(u"?");
	}

	// The second screen: this platform drives one display.
	mySecondScreenList->GetList()->Clear();
	mySecondModes.clear();
	mySecondScreenList->AddItem(u"---", 0);
	// The single line needs its partner in the vector; StoreValues therefore writes 0 x 0 as the
	// second screen's size.
	mySecondModes.emplace_back(0u, 0u);
	(void)mySecondScreenList->SetSelectedIndex(0);
	mySecondScreenList->SetState(STATE_DISABLED);

	// Detail levels.
	myDetailList->GetList()->Clear();
	const Ice* texts = Ice::GetMember(myContext.myGameText, "myOptions", Ice::FAIL_SILENT);
	for (const char* key : locVisualDetailKeys)
		myDetailList->AddItem(locVisualUpper(Ice::GetMemberValueLocString(texts, key, Ice::FAIL_SILENT)).c_str(), 0);
	// Lines are disabled by index, so this has to follow the loop that adds them.
	const std::vector<bool> disabled = DisabledDetailLines(display.myPhysicalMemory);
	for (s32 i = 0; i < DETAIL_LINE_COUNT; ++i)
		if (disabled[size_t(i)])
			myDetailList->DisableItem(i);
	// The level indexes the vector directly and must lie between 0 and 5. A level that this memory
	// rules out, or that the list refuses, is shown as custom.
	const s32 level = myWorking.GetQualityLevel();
	if (disabled[size_t(level)] || !myDetailList->SetSelectedIndex(level))
		(void)myDetailList->SetSelectedIndex(DETAIL_CUSTOM);

	// One slider step is two units of gamma: 0 shows as 5 and 4 as 7, and StoreValues returns 2 *
	// 7 - 10 = 4. Both formulas have to change together.
	myBrightnessSlider->SetValue((myWorking.myGammaValue + 10) / 2);
	myBrightnessSlider->UpdateKnobPosition();
	// The box says windowed and the option says fullscreen, so the value is inverted here and
	// again in StoreValues.
	myWindowedCheck->SetChecked(!myWorking.myFullscreenFlag);
	myColorProfileCheck->SetChecked(myWorking.myAlternativeColorProfileFlag);
	return true;
}

void PL_OptionsVisualHandler::StoreValues()
{
	if (!myHasWidgetsFlag)
		return;
	// An index outside the list, as with no selection, keeps the value the copy already has. The
	// two mode lists below follow the same rule.
	const s32 adapter = myAdapterList->GetSelectedIndex();
	if (adapter >= 0 && adapter < myAdapterList->GetItemCount())
		myWorking.myAdapterId = adapter;
	const s32 mode = myResolutionList->GetSelectedIndex();
	if (mode >= 0 && size_t(mode) < myModes.size())
	{
		myWorking.myWidth = myModes[size_t(mode)].first;
		myWorking.myHeight = myModes[size_t(mode)].second;
	}
	const s32 second = mySecondScreenList->GetSelectedIndex();
	if (second >= 0 && size_t(second) < mySecondModes.size())
	{
		myWorking.myDualScreenWidth = mySecondModes[size_t(second)].first;
		myWorking.myDualScreenHeight = mySecondModes[size_t(second)].second;
	}
	myWorking.myGammaValue = 2 * myBrightnessSlider->GetValue() - 10;
	myWorking.myFullscreenFlag = !myWindowedCheck->IsChecked();
	myWorking.myAlternativeColorProfileFlag = myColorProfileCheck->IsChecked();
	// Only an index below QUALITY_LEVEL_COUNT sets a level. Other lines leave the copy's quality
	// settings as they are, so single choices are not overwritten.
	const s32 level = myDetailList->GetSelectedIndex();
	if (level >= 0 && level < PLCO_GameOptions::QUALITY_LEVEL_COUNT)
		(void)myWorking.SetQualityLevel(level);
}

bool PL_OptionsVisualHandler::ApplyVideoSettings()
{
	// The backup must be taken before the next line overwrites the live options, since Revert on
	// the confirmation screen restores from it. The set-up callback takes no arguments, so the new
	// options have to be live before it runs.
	myState->myBackup = *myState->myLive;
	*myState->myLive = myWorking;
	// Without a callback the set-up counts as done. On failure the new options stay live, and the
	// caller has to put the backup back, as ApplyOrRevert does.
	if (myContext.mySetupGraphics && !myContext.mySetupGraphics())
		return false;
	QG_FontCache::FlushCache();
	if (myManager)
	{
		myManager->UpdateAllWidgetLayouts();
		(void)myManager->ActivateGui(Id("AcceptVideoSettings"), QG_Event::NoGuiId());
		// Over the page it was applied from, whichever comes later in the
		// GUI file (the advanced page does).
		(void)myManager->RaiseGui(Id("AcceptVideoSettings"));
	}
	myState->myChangedFlag = true;
	return true;
}

void PL_OptionsVisualHandler::DoDefaults()
{
	// Without a callback for recommended options, the values of a newly constructed object are the
	// defaults.
	PLCO_GameOptions defaults;
	if (myContext.myRecommendedOptions)
		myContext.myRecommendedOptions(defaults);
	// Only the copy changes here; the live options follow when ApplyDefaults goes on to
	// ApplyOrRevert.
	myWorking = defaults;
	if (!SetValues())
		QC_ERROR("PL_OptionsVisualHandler::ApplyDefaults(): Could not revert to default gfx settings");
}

void PL_OptionsVisualHandler::ApplyDefaults()
{
	DoDefaults();
	(void)ApplyOrRevert();
}

void PL_OptionsVisualHandler::OnQuestionResponse(s32 aKind)
{
	// Answers the question HandleEvent asks for the default button. With any other answer nothing
	// is reset.
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
		ApplyDefaults();
}

bool PL_OptionsVisualHandler::ApplyOrRevert()
{
	if (ApplyVideoSettings())
		return true;
	(void)PLCO_OptionList::AddItem(u"Unable to apply new settings.", myContext.myErrors, 16);
	*myState->myLive = myState->myBackup;
	myWorking = *myState->myLive;
	// This call takes its backup from the options just restored, so backup and live are equal, and
	// declining on the confirmation screen sets up the same options again.
	if (ApplyVideoSettings())
	{
		QC_ERROR("Failed to apply new settings, reverted to previous settings.");
		return true;
	}
	QC_ERROR("Failed to apply new settings, and failed to back out - bailing");
	return false;
}

bool PL_OptionsVisualHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag)
		return true;
	// The two page buttons react to the press and return before StoreValues; edits still in the
	// widgets are read when Deactivate runs.
	if (locVisualPressed(anEvent, myBasicButton))
	{
		PL_OptionsPages::ShowPage(myContext, "OptionsGraphicsBasic");
		return true;
	}
	if (locVisualPressed(anEvent, myAdvancedButton))
	{
		ourWorkingOptions = &myWorking;
		PL_OptionsPages::ShowPage(myContext, "OptionsGraphicsAdvanced");
		return true;
	}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	// Read before the branches, so that Apply works on what the widgets show now.
	StoreValues();
	bool resultFlag = true;
	if (anEvent.myWidgetId == Id("myButton_Default"))
	{
		PL_OptionsPages::Ask(myContext, "myResetDefaults", this);
	}
	else if (anEvent.myWidgetId == myApplyButton->GetId())
		resultFlag = ApplyOrRevert();
	else if (anEvent.myWidgetId == myBenchmarkButton->GetId())
	{
		if (myManager)
			(void)myManager->DeactivateAllGuis();
		if (myContext.myPlaySettings)
			myContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_BENCHMARK;
		if (myContext.myNavigator)
		{
			const char* file = Ice::GetMemberValue(myContext.myRoot, "myBenchmarkFile", Ice::FAIL_SILENT);
			myContext.myNavigator->myText = file ? file : "";
			myContext.myNavigator->SetEvent(EVENT_SET_REPLAY_STATE);
		}
		return true;
	}
	// Any activated widget that gets here counts as a possible edit. After a successful Apply the
	// button is enabled too, until the next Update sees the change flag and disables it.
	myApplyButton->SetState(STATE_NORMAL);
	return resultFlag;
}

bool PL_OptionsVisualHandler::Update()
{
	if (!myHasWidgetsFlag)
		return true;
	// Raised by an apply and by either answer on the confirmation screen. It is cleared last, so a
	// failed SetValues leaves it set for another attempt.
	if (myState->myChangedFlag)
	{
		myWorking = *myState->myLive;
		myApplyButton->SetState(STATE_DISABLED);
		if (!SetValues())
			return false;
		myState->myChangedFlag = false;
	}
	// Unlike the branch above, this keeps the working copy and only brings the widgets and the
	// Apply button in line with it.
	if (myReReadFlag)
	{
		myApplyButton->SetState(PrivIsApplyDisabled() ? STATE_DISABLED : STATE_NORMAL);
		if (!SetValues())
			return false;
		myReReadFlag = false;
	}
	return true;
}

bool PL_OptionsVisualHandler::Deactivate()
{
	if (myHasWidgetsFlag && !PLP_Player::GetCurrent())
	{
		StoreValues();
		QG_FontCache::FlushCache();
	}
	// The profile is saved even when the widgets were not read above.
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	return true;
}
