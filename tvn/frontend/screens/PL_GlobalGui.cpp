/*
 * Builds the set of screen handlers and finds them again by hashed GUI name. Create runs the
 * constructor, which makes the question dialogs and puts their pointers into the context, then
 * PrivMakeHandlers, which passes that context to each row's maker, and last shows the first
 * screen. The two loading calls work through the "Loading" handler from the same list.
 */
#include "PL_GlobalGui.h"

#include "PL_DialogScreens.h"
#include "PL_ExtraScreens.h"
#include "PL_LaptopOverlay.h"
#include "PL_LoadingScreenHandler.h"
#include "PL_LoadingScreens.h"
#include "PL_MenuScreens.h"
#include "PL_OptionsScreens.h"
#include "PL_MultiplayerScreens.h"
#include "PL_ReplayScreens.h"
#include "PL_ScreenRows.h"
#include "PL_SinglePlayerScreens.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"

#include <algorithm>
#include <new>

PL_GlobalGui* PL_GlobalGui::Create(const PL_FrontEndContext& aContext, const char* aMainGuiName, const char* aSubGuiName)
{
	if (!aContext.myManager)
	{
		QC_ERROR("The front end needs a GUI manager");
		return nullptr;
	}
	std::unique_ptr<PL_GlobalGui> set(new (std::nothrow) PL_GlobalGui(aContext));
	// Until release, the unique_ptr owns the set, so a failed row also destroys the handlers made
	// before it.
	if (!set || !set->PrivMakeHandlers())
		return nullptr;
	set->SwitchGui(aMainGuiName, aSubGuiName);
	return set.release();
}

PL_GlobalGui::PL_GlobalGui(const PL_FrontEndContext& aContext)
	: PL_ScreenSwitch(aContext.myManager)
	, myContext(aContext)
{
	myQuestions = std::make_unique<TVNVORN_GenericQuestion>(aContext.myManager, aContext.myGameText);
	myYesNoQuestions = std::make_unique<TVNVORN_QuestionYesNo>(aContext.myManager);
	// The set's own copy of the context is completed here, before PrivMakeHandlers hands it out.
	// The menu handlers keep copies, so a pointer filled in later would stay unset in them.
	myContext.mySwitch = this;
	myContext.myQuestions = myQuestions.get();
	myContext.myYesNoQuestions = myYesNoQuestions.get();
	myLaptopOverlay = std::make_unique<PL_LaptopOverlay>(aContext.myGameOptions, aContext.myRoot);
}

PL_GlobalGui::~PL_GlobalGui()
{
	// A vector does not promise the order in which it destroys its elements, so popping from the
	// back fixes the reverse order.
	while (!myHandlers.empty())
		myHandlers.pop_back();
}

bool PL_GlobalGui::PrivMakeHandlers()
{
	PL_ScreenRows rows;
	PL_AddDialogScreens(rows);
	PL_AddLoadingScreens(rows);
	PL_AddMultiplayerScreens(rows);
	PL_AddSinglePlayerScreens(rows);
	PL_AddReplayScreens(rows);
	PL_AddMenuScreens(rows);
	PL_AddOptionsScreens(rows);
	PL_AddExtraScreens(rows);
	std::vector<PL_ScreenRows::Row> ordered = rows.GetRows();
	// Row numbers decide the order, not the sequence of the calls above. Rows with equal numbers
	// keep the order in which they were added.
	std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.myOrder < b.myOrder; });
	for (const PL_ScreenRows::Row& row : ordered)
	{
		std::unique_ptr<QG_Handler> handler = row.myMaker(myContext);
		if (!handler)
		{
			QC_ERROR("Failed to make the front-end screen of row %d", row.myOrder);
			return false;
		}
		myHandlers.push_back(std::move(handler));
	}
	return true;
}

QG_Handler* PL_GlobalGui::FindHandler(const char* aGuiName) const
{
	const s32 id = s32(QC_HashString(aGuiName ? aGuiName : ""));
	for (const std::unique_ptr<QG_Handler>& handler : myHandlers)
		if (handler->GetGuiId() == id)
			return handler.get();
	return nullptr;
}

bool PL_GlobalGui::LoadingComplete(bool aStartNowFlag, s32 aTeam)
{
	PL_LoadingScreenHandler* loading = Find<PL_LoadingScreenHandler>("Loading");
	// Find also gives null when the handler has another type. Nothing to finish counts as success.
	if (!loading || !loading->IsRunning())
		return true;
	return loading->LoadingComplete(aStartNowFlag, aTeam);
}

bool PL_GlobalGui::ShowLoadingScreen(const Ice* aBriefing, bool aIsMultiplayerFlag)
{
	PL_LoadingScreenHandler* loading = Find<PL_LoadingScreenHandler>("Loading");
	if (!loading)
		return false;
	(void)myManager->DeactivateAllGuis();
	// On failure the other GUIs have already been told to close, and Setup is not called.
	if (!myManager->ActivateGui(loading->GetGuiId(), QG_Event::NoGuiId()))
		return false;
	loading->Setup(aBriefing, aIsMultiplayerFlag);
	return true;
}
