// An automatic match search: runs a server tracker search with a filter,
// lets its acceptor (the auto-match screen) accept and score each server
// that comes back, keeps the best one, and settles once 5000 ms passed
// both since the search started and since the last server it accepted.
//
// It is one of the tracker's listeners from BeginAutomatchSearch until it
// settles or is destroyed. Times are the online client's clock
// (QVH_Clock). Main thread only; the acceptor is not owned.
#pragma once

#include "QC_Types.h"
#include "QVH_IServerTrackerListener.h"
#include "QVH_ServerFilter.h"

class QVH_AutoMatch : public QVH_IServerTrackerListener
{
public:
	static constexpr u32 SETTLE_MS = 5000;

	class ServerAcceptor
	{
	public:
		virtual ~ServerAcceptor() {}
		virtual bool AcceptServer(const ServerInfo& aServer) = 0;
		virtual s32 ScoreServer(const ServerInfo& aServer) = 0;
	};

	explicit QVH_AutoMatch(ServerAcceptor* anAcceptor);
	// Leaves the tracker's listeners when still searching.
	~QVH_AutoMatch() override;
	QVH_AutoMatch(const QVH_AutoMatch&) = delete;
	QVH_AutoMatch& operator=(const QVH_AutoMatch&) = delete;

	// aSearchValue: the local player's rank times 100, kept as it is. False
	// when there is no server tracker (nothing starts then).
	bool BeginAutomatchSearch(u32 aSearchValue, const QVH_ServerFilter& aFilter);
	// The best server so far into aBestOut; aProgressOut -1.0 once settled,
	// else 1 / n with n the improvements / 2 when above 1, else 1. True when
	// a best server exists.
	bool GetBestServer(f32& aProgressOut, ServerInfo& aBestOut);

	bool ReceiveMatchingServer(const ServerInfo& aServer) override;
	bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
		u32 aByteCount) override;

	bool IsSearching() const { return mySearchingFlag; }
	u32 GetSearchValue() const { return mySearchValue; }
	const QVH_ServerFilter& GetFilter() const { return myFilter; }

private:
	u32 mySearchValue;
	QVH_ServerFilter myFilter;
	ServerInfo myBestServer;
	s32 myBestScore;
	bool mySearchingFlag;
	u32 myImprovements;
	u32 myStartTime;
	u32 myLastAcceptTime;
	ServerAcceptor* myAcceptor;
};
