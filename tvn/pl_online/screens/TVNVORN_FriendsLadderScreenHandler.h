// TVNVORN_FriendsLadderScreenHandler: the friends ladder page of the online
// main menu (GUI "VornholdFriendLadder_WIP"). Each showing asks the server
// tracker for the ladder scores of the local profile, its friends and its
// clan mates (message 185) and lists the answer by score, highest first:
// rows "place\score\rank icon\name" with the profile id as data. A profile
// that is not cached has no row, but its place is counted, so the places
// keep the gap. An answer to an older request is dropped; an answer with more
// entries than profiles were sent is cut there.
//
// Row colours: "myProfileColors" of the online texts (the current user, a
// friend online or offline, a clan mate online or offline, anyone else).
// Opening a profile goes through TVNVORN_LadderScreen::OpenProfile. One
// instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IFriendsLadderListener.h"
#include "TVNVORN_RowClicks.h"

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QVH_Profile;

class TVNVORN_FriendsLadderScreenHandler : public QG_Handler, public QG_IHideableScreen, public QVH_IFriendsLadderListener
{
public:
	enum Colour : u32
	{
		COLOUR_CURRENT_USER = 0,
		COLOUR_FRIEND_ONLINE,
		COLOUR_FRIEND_OFFLINE,
		COLOUR_CLANMATE_ONLINE,
		COLOUR_CLANMATE_OFFLINE,
		COLOUR_ANYONE,
		COLOUR_COUNT,
	};

	TVNVORN_FriendsLadderScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_FriendsLadderScreenHandler() override;

	static TVNVORN_FriendsLadderScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	// QVH_IFriendsLadderListener
	bool ReceiveFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderRsp& anAnswer) override;

	u32 GetRequestNumber() const { return myRequestNumber; }
	u32 GetColour(Colour aColour) const { return myColours[aColour]; }
	QG_MultiColumnTextList* GetList() const { return myList; }

private:
	bool PrivInit();
	void PrivRequest();
	u32 PrivRowColour(u32 aProfileId, const QVH_Profile& aProfile) const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	QG_MultiColumnTextList* myList = nullptr;
	QG_Button* myViewButton = nullptr;
	u32 myColours[COLOUR_COUNT] = {};
	u32 myRequestNumber = 0;
	// How many profiles the last request named.
	u32 mySentCount = 0;
	TVNVORN_RowClicks myClicks;
	bool myInitialisedFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_FriendsLadderScreenHandler* ourInstance;
};
