// TVNP_SPGameEndSplashScreenHandler: the splash at the end of a
// single-player mission (see the header).
#include "TVNP_SPGameEndSplashScreenHandler.h"

#include "TVNP_SPGameEndGuiHandler.h"
#include "TVNP_ScreenWidget.h"
#include "PLP_Player.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"

// Runs a one-time splash. The first successful activation finds the widgets, fills them through
// Show and sets a deadline on the game clock; Update then compares the clock with it. Once it has
// passed, the splash closes its own GUI and opens the summary. Later activations return early, so
// the picture, headline and deadline stay as first set.
TVNP_SPGameEndSplashScreenHandler::TVNP_SPGameEndSplashScreenHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

void TVNP_SPGameEndSplashScreenHandler::Show(bool aWonFlag, bool anUssrFlag)
{
	const char* picture = aWonFlag ? (anUssrFlag ? "spStatusImages.myUSSRWonImage" : "spStatusImages.myUSWonImage")
								   : (anUssrFlag ? "spStatusImages.myUSSRLostImage" : "spStatusImages.myUSLostImage");
	// Show writes through widget pointers that Activate finds, so it must not run before them. A
	// missing picture entry keeps the current prefab, while a missing headline empties the label.
	if (const char* prefab = myTexts ? Ice::GetMemberValue(myTexts, picture, Ice::FAIL_LOG) : nullptr)
		myPicture->SetPrefab(prefab);
	const char* headline = aWonFlag ? "myStatus.mySPWonHeadline" : "myStatus.mySPLostHeadline";
	const char16_t* text = myTexts ? Ice::GetMemberValueLocString(myTexts, headline, Ice::FAIL_LOG) : nullptr;
	myHeadline->SetText(text ? text : u"");
}

bool TVNP_SPGameEndSplashScreenHandler::Activate()
{
	if (mySetUpFlag)
		return true;
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myText_Congratulation", myHeadline, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Picture", myPicture, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_BlackBackground", myBlackBackground, foundFlag);
	if (!foundFlag)
		return false;
	mySetUpFlag = true;
	const PLCO_PlayerInfo* own = myView ? myView->GetPlayerInfo() : nullptr;
	// Without a view both flags are false, which selects the US defeat.
	Show(myView && myView->IsOwnTeamWinner(), own && own->myTeam == PLCO_GetTeamIndex("USSR"));
	myHandOverTime = QI_Time::ourCurrentTime.load(std::memory_order_relaxed) + ourShowTime;
	return true;
}

bool TVNP_SPGameEndSplashScreenHandler::HandleEvent(QG_Event& /*anEvent*/)
{
	if (myView)
		myView->CancelWorldMouseInput();
	return true;
}

bool TVNP_SPGameEndSplashScreenHandler::Update()
{
	// A deadline of 0 means that no activation has succeeded yet.
	if (myHandOverTime == 0.0f || QI_Time::ourCurrentTime.load(std::memory_order_relaxed) < myHandOverTime || !myManager)
		return true;
	TVNP_CloseScreenGui(myManager, myGuiId);
	const s32 summary = s32(QC_HashString(TVNP_SPGameEndGuiHandler::ourGuiName));
	// The deadline is not cleared, so a further Update would come here again; this check keeps an
	// open summary from being activated twice.
	if (!myManager->FindActiveGui(summary))
		(void)myManager->ActivateGui(summary, 0);
	return true;
}
