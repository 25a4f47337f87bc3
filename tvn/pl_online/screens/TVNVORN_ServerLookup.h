// TVNVORN_ServerLookup: one server looked up through the process-wide
// server tracker (QVH_ServerTracker), by its id (message 177) or by the key
// of its name (QC_HashWideString of the name, message 178). The answer is
// the server's record from the service or from a ping; the first that names
// the searched id, or the searched name exactly, is kept. Used by the
// join-same-server screen and by a group member following the leader.
//
// Once found, each extended ping answer of that server refreshes the record
// (its ping kept) and its game time, and keeps the answer's radar bytes;
// GetAnswerCount counts those answers, so that a screen sees a new one.
//
// The lookup listens to the tracker while it searches and leaves it at
// Stop and when deleted. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QVH_IServerTrackerListener.h"

#include <string>
#include <vector>

class TVNVORN_ServerLookup : public QVH_IServerTrackerListener
{
public:
	TVNVORN_ServerLookup() = default;
	~TVNVORN_ServerLookup() override;
	TVNVORN_ServerLookup(const TVNVORN_ServerLookup&) = delete;
	TVNVORN_ServerLookup& operator=(const TVNVORN_ServerLookup&) = delete;

	// False without a tracker (nothing is asked).
	bool FindById(u32 aServerId);
	bool FindByName(const char16_t* aName);
	void Stop();

	bool IsSearching() const { return mySearchingFlag; }
	u32 GetSearchedId() const { return myServerId; }
	// The server once found, else null.
	const ServerInfo* GetFound() const { return myFoundFlag ? &myFound : nullptr; }
	// The game time of the service's record, seconds (negative when none
	// came).
	f32 GetGameTime() const { return myGameTime; }
	// The extended ping answers of the found server so far, and the radar
	// bytes of the last (empty when it carried none).
	u32 GetAnswerCount() const { return myAnswerCount; }
	const std::vector<u8>& GetRadar() const { return myRadar; }
	// A record's address as dotted text ("127.0.0.1").
	static std::string GetAddressText(const ServerInfo& aServer);

	// QVH_IServerTrackerListener
	bool ReceiveMatchingServer(const ServerInfo& aServer) override;
	bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes, u32 aByteCount) override;

private:
	bool PrivStart();
	bool PrivIsSearched(u32 aServerId, const char16_t* aName) const;

	u32 myServerId = 0;
	std::u16string myName;
	bool myByNameFlag = false;
	bool mySearchingFlag = false;
	bool myFoundFlag = false;
	ServerInfo myFound;
	f32 myGameTime = -1.0f;
	u32 myAnswerCount = 0;
	std::vector<u8> myRadar;
};
