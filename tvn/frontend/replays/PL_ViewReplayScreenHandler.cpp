/*
 * Fills the replay list step by step and acts on its buttons. UpdateList collects the sorted file
 * names; each Update call takes one off and, for a readable replay, adds a line and its path
 * together, so a line's index is also its index in myReplayPaths. PrivSelectedPath relies on that
 * match for the button states and for playing and deleting. A deletion first asks a question, and
 * its answer arrives in OnQuestionResponse, which rebuilds the list.
 */
#include "PL_ViewReplayScreenHandler.h"

#include "PLCO_Directory.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ReplayHeader.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextList.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const locReplayViewButton = "ViewReplayButton";
	const char* const locReplayDeleteButton = "DeleteReplayButton";
	const char* const locReplayList = "ReplayList";
	const char* const locReplayEnding = ".tvndemo";

	// A list line's user data: the replay can be played.
	constexpr intptr_t locReplayPlayable = 1;

	bool locReplayEndsWith(const std::string& aText, const char* anEnding)
	{
		const size_t length = std::strlen(anEnding);
		// The size test must come first: for a text shorter than the ending, such as "a.txt" with
		// 5 characters against 8, the unsigned subtraction would wrap. The comparison is
		// case-sensitive.
		return aText.size() >= length && aText.compare(aText.size() - length, length, anEnding) == 0;
	}

	void locReplaySetState(QG_Widget* aWidget, bool anEnabledFlag)
	{
		if (aWidget)
			aWidget->SetState(anEnabledFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_DISABLED);
	}
}

PL_ViewReplayScreenHandler::PL_ViewReplayScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "ViewReplay")
	, myContext(aContext)
{
}

PL_ViewReplayScreenHandler::~PL_ViewReplayScreenHandler() = default;

bool PL_ViewReplayScreenHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	if (!Find(myGui, locReplayViewButton, myViewButton) || !Find(myGui, locReplayDeleteButton, myDeleteButton)
		|| !Find(myGui, locReplayList, myReplayList))
		return false;
	locReplaySetState(myViewButton, false);
	locReplaySetState(myReplayList, true);
	locReplaySetState(myDeleteButton, true);
	// On success UpdateList sets both buttons again from the selection, so the states given above
	// last only until then.
	return UpdateList();
}

bool PL_ViewReplayScreenHandler::Deactivate()
{
	// With the paths gone, PrivSelectedPath returns null for every index until Update adds paths
	// again.
	myPendingFiles.clear();
	myReplayPaths.clear();
	return true;
}

bool PL_ViewReplayScreenHandler::UpdateList()
{
	const char* folder = PLCO_Directory::GetReplayDirectory();
	myFolder = folder ? folder : "";
	// Update joins folder and name with its own "/", so "replays/" becomes "replays" here. A
	// folder made of separators alone ends up empty and fails below.
	while (!myFolder.empty() && (myFolder.back() == '/' || myFolder.back() == '\\'))
		myFolder.pop_back();
	if (myFolder.empty())
	{
		QC_ERROR("PL_ViewReplayScreenHandler::UpdateList(): Unable to find/create directory for replays");
		return false;
	}
	myPendingFiles.clear();
	myReplayPaths.clear();
	if (myReplayList)
		myReplayList->Clear();

	QF_FileList* list = nullptr;
	if (QF_File::FindFiles(myFolder.c_str(), &list))
	{
		for (QF_FileList* node = list; node; node = node->myNext)
		{
			if (!node->myFolderFlag && node->myName)
				myPendingFiles.push_back(QF_File::GetFileName(node->myName));
		}
	}
	// Runs after a failed search too, which is no error here: the list just stays empty.
	QF_FileList::Clear(&list);
	// The folder listing comes in no fixed order: the list shows the
	// replays by name.
	std::sort(myPendingFiles.begin(), myPendingFiles.end());
	PrivUpdateButtons();
	return true;
}

bool PL_ViewReplayScreenHandler::Update()
{
	if (myPendingFiles.empty())
		return true;
	// Copied because the erase destroys the element. The name leaves the queue before any check,
	// so an unreadable file is skipped once and not tried again on the next call.
	const std::string name = myPendingFiles.front();
	myPendingFiles.erase(myPendingFiles.begin());
	if (!locReplayEndsWith(name, locReplayEnding) || !myReplayList)
		return true;
	const std::string path = myFolder + "/" + name;
	PL_ReplayHeader header;
	if (!header.Read(path.c_str()))
		return true;
	QC_Str<char16_t> line;
	header.FormatLine(name.c_str(), line);
	const bool playableFlag = header.IsPlayable();
	// The item data, not the colour, is what later keeps PrivSelectedPath(true) from returning an
	// unplayable line.
	myReplayList->AddItem(playableFlag ? myReplayList->GetTextColor() : u32(UNPLAYABLE_COLOUR),
		playableFlag ? locReplayPlayable : 0, line.GetText());
	// Added only together with a line; a path without one would shift the index of all later
	// lines.
	myReplayPaths.push_back(path);
	return true;
}

const std::string* PL_ViewReplayScreenHandler::PrivSelectedPath(bool aPlayableFlag) const
{
	if (!myReplayList)
		return nullptr;
	const s32 selected = myReplayList->GetSelectedIndex();
	if (selected < 0 || selected >= s32(myReplayPaths.size()))
		return nullptr;
	if (aPlayableFlag && myReplayList->GetItemData(selected) != locReplayPlayable)
		return nullptr;
	// Points into the vector, so it holds only until Update adds a path or the paths are cleared.
	return &myReplayPaths[size_t(selected)];
}

void PL_ViewReplayScreenHandler::PrivUpdateButtons()
{
	locReplaySetState(myViewButton, PrivSelectedPath(true) != nullptr);
	locReplaySetState(myDeleteButton, PrivSelectedPath(false) != nullptr);
}

bool PL_ViewReplayScreenHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	const s32 widget = anEvent.myWidgetId;
	// No return follows, so an event carrying both flags still reaches the button handling below.
	if ((anEvent.myFlags & FLAG_PRESSED) && widget == Id(locReplayList))
		PrivUpdateButtons();
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (widget == Id(locReplayViewButton))
	{
		// The selection is checked again here, so an event for the view button does nothing while
		// an unplayable line is selected.
		const std::string* path = PrivSelectedPath(true);
		if (!path)
			return true;
		if (myContext.myNavigator)
		{
			myContext.myNavigator->myText = *path;
			myContext.myNavigator->SetEvent(EVENT_SET_REPLAY_STATE);
		}
		if (myContext.myPlaySettings)
			myContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_REPLAY;
		// Both stay disabled until a press on the list or a new UpdateList sets them from the
		// selection.
		locReplaySetState(myViewButton, false);
		locReplaySetState(myDeleteButton, false);
	}
	else if (widget == Id(locReplayDeleteButton))
	{
		if (!PrivSelectedPath(false) || !myContext.myQuestions)
			return true;
		// Nothing is deleted yet; passing this as the listener brings the answer to
		// OnQuestionResponse.
		myContext.myQuestions->AskPopupBox(myContext.myGameText, "myDeleteReplay", TVNVORN_GenericQuestion::KIND_YES,
			TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
	}
	return true;
}

void PL_ViewReplayScreenHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	const std::string* selected = PrivSelectedPath(false);
	if (!selected || selected->empty())
		return;
	const std::string path = *selected;
	if (!QF_File::Delete(path.c_str()))
	{
		QC_LOG("PL_ViewReplayScreenHandler: could not delete %s", path.c_str());
		// The file is still there, so the list and its selection are left as they are.
		return;
	}
	(void)UpdateList();
}
