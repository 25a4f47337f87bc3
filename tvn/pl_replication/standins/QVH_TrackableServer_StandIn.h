// Stands in for the online-service client's hosting registration
// (QVH_TrackableServer, with the online-service client) until it lands: it
// keeps the records the online announcer fills (the startup variables, the
// map list, the full server description, the live view under the ping
// responder's lock), so that they can be read; it sends nothing. One
// process-wide instance, made and destroyed by the announcer. Main thread,
// but the live view is read under its lock.
#pragma once

#include "QC_Types.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct QVH_ServerStartupVariables
{
	std::u16string myServerName;
	u64 myMapKey = 0;
	u16 myBuild = 0;
	u16 myPlayerWord = 0; // bits 0-4 max players, 5 password, 7 settings flag, 8 announcer flag
	u16 myProtocol = 0;
	u16 myPort = 0;
	u16 myCommunicationPort = 0;
	u32 myZero = 0;
	std::string myText;
	u32 myState = 0;
	s32 myModId = 0;
	u32 myConfiguredNumber = 0;
	u8 myMatchSettingsByte = 0;
	bool myHasDominationFlag = false;
	bool myHasAssaultFlag = false;
	bool myHasTugOfWarFlag = false;
};

struct QVH_TrackableServerFullInfo
{
	std::u16string myServerName;
	u32 myFlagWord = 0;
	u32 myState = 0;
	u64 myMapKey = 0;
	f32 myMatchClock = 0.0f;
	u16 myCountWord = 0; // bits 0-4 players, 5-9 max players, 10-14 spectators, 15 password
	u16 myBuild = 0;
	u16 myProtocol = 0;
	u16 myPort = 0;
	u16 myCommunicationPort = 0;
	s32 myQueryValue = 0;
	u32 myZero = 0;
	std::vector<std::pair<s32, u32>> myPlayers; // profile id, score 0..50000

	bool operator==(const QVH_TrackableServerFullInfo& anOther) const = default;
};

class QVH_TrackableServer_StandIn
{
public:
	static constexpr u32 ourMaxLiveBytes = 512;

	// What the service asks of the host; the host connection factory is one.
	class Callbacks
	{
	public:
		virtual ~Callbacks() {}
		// A slot held for an invited player; the gang id it joins with.
		virtual bool ReserveSlot(s32 anInviterProfileId, s32 anInviteeProfileId, u32& aGangIdOut) = 0;
	};

	static QVH_TrackableServer_StandIn* GetInstance() { return ourInstance; }
	static QVH_TrackableServer_StandIn* Create();
	static void Destroy();

	void ResetMatchText() { myMatchText.clear(); }
	void ServerStarted(const QVH_ServerStartupVariables& aVariables)
	{
		myStartup = aVariables;
		myStartedFlag = true;
	}
	void SetMapList(const std::vector<std::pair<u64, std::string>>& aMaps) { myMaps = aMaps; }
	// Kept (and counted as sent) only when it differs from the last one.
	void SetFullInfo(const QVH_TrackableServerFullInfo& anInfo)
	{
		if (myFullInfoSends > 0 && anInfo == myFullInfo)
			return;
		myFullInfo = anInfo;
		++myFullInfoSends;
	}
	void SetLiveData(const u8* someBytes, u32 aCount)
	{
		std::lock_guard<std::mutex> lock(myResponderLock);
		myLiveData.assign(someBytes, someBytes + (aCount > ourMaxLiveBytes ? ourMaxLiveBytes : aCount));
	}
	std::vector<u8> GetLiveData()
	{
		std::lock_guard<std::mutex> lock(myResponderLock);
		return myLiveData;
	}
	bool Update() { return true; }

	bool HasCallbacks(const Callbacks* aCallbacks) const
	{
		for (const Callbacks* callbacks : myCallbacks)
			if (callbacks == aCallbacks)
				return true;
		return false;
	}
	void AddCallbacks(Callbacks* aCallbacks) { myCallbacks.push_back(aCallbacks); }
	void RemoveCallbacks(Callbacks* aCallbacks)
	{
		for (size_t i = 0; i < myCallbacks.size(); ++i)
			if (myCallbacks[i] == aCallbacks)
				myCallbacks.erase(myCallbacks.begin() + s64(i--));
	}
	// An invitation as the service passes it on: the first callbacks that
	// reserve a slot answer it.
	bool RequestReservation(s32 anInviterProfileId, s32 anInviteeProfileId, u32& aGangIdOut)
	{
		for (Callbacks* callbacks : myCallbacks)
			if (callbacks->ReserveSlot(anInviterProfileId, anInviteeProfileId, aGangIdOut))
				return true;
		return false;
	}

	bool myStartedFlag = false;
	bool myResponderRunningFlag = false;
	u16 myCommunicationPort = 0;
	std::string myMatchText;
	QVH_ServerStartupVariables myStartup;
	std::vector<std::pair<u64, std::string>> myMaps;
	QVH_TrackableServerFullInfo myFullInfo;
	u32 myFullInfoSends = 0;

private:
	static QVH_TrackableServer_StandIn* ourInstance;
	std::mutex myResponderLock;
	std::vector<u8> myLiveData;
	std::vector<Callbacks*> myCallbacks;
};
