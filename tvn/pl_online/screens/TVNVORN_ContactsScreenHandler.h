// TVNVORN_ContactsScreenHandler: the player's contacts, one multi-column
// list ("myContactsList", in game "myMultiColumnTextList_Contacts") of the
// senders of unread instant messages who are no contacts, the friends, the
// clan mates, the acquaintances and the ignored players, each row an online
// icon, a rank or pending-message icon and the name in its relation's
// colour. Two instances: the online menus' panel (GUI
// "VornholdContacts_WIP", the main contacts screen of GetInstance) and the
// window over a match ("VornholdContacts_Ingame_WIP").
//
// It keeps the process-wide queue of received instant messages not read
// yet (one per message id, at most MAX_PENDING_MESSAGES), blinks their
// senders' rows every 500 ms, plays the message sound at most once a
// second, opens conversations in the instant message window
// (TVNVORN_InstantMessageScreenHandler) and asks the service's system
// messages as questions (acknowledged with the answer).
//
// The profile context menu of every screen that lists players and the name
// colours live here too (TVNVORN_ContactsProfileMenu.cpp): a menu entry's
// value indexes the command table of the screen that filled it, emptied at
// each fill, so no record is kept per entry and none is left when a menu
// closes unchosen.
//
// Row texts are "icon\icon\name"; names are shown without markup, control
// characters or "\". Over a match the window tells the HUD's message
// indicator (PLP_MessageIndicator) every frame while messages wait, is
// shown by its click and closes on a click outside it and its conversation.
// Times are the online clock's (QVH_Clock). Made once by
// the session (CreateAll) with the online texts and the contacts file's
// data (colours "myProfileColors", icons "myMessagingIcons"). Main thread.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanListener.h"
#include "QVH_IProfileListener.h"
#include "QVH_ISystemMessageListener.h"
#include "QVH_InstantMessageListener.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_ProfileCommand.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class QG_Button;
class QG_ContextMenu;
class QG_Device;
class QG_MultiColumnTextList;
class QVH_Profile;
class TVNVORN_InstantMessageScreenHandler;

class TVNVORN_ContactsScreenHandler : public QG_Handler,
									  public QG_IHideableScreen,
									  public QVH_InstantMessageListener,
									  public QVH_IProfileListener,
									  public QVH_ClanListener,
									  public QVH_ISystemMessageListener,
									  public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	// Unread messages kept, at most; one more is refused (logged).
	static constexpr size_t MAX_PENDING_MESSAGES = 256;
	static constexpr u32 BLINK_MS = 500;
	static constexpr u32 SOUND_INTERVAL_MS = 1000;
	static constexpr u32 DOUBLE_CLICK_MS = 500;

	enum Colour : u32
	{
		COLOUR_CURRENT_USER,
		COLOUR_FRIEND_ONLINE,
		COLOUR_FRIEND_OFFLINE,
		COLOUR_CLANMATE_ONLINE,
		COLOUR_CLANMATE_OFFLINE,
		COLOUR_ACQUAINTANCE_ONLINE,
		COLOUR_ACQUAINTANCE_OFFLINE,
		COLOUR_ANYONE_ONLINE,
		COLOUR_ANYONE_OFFLINE,
		COLOUR_CLAN_SMURF_ONLINE,
		COLOUR_CLAN_SMURF_OFFLINE,
		COLOUR_COUNT,
	};

	// aTexts: the online texts; aLook: the contacts file's data (colours and
	// icons; null: none).
	TVNVORN_ContactsScreenHandler(
		QG_Manager* aManager, const char* aGuiName, const Ice* aTexts, const Ice* aLook, bool anInGameFlag);
	~TVNVORN_ContactsScreenHandler() override;

	// The online menus' instance.
	static TVNVORN_ContactsScreenHandler* GetInstance() { return ourMain; }

	// --- the profile context menu and the name colours -------------------
	// Appends the entries for aProfileId to aMenu (nothing for a profile
	// not cached); aSocialFlag enables the online menus' own entries.
	void FillProfileContextMenu(QG_ContextMenu& aMenu, u32 aProfileId, bool aSocialFlag);
	// Runs the command of entry anEntry of a menu this screen filled.
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	bool CanInviteToGang(u32 aProfileId) const;
	static u32 GetProfileNameColor(u32 aProfileId);
	static u32 GetProfileRecordColor(const QVH_Profile& aProfile);
	static u32 GetClanSmurfOnlineColor() { return ourColours[COLOUR_CLAN_SMURF_ONLINE]; }
	static u32 GetClanSmurfOfflineColor() { return ourColours[COLOUR_CLAN_SMURF_OFFLINE]; }
	static u32 GetColour(Colour aColour) { return ourColours[aColour]; }
	// "<#RGB>name</>": the high four bits of each channel of the name's
	// colour around the name, stripped of markup and control characters.
	static std::u16string MakeColoredName(const QVH_Profile& aProfile);
	// Reads the eleven colours of aLook's "myProfileColors".
	static void ReadColours(const Ice* aLook);
	// The clan match as the profile menu reaches it (the session sets the
	// links; unset, the lobby counts as hidden and idle and nothing is
	// challenged): the challenge of a clan through one of its members,
	// whether the match lobby is shown, whether a clan match is played.
	struct ClanMatchLinks
	{
		std::function<void(u32 aClanId, u32 aProfileId)> myChallengeClan;
		std::function<bool()> myLobbyShown;
		std::function<bool()> myPlayingClanMatch;
	};
	static void SetClanMatchLinks(ClanMatchLinks aLinks);
	// The commands of the last menu filled (tests and the forwarding screens).
	const std::vector<TVNVORN_ProfileCommandData>& GetCommands() const { return myCommands; }
	// The server of the last JoinSameServer command (0 none).
	u32 GetRememberedServerId() const { return myRememberedServerId; }

	// --- the contacts ------------------------------------------------------
	void OpenConversation(u32 aProfileId);
	static bool HasPendingMessagesFrom(u32 aProfileId);
	static size_t GetPendingCount() { return ourPending.size(); }
	// Newest first, each later than aTime (seconds since 1970).
	static void GetPendingInstantMessagesAfter(u32 aTime, std::vector<const InstantMessage*>& aMessagesOut);
	void RebuildContactsList();
	bool IsHidden() const { return myHiddenFlag; }
	bool GetBlinkPhase() const { return myBlinkPhaseFlag; }
	bool IsInGame() const { return myInGameFlag; }
	QG_MultiColumnTextList* GetList() const { return myList; }
	// Plays a sound file once; the default plays it on the sound engine
	// (nothing without one). Null: the default.
	static void SetSoundPlayer(std::function<void(const char*)> aPlayer);
	// The pointer whose clicks outside close the in-game window (not owned);
	// null: the program's cursor.
	static void SetPointer(QG_Device* aPointer) { ourPointer = aPointer; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_InstantMessageListener
	void ReceiveInstantMessage(const InstantMessage& aMessage) override;
	void ReceiveMessageCapReached() override;
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_ClanListener: a new clan changes the list.
	bool OnCreateClanResponse(u8 aStatus, u32 aClanId) override;
	void OnFullClanInfoResponse(const QVH_ClanInfo&) override {}
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	// QVH_ISystemMessageListener
	void ReceiveSystemMessage(const InstantMessage& aMessage) override;
	// TVNVORN_GenericQuestion::GenericQuestionListener
	void OnQuestionResponse(s32) override {}
	void OnQuestionResponseCookie(s32 anAnswer, uintptr_t aCookie) override;

private:
	bool PrivInit();
	void PrivUpdate();
	// In game: a button went down this frame with the pointer outside this
	// window and the conversation, no menu entry chosen, no join pending.
	bool PrivClickedOutside() const;
	void PrivListen(bool aFlag);
	const char16_t* PrivText(const char* aKey) const;
	void PrivAddCommand(QG_ContextMenu& aMenu, const char* aKey, bool anEnabledFlag, u32 aCommand, u32 aValue,
		u32 anExtra = 0);
	void PrivAddSection(const std::string& aHeadingIcon, const char16_t* aHeading);
	void PrivAddRow(const QVH_Profile& aProfile, Colour anOnline, Colour anOffline, bool aPendingFlag,
		const char16_t* aSuffix, s32& aFirstPending);
	void PrivPlayMessageSound();
	TVNVORN_InstantMessageScreenHandler* PrivWindow() const;

	const Ice* myTexts;
	const Ice* myLook;
	QG_MultiColumnTextList* myList = nullptr;
	QG_Button* mySearchButton = nullptr;
	std::vector<TVNVORN_ProfileCommandData> myCommands;
	u32 myRememberedServerId = 0;
	enum Icon : u32
	{
		ICON_PENDING,
		ICON_NONE,
		ICON_OFFLINE,
		ICON_ONLINE,
		ICON_PLAYING,
		ICON_FRIEND_HEADING,
		ICON_CLAN_HEADING,
		ICON_ACQUAINTANCE_HEADING,
		ICON_IGNORED_HEADING,
		ICON_EVERYONE_HEADING,
		ICON_COUNT,
	};
	std::string myIcons[ICON_COUNT];
	u32 myShownMs = 0;
	// Updates since the window was last shown.
	u32 myFramesShown = 0;
	bool myInGameFlag;
	bool myInitialisedFlag = false;
	bool myHiddenFlag = true;
	bool myRebuildFlag = false;
	bool myBlinkPhaseFlag = false;
	bool myCloseRequestedFlag = false;
	bool myMenuSelectionFlag = false;

	static TVNVORN_ContactsScreenHandler* ourMain;
	static std::vector<InstantMessage> ourPending;
	static u32 ourColours[COLOUR_COUNT];
	static u32 ourNextBlinkMs;
	static u32 ourLastClickId;
	static u32 ourLastClickMs;
	static u32 ourLastSoundMs;
	static bool ourSoundPlayedFlag;
	static QG_Device* ourPointer;
};
