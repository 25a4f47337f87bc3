/*
 * Runs the clan search on top of TVNVORN_SearchScreen: the text goes to QVH_Messaging with this
 * object as listener, each clan reported back becomes a row, and the final report ends the search.
 */
#include "TVNVORN_ClanSearchScreenHandler.h"

#include "QC_Debug.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_Messaging.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"

TVNVORN_ClanSearchScreenHandler* TVNVORN_ClanSearchScreenHandler::ourInstance = nullptr;

TVNVORN_ClanSearchScreenHandler::TVNVORN_ClanSearchScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: TVNVORN_SearchScreen(aManager, aSession, aTexts,
		  Names{"VornholdClanFind_WIP", "myTextInput_Clan/Tag", 31, "myButton_FindClan", "myTab_Players",
			  "VornholdProfilesFind_WIP", "myClanStrings.NotFound"})
{
	ourInstance = this;
}

TVNVORN_ClanSearchScreenHandler::~TVNVORN_ClanSearchScreenHandler()
{
	// Messaging must not keep a pointer to a destroyed listener. The call belongs here, since a
	// base destructor could no longer reach this override.
	PrivStopListening();
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_ClanSearchScreenHandler::PrivSend(const std::u16string& aText)
{
	// Without messaging no final report would come, so the searching state is ended here.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->FindClans(aText.c_str(), RESULT_LIMIT, this);
	else
		mySearchingFlag = false;
}

void TVNVORN_ClanSearchScreenHandler::PrivStopListening()
{
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveClanSearchListener(this);
}

void TVNVORN_ClanSearchScreenHandler::PrivOpen(u32 anId)
{
	TVNVORN_LadderScreen::OpenClan(anId);
}

void TVNVORN_ClanSearchScreenHandler::ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan)
{
	QC_LOG("ReceiveMatchingClan");
	// The backslash separates the columns: tag "ABC" and name "Wolves" give "ABC\Wolves".
	PrivAddRow(TVNVORN_PlayerText::Cell(aClan.myTag.GetText()) + u"\\" + TVNVORN_PlayerText::Cell(aClan.myName.GetText()),
		aClan.myClanId);
}

void TVNVORN_ClanSearchScreenHandler::NoMoreMatchingClansFound(bool anyFoundFlag)
{
	QC_LOG("NoMoreMatchingClansFound");
	PrivEnd(anyFoundFlag);
}
