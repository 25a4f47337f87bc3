// TVNVORN_GangFollow: a group member following the group's leader onto a
// server (the leader's JOINSERVER order in the group room, heard by the chat
// screen). The server is looked up by its id through the server tracker
// (TVNVORN_ServerLookup), or by an injected Finder; once it is known the
// member counts 5, 4, 3, 2, 1 and joins it with the key of the slots the
// leader kept (Join). A server not found within 15 s ends the follow with
// "myGames.JoinSame_Error" and the member leaves the group, as he cannot go
// where it goes.
//
// Status texts: "myGangStrings.GettingGangServer" while searching,
// "myGangStrings.DoGangJoin" while counting ("__PLAYERNAME__" the leader,
// "__SECONDS__" the whole seconds left, 1 to 5). Times are the online
// clock's (QVH_Clock); Update runs once per frame. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QVH_Profile.h"

#include <functional>
#include <memory>
#include <string>

class Ice;
class TVNVORN_ServerLookup;

class TVNVORN_GangFollow
{
public:
	static constexpr u32 SEARCH_MS = 15000;
	static constexpr u32 COUNTDOWN_MS = 5000;

	struct Server
	{
		std::string myAddress;
		u16 myPort = 0;
	};
	// Looks aServerId up: true with the server when it is known now. Without
	// one the server tracker is asked.
	using Finder = std::function<bool(u32 aServerId, Server& aServerOut)>;
	using Join = std::function<void(const Server& aServer, u32 aKey)>;

	// aTexts: the online texts; aLeaveGang leaves the group (the chat
	// screen's).
	TVNVORN_GangFollow(const Ice* aTexts, Finder aFinder, Join aJoin, std::function<void()> aLeaveGang);
	~TVNVORN_GangFollow();

	// The leader's order: replaces a follow under way.
	void Follow(const QVH_Profile& aLeader, u32 aServerId, u32 aKey);
	void SetFinder(Finder aFinder) { myFinder = std::move(aFinder); }
	// Hears each new status text (the chat shows it in the group room).
	void SetStatusListener(std::function<void(const std::u16string&)> aListener) { myStatusListener = std::move(aListener); }
	void Cancel();
	void Update();

	bool IsActive() const { return myState != STATE_IDLE; }
	bool IsCounting() const { return myState == STATE_COUNTING; }
	// 1 to 5 while counting, else 0.
	u32 GetSecondsLeft() const;
	const std::u16string& GetStatus() const { return myStatus; }

private:
	enum State : u32
	{
		STATE_IDLE,
		STATE_SEARCHING,
		STATE_COUNTING,
	};

	const char16_t* PrivText(const char* aKey) const;
	void PrivSetStatus(const char* aKey, u32 aSeconds);
	void PrivTell();
	bool PrivFind();
	void PrivStop(State aState);

	const Ice* myTexts;
	Finder myFinder;
	Join myJoin;
	std::function<void()> myLeaveGang;
	std::unique_ptr<TVNVORN_ServerLookup> myLookup;
	std::function<void(const std::u16string&)> myStatusListener;
	QVH_Profile myLeader;
	u32 myServerId = 0;
	u32 myKey = 0;
	Server myServer;
	u32 myDeadline = 0;
	u32 myShownSeconds = 0;
	State myState = STATE_IDLE;
	std::u16string myStatus;
};
