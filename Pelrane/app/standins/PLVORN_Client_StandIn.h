// PLVORN_Client_StandIn: the online session until the online-service
// session screens exist. It stays offline: it connects to nothing, and the
// patch and web address it hands to the program after shutdown stay empty
// unless a caller sets them.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;

class PLVORN_Client_StandIn
{
public:
	// Never null but when allocation fails.
	static PLVORN_Client_StandIn* Create() { return new PLVORN_Client_StandIn(); }

	// The results of the frame's update.
	enum : s32
	{
		UPDATE_NOTHING = 0,
		UPDATE_QUIT = 1,
		UPDATE_START_MATCH = 2,
		UPDATE_DISCONNECTED = 3,
	};

	bool IsOnline() const { return false; }
	// Offline, nothing ever happens.
	s32 Update() { return UPDATE_NOTHING; }
	// What the program opens after its shutdown, set before the session asks
	// the program to quit: a downloaded patch, or else a web page (both empty
	// at start). They outlive the session (the program reads them after the
	// application object is gone).
	static inline std::string ourPendingPatchPath;
	static inline std::string ourPendingWebAddress;

	// The app states' calls: the master connection's state (5 = logged
	// in; offline, never), bringing the session's screens back, the last
	// disconnection reason (none offline) and the connection.
	s32 GetMasterState() const { return 0; }
	bool ReactivateGuis() { return true; }
	void DisplayConnectionErrorMessageIfNeeded() {}
	bool IsConnected() const { return false; }
	// A joined match lost its connection to the game host (the join mode
	// tells the session); counted here.
	void GameHostConnectionLost() { ++myLostHostCount; }
	s32 GetLostHostCount() const { return myLostHostCount; }

	// The session's mod-dependent data: the data root and the game text it
	// reads, replaced after a mod reload (before the old ones are freed).
	void RefreshModData(const Ice* aRoot, const Ice* aGameText)
	{
		myRoot = aRoot;
		myGameText = aGameText;
	}
	const Ice* GetRoot() const { return myRoot; }
	const Ice* GetGameText() const { return myGameText; }

private:
	const Ice* myRoot = nullptr;
	const Ice* myGameText = nullptr;
	s32 myLostHostCount = 0;
};
