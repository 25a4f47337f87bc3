// TVNVORN_InstantMessageHistory: the conversations of the session, shared
// by both instant message windows: for each partner the last LINES_KEPT
// lines exchanged (oldest first, a received line once per message id), and
// the ids of received messages whose acknowledgement (message 35) is still
// to be sent, each once. At most MAX_PARTNERS conversations and
// MAX_PENDING_ACKNOWLEDGEMENTS ids are kept; beyond them a line of a new
// partner is refused and an id is acknowledged at once (both logged).
//
// Made by the first window constructed, destroyed by the first window
// destructor that finds it (GetInstance between). Nothing is saved.
#pragma once

#include "QC_Types.h"

#include <string>
#include <unordered_map>
#include <vector>

class QVH_Messaging;

class TVNVORN_InstantMessageHistory
{
public:
	static constexpr size_t LINES_KEPT = 8;
	static constexpr size_t MAX_PARTNERS = 256;
	static constexpr size_t MAX_PENDING_ACKNOWLEDGEMENTS = 256;
	// Characters of a stored line, at most.
	static constexpr size_t MAX_LINE_LENGTH = 511;

	struct Line
	{
		u32 myMessageId = 0; // 0: typed here
		std::u16string myText;
	};

	static TVNVORN_InstantMessageHistory* GetInstance() { return ourInstance; }
	static void Create();
	static void Destroy();

	// False when the line was not stored (a known id, or no room).
	bool AddLine(u32 aPartnerId, u32 aMessageId, const std::u16string& aText);
	// Null when nothing was exchanged with aPartnerId.
	const std::vector<Line>* GetLines(u32 aPartnerId) const;
	void AddPendingAcknowledgement(u32 aMessageId);
	const std::vector<u32>& GetPendingAcknowledgements() const { return myPendingAcknowledgements; }
	// One message 35 a pending id on aMessaging (none: they stay pending).
	void SendAcknowledgements(QVH_Messaging* aMessaging);

private:
	std::unordered_map<u32, std::vector<Line>> myConversations;
	std::vector<u32> myPendingAcknowledgements;

	static TVNVORN_InstantMessageHistory* ourInstance;
};
