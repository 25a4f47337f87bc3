/*
 * Runs the base class's search flow against the profile search of QVH_Messaging. PrivSend hands
 * this object over as the listener; matches come back one by one through ReceiveMatchingProfile,
 * and NoMoreMatchingProfilesFound closes the search.
 */
#include "TVNVORN_ProfileFindScreenHandler.h"

#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"

TVNVORN_ProfileFindScreenHandler* TVNVORN_ProfileFindScreenHandler::ourInstance = nullptr;

TVNVORN_ProfileFindScreenHandler::TVNVORN_ProfileFindScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: TVNVORN_SearchScreen(aManager, aSession, aTexts,
		  Names{"VornholdProfilesFind_WIP", "myTextInput_Profile/Nick", 24, "myButton_FindProfile", "myTab_Clans",
			  "VornholdClanFind_WIP", "myProfilePage.NotFound"})
{
	ourInstance = this;
}

TVNVORN_ProfileFindScreenHandler::~TVNVORN_ProfileFindScreenHandler()
{
	// A running search still has this object as its listener, so it is cancelled here, where the
	// override of PrivStopListening can still be reached.
	if (mySearchingFlag)
		PrivStopListening();
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ProfileFindScreenHandler::Activate()
{
	if (!TVNVORN_SearchScreen::Activate())
		return false;
	myActiveFlag = true;
	return true;
}

bool TVNVORN_ProfileFindScreenHandler::Deactivate()
{
	myActiveFlag = false;
	return TVNVORN_SearchScreen::Deactivate();
}

void TVNVORN_ProfileFindScreenHandler::PrivSetColumns()
{
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
}

void TVNVORN_ProfileFindScreenHandler::PrivSend(const std::u16string& aText)
{
	// Without messaging no answer will come. The flag OnFindButton has just set is taken back, or
	// PrivCanFind would refuse further searches until the page is closed.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->FindProfiles(aText.c_str(), RESULT_LIMIT, this);
	else
		mySearchingFlag = false;
}

void TVNVORN_ProfileFindScreenHandler::PrivStopListening()
{
	// The service's search and its count of delivered profiles end with it.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->CancelProfileSearch();
}

void TVNVORN_ProfileFindScreenHandler::PrivOpen(u32 anId)
{
	TVNVORN_LadderScreen::OpenProfile(anId);
}

void TVNVORN_ProfileFindScreenHandler::ReceiveMatchingProfile(const QVH_Profile& aProfile)
{
	QC_LOG("ReceiveMatchingProfile");
	// The backslash separates the two columns. Cell turns one inside the name into a slash, so
	// "a\b" stays in the name column as "a/b".
	PrivAddRow(TVNVORN_LadderScreen::RankIcon(mySession, aProfile.myRank) + u"\\" + TVNVORN_PlayerText::Cell(aProfile.myName.GetText()), aProfile.myProfileId);
}

void TVNVORN_ProfileFindScreenHandler::NoMoreMatchingProfilesFound(bool aFoundFlag)
{
	QC_LOG("NoMoreMatchingProfilesFound");
	PrivEnd(aFoundFlag);
}
