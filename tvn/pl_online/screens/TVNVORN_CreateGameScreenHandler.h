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
// text is GetPrivateAddress. One instance (GetInstance); main thread only.
#pragma once

#include "DoStartGameListener.h"
#include "QC_Types.h"
#include "QG_TabView.h"

#include <string>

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

private:
	static inline TVNVORN_CreateGameScreenHandler* ourInstance = nullptr;

	QG_Manager* myManager;
	TVNO_GameSetup* myPlaySettings;
	std::string myPrivateAddress;
	bool myHiddenFlag = true;
};
