// TVNVORN_OptionsScreenHandler: the online options page of the online main
// menu (GUI "Vornhold_Options_WIP", reached by the options bar's
// "myButton_LOGS") with its three tabs, each a handler of its own:
//   - GeneralOptionsHandler ("Vornhold_Options_GENERAL_WIP"): which
//     player-created content is shown, the disliked maps and the automatic
//     match's preferences;
//   - MessagingOptionsHandler ("Vornhold_Options_IM_WIP"): who may send
//     instant messages and invitations;
//   - NetworkOptionsHandler ("Vornhold_Options_NETWORK_WIP", declared in
//     TVNVORN_OptionsNetworkHandler.h): the connection and download settings
//     and the downloads of offered maps. Its GUI stays active (hidden) while
//     the page is shown, so downloads go on whichever tab is in front.
// Everything lives in the process-wide QVH_OnlineOptions; part of it goes to
// the service as the communication-options word (message 36, sent only when
// it changed), the rest is the options file (TVNVORN_OnlineOptionsFile).
//
// Every check box sets the flag it is named for (the group-invitation box
// the group flag, the clan-invitation box the clan flag).
//
// Made by the session with its screens (one instance, GetInstance while it
// lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_GenericQuestion.h"

#include <memory>
#include <string>

class Ice;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_MultiColumnTextList;
class QG_Slider;
class QG_Widget;
class TVNO_MapList;

class TVNVORN_OptionsScreenHandler : public QG_Handler, public QG_IHideableScreen
{
public:
	// TVNVORN_OptionsNetworkHandler.h
	class NetworkOptionsHandler;

	class GeneralOptionsHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
	{
	public:
		GeneralOptionsHandler(QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame);
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		void OnQuestionResponse(s32 aKind) override;
		// The controls from the record.
		void Refresh();

	private:
		bool PrivInit();
		void PrivApplyContentBoxes();
		void PrivApplyModeBoxes();
		void PrivApplySelection();
		void PrivStoreControls();
		u64 PrivSelectedHash() const;
		bool PrivIsDisliked(u64 aHash) const;

		TVNVORN_OptionsScreenHandler& myFrame;
		QG_Widget* myMapPicture = nullptr;
		QG_MultiColumnTextList* myMapList = nullptr;
		QG_Button* myActivateButton = nullptr;
		QG_Button* myDeactivateButton = nullptr;
		QG_Button* myDefaultButton = nullptr;
		QG_CheckBox* myClanContentBox = nullptr;
		QG_CheckBox* myContentBox = nullptr;
		QG_CheckBox* myOthersContentBox = nullptr;
		QG_CheckBox* myFriendsContentBox = nullptr;
		QG_CheckBox* myMyContentBox = nullptr;
		QG_Slider* mySlider = nullptr;
		QG_CheckBox* myAnyBox = nullptr;
		QG_CheckBox* myDominationBox = nullptr;
		QG_CheckBox* myAssaultBox = nullptr;
		QG_CheckBox* myTugOfWarBox = nullptr;
		QG_ComboBox* myRankBalance = nullptr;
		bool myInitialisedFlag = false;
	};

	class MessagingOptionsHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
	{
	public:
		MessagingOptionsHandler(QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame);
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		void OnQuestionResponse(s32 aKind) override;

	private:
		enum : u32
		{
			BOX_FRIENDS,
			BOX_CLAN_MEMBERS,
			BOX_ACQUAINTANCES,
			BOX_EVERYONE,
			BOX_IN_GAME_HIDDEN,
			BOX_IN_GAME,
			BOX_EMAIL,
			BOX_GROUP_INVITES,
			BOX_CLAN_INVITES,
			BOX_COUNT,
		};
		void PrivApply();
		void PrivStore();

		TVNVORN_OptionsScreenHandler& myFrame;
		QG_CheckBox* myBoxes[BOX_COUNT] = {};
		QG_Button* myDefaultButton = nullptr;
	};

	// aTexts: the online texts; aGameText: the front end's texts (the reset
	// question); aLocalMaps: the maps listed on the general tab (may be null).
	TVNVORN_OptionsScreenHandler(QG_Manager* aManager, const Ice* aTexts, const Ice* aGameText, const TVNO_MapList* aLocalMaps);
	~TVNVORN_OptionsScreenHandler() override;

	static TVNVORN_OptionsScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;

	// This page as the online main menu's current one; the second opens at
	// the network tab.
	void ShowOptions();
	void ShowOptionsAtNetwork();

	// The options file into the record (the network tab takes over the
	// download setting before and after).
	bool LoadOptions();
	bool SaveOptions();
	// The communication-options word to the service (when it changed).
	void SendCommunicationOptions();

	const char16_t* GetText(const char* aKey) const;
	const Ice* GetGameText() const { return myGameText; }
	const TVNO_MapList* GetLocalMaps() const { return myLocalMaps; }
	GeneralOptionsHandler& GetGeneral() { return *myGeneral; }
	MessagingOptionsHandler& GetMessaging() { return *myMessaging; }
	NetworkOptionsHandler& GetNetwork() { return *myNetwork; }
	s32 GetCurrentTab() const { return myTabs.myCurrentTab; }

private:
	bool PrivInit();

	const Ice* myTexts;
	const Ice* myGameText;
	const TVNO_MapList* myLocalMaps;
	std::unique_ptr<GeneralOptionsHandler> myGeneral;
	std::unique_ptr<MessagingOptionsHandler> myMessaging;
	std::unique_ptr<NetworkOptionsHandler> myNetwork;
	QG_TabView myTabs;
	QG_Button* myTabButtons[3] = {};
	bool myInitialisedFlag = false;
	bool myOpenAtNetworkFlag = false;

	static TVNVORN_OptionsScreenHandler* ourInstance;
};
