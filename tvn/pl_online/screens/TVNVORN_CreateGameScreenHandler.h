// TVNVORN_CreateGameScreenHandler: the servers bar's create page of the
// online main menu. It shows the front end's server settings screen (of
// PL_CreateMPScreenHandler) as a page of the menu and, as that screen's
// start listener, gives the hosted game its online values before it starts.
//
// The online values go into the play settings' host fields:
//
// | field                    | value                                          |
// |--------------------------|------------------------------------------------|
// | myFlag                   | false                                          |
// | myCounters[0]            | the session's profile id (0: not logged in)    |
// | myFlags[0]               | true: the game is hosted online                |
// | myCommunicationPort      | the port the ping responder bound (see below)  |
// | myCounters[1..3]         | 0                                              |
// | myFlags[1]               | a private address was given ("privateip")      |
// | myCounters[4], [5], [6]  | the profile's clan id, rank and rank in clan   |
//
// The play settings' myPeerId becomes the host's peer id: the session's
// profile id when a private address was given (the host lies behind a
// router, so players reach it through NAT negotiation by that id), else 0
// (players join by address). The announcer reports it to the server list.
//
// The ping responder binds the first free port counting up from 22993, so
// that two hosts on one machine answer on two ports; the port written is the
// one it bound (the registration and its responder are started here, the
// hosted game keeps them), 22993 when it bound none. The private address
// text is GetPrivateAddress.
//
// The front end lays its settings screen out for its own menus, over the
// whole height of the screen. As a page of the online menu its widgets are
// placed in the menu's page area instead (PlaceOnline), clear of the
// frame's buttons, the contacts panel and Log out, and put back where the
// front end has them when the page is hidden. One instance (GetInstance);
// main thread only.
#pragma once

#include "DoStartGameListener.h"
#include "QC_Types.h"
#include "QG_TabView.h"

#include <string>
#include <vector>

class QG_Gui;
class QG_Manager;
class TVNO_GameSetup;

class TVNVORN_CreateGameScreenHandler : public QG_IHideableScreen, public DoStartGameListener
{
public:
	static constexpr u16 DEFAULT_COMMUNICATION_PORT = 22993;

	// aPlaySettings: the play settings the server settings screen writes
	// (null: the start is refused).
	TVNVORN_CreateGameScreenHandler(QG_Manager* aManager, TVNO_GameSetup* aPlaySettings);
	~TVNVORN_CreateGameScreenHandler() override;
	TVNVORN_CreateGameScreenHandler(const TVNVORN_CreateGameScreenHandler&) = delete;
	TVNVORN_CreateGameScreenHandler& operator=(const TVNVORN_CreateGameScreenHandler&) = delete;
	static TVNVORN_CreateGameScreenHandler* GetInstance() { return ourInstance; }

	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

	// DoStartGameListener
	void DoStartGame() override;
	void CloseScreen() override {}

	// The "privateip" text of the last start (empty: none given).
	const std::string& GetPrivateAddress() const { return myPrivateAddress; }

	// A widget's place as a page of the online menu, in authoring units.
	struct Place
	{
		const char* myName;
		f32 myX;
		f32 myY;
		f32 myWidth;
		f32 myHeight;
	};
	// A widget's rectangle as it was (screen fractions).
	struct Kept
	{
		s32 myId;
		f32 myRect[4];
	};
	static const std::vector<Place>& GetOnlinePlaces();
	// Moves aGui's widgets to their online places, keeping where they were
	// in aKeptOut (cleared first); a widget the GUI lacks is left out.
	static void PlaceOnline(QG_Gui& aGui, std::vector<Kept>& aKeptOut);
	// Puts them back.
	static void PlaceBack(QG_Gui& aGui, const std::vector<Kept>& aKept);

private:
	static inline TVNVORN_CreateGameScreenHandler* ourInstance = nullptr;

	QG_Manager* myManager;
	TVNO_GameSetup* myPlaySettings;
	std::string myPrivateAddress;
	std::vector<Kept> myFrontEndPlaces;
	bool myHiddenFlag = true;
};
