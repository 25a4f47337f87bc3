/*
 * Takes one dialog from opening to a single answer, with myFinishedFlag as the guard that allows
 * at most one save attempt per opening. Activate fills in a proposed name and clears the flag.
 * Save, Enter and Cancel set it through PrivClose before the GUI goes down, while Deactivate,
 * which the destructor also runs, saves if it is still clear.
 */
#include "TVNP_SaveReplayHandler.h"

#include "PLP_DemoRecorder.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

TVNP_SaveReplayHandler::TVNP_SaveReplayHandler(QG_Manager* aManager, PLP_DemoRecorder* aRecorder)
	: QG_Handler(aManager, ourGuiName)
	, myRecorder(aRecorder)
{
}

// The flag starts out true, so a dialog that was never activated saves nothing here.
TVNP_SaveReplayHandler::~TVNP_SaveReplayHandler()
{
	(void)Deactivate();
}

bool TVNP_SaveReplayHandler::Open(QG_Manager* aManager)
{
	return aManager && aManager->ActivateGui(s32(QC_HashString(ourGuiName)), 0);
}

bool TVNP_SaveReplayHandler::PrivLookUpWidgets()
{
	QG_Widget* widgets[3] = {};
	const char* const names[3] = { "myTextInput_ReplayName", "myButton_SaveReplay", "myButton_Cancel" };
	bool foundFlag = true;
	// The loop goes on after a miss so that each absent widget is logged in one pass. A widget of
	// the wrong kind becomes null in the casts below and fails the look-up without a log line.
	for (s32 i = 0; i < 3; ++i)
	{
		widgets[i] = myGui ? myGui->GetBaseWidget(names[i], true) : nullptr;
		if (!widgets[i])
		{
			QC_ERROR("Failed to find widget '%s'", names[i]);
			foundFlag = false;
		}
	}
	myNameInput = dynamic_cast<QG_TextInput*>(widgets[0]);
	mySaveButton = dynamic_cast<QG_Button*>(widgets[1]);
	myCancelButton = dynamic_cast<QG_Button*>(widgets[2]);
	return foundFlag && myNameInput && mySaveButton && myCancelButton;
}

bool TVNP_SaveReplayHandler::Activate()
{
	if (!myWidgetsFoundFlag)
	{
		if (!PrivLookUpWidgets())
			return false;
		myWidgetsFoundFlag = true;
	}
	QC_Str<char> path;
	QC_Str<char16_t> shown;
	if (myRecorder && myRecorder->MakeFileName(path))
		QC_Utf8ToWide(shown, QF_File::GetFileName(path.GetText()));
	myNameInput->SetText(shown.GetText() ? shown.GetText() : u"");
	myFinishedFlag = false;
	return true;
}

bool TVNP_SaveReplayHandler::PrivSave()
{
	if (!myRecorder)
		return false;
	std::u16string title = myMatchTitle ? myMatchTitle() : std::u16string();
	if (title.empty())
		title = u"Unknown";
	if (!myRecorder->SaveReplay(title.c_str()))
	{
		QC_Str<char> typed;
		QC_WideToUtf8(typed, myNameInput ? myNameInput->GetText() : u"");
		QC_ERROR("Could not save replay: %s", typed.GetText() ? typed.GetText() : "");
		return false;
	}
	QC_LOG("saving replay");
	return true;
}

void TVNP_SaveReplayHandler::PrivClose(QG_Event& anEvent)
{
	// Set before the GUI is deactivated, so a Deactivate that follows returns at once: no second
	// save after Save, and none at all after Cancel.
	myFinishedFlag = true;
	anEvent.DeactivateCurrentGui();
}

bool TVNP_SaveReplayHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag || myFinishedFlag)
		return true;
	const bool actionFlag = (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) != 0;
	// Enter accepts the dialog as Save does.
	const bool acceptFlag = (anEvent.myFlags & QG_Event::FLAG_ENTER) != 0;
	// The result of PrivSave is dropped, so the dialog closes after a failed save too.
	if ((actionFlag && anEvent.myWidgetId == mySaveButton->GetId()) || acceptFlag)
	{
		(void)PrivSave();
		PrivClose(anEvent);
	}
	else if (actionFlag && anEvent.myWidgetId == myCancelButton->GetId())
		PrivClose(anEvent);
	return true;
}

bool TVNP_SaveReplayHandler::Deactivate()
{
	if (myFinishedFlag)
		return true;
	// Left without an answer: the replay is kept anyway.
	myFinishedFlag = true;
	(void)PrivSave();
	QC_LOG("semi-auto saving replay");
	return true;
}
