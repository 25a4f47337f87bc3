// TVNVORN_ClanWarsSignupScreenHandler: the clan wars sign-up page of the
// online main menu (GUI "VornholdClanWars_Signup"). A leader or officer
// enters the own clan in the service's clan wars list (message 134) with the
// wanted team size, pro rules, ladder places and an ordered list of wanted
// maps, and takes the entry off again after a yes/no question (message
// 135). Each showing asks the service whether the player may play clan
// matches (message 142, kind 4); the sign-up button stays disabled until
// the answer says yes. Signing up shows the clan wars page with the same
// search (TVNVORN_ClanWarsScreenHandler::SetSearch).
//
// The signed-up flag lasts as long as the page (the service keeps the entry
// until message 135). Made once by the session, reached through
// GetInstance. Errors go to the session's message dialog (code 19) or to
// the shower a test sets. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ICanPlayClanMatchListener.h"
#include "TVNVORN_ClanWarsSearch.h"
#include "TVNVORN_QuestionYesNo.h"

#include <functional>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_Widget;

class TVNVORN_ClanWarsSignupScreenHandler : public QG_Handler,
											public QG_IHideableScreen,
											public TVNVORN_QuestionYesNo::QuestionListener,
											public QVH_ICanPlayClanMatchListener
{
public:
	using ErrorShower = std::function<void(const std::u16string&)>;
	// The kind of the can-play request of a sign-up.
	static constexpr u32 CAN_PLAY_KIND = 4;

	TVNVORN_ClanWarsSignupScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ClanWarsSignupScreenHandler() override;

	static TVNVORN_ClanWarsSignupScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }
	bool IsSignedUp() const { return mySignedUpFlag; }
	// The entry was taken off elsewhere (the clan wars page, when the
	// player lost the rank to keep it): the page shows it off the list.
	void ForgetEntry();
	void SetErrorShower(ErrorShower aShower) { myErrorShower = std::move(aShower); }

	TVNVORN_ClanWarsSearch& GetSearch() { return mySearch; }

	// QVH_ICanPlayClanMatchListener
	void ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse) override;
	// TVNVORN_QuestionYesNo::QuestionListener: yes takes the entry off.
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;

private:
	bool PrivInit();
	void PrivSignUp();
	void PrivTakeOff(bool aSendFlag);
	void PrivShowError(const std::u16string& aText);
	void PrivListen(bool aFlag);

	PLVORN_Client* mySession;
	const Ice* myTexts;
	QG_Button* mySearchButton = nullptr;
	QG_Button* myAddButton = nullptr;
	QG_Button* myRemoveButton = nullptr;
	QG_Widget* myInfoLabel = nullptr;
	QG_Widget* myLadderLabel = nullptr;
	QG_Widget* myProRulesLabel = nullptr;
	TVNVORN_ClanWarsSearch mySearch;
	ErrorShower myErrorShower;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool mySignedUpFlag = false;
	bool myListeningFlag = false;

	static TVNVORN_ClanWarsSignupScreenHandler* ourInstance;
};
