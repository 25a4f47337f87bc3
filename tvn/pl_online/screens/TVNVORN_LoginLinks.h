// TVNVORN_LoginLinks: what the online session and its login screen need of
// the application: the user profile (its online-login settings and game
// options), the game text (the first-run tutorial's question), the HTTP
// requester, the flag that suspends the session's update, the maps a match
// may be played on (the server list's local maps), and the
// application's ways to start the tutorial, to run the benchmark and to
// open a web page, and the player name of its next match. Any may be
// empty: the screen then does without.
//
// The application fills it before it creates the session; the session keeps
// a copy. Main thread only.
#pragma once

#include <functional>
#include <string>

class Ice;
class PLCO_Profile;
class QN_NetRequester;
class TVNO_MapList;

struct TVNVORN_LoginLinks
{
	PLCO_Profile* myProfile = nullptr;
	const Ice* myGameText = nullptr;
	QN_NetRequester* myRequester = nullptr;
	bool* myOnlineSuspendedFlag = nullptr;
	const TVNO_MapList* myMatchMaps = nullptr;
	// Saves the profile and its option files when the application has one
	// loaded.
	std::function<void()> mySaveProfile;
	// A single-player game of the tutorial map (a file of the data).
	std::function<void(const char* aMapFile)> myStartTutorial;
	// The benchmark of the data root's "myBenchmarkFile".
	std::function<void(const char* aBenchmarkFile)> myStartBenchmark;
	// Opens an http or https page in the desktop's browser.
	std::function<void(const char* anAddress)> myOpenWebPage;
	// The maps installed (the online options list them; an offered map
	// found here is not downloaded).
	const TVNO_MapList* myLocalMaps = nullptr;
	// Adds a mounted downloaded map ("maps/<name>/<name>.ice") to the
	// application's map lists; false when a list cannot take it.
	std::function<bool(const char* aMapPath)> myAddMap;
	// The name the application's next match gives the local player: a
	// match started from the session takes the logged-in profile's.
	std::u16string* myPlayerName = nullptr;
};
