/*
 * Keeps recent chat lines by partner and the message ids still to be acknowledged, in memory
 * shared by the chat windows. AddLine stores and trims, GetLines lends the stored lines for
 * redrawing, and SendAcknowledgements empties the waiting ids onto the messaging service.
 */
#include "TVNVORN_InstantMessageHistory.h"

#include "QC_Debug.h"
#include "QVH_Messaging.h"

#include <algorithm>

TVNVORN_InstantMessageHistory* TVNVORN_InstantMessageHistory::ourInstance = nullptr;

void TVNVORN_InstantMessageHistory::Create()
{
	if (!ourInstance)
		ourInstance = new TVNVORN_InstantMessageHistory;
}

void TVNVORN_InstantMessageHistory::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

bool TVNVORN_InstantMessageHistory::AddLine(u32 aPartnerId, u32 aMessageId, const std::u16string& aText)
{
	auto found = myConversations.find(aPartnerId);
	if (found == myConversations.end())
	{
		if (myConversations.size() >= MAX_PARTNERS)
		{
			QC_ERROR("Conversation with %u refused: %u conversations kept", unsigned(aPartnerId), unsigned(MAX_PARTNERS));
			return false;
		}
		found = myConversations.emplace(aPartnerId, std::vector<Line>()).first;
		// Room for one more than is kept, because a line is added before the oldest goes: the
		// ninth goes in, then the first is erased, without a reallocation.
		found->second.reserve(LINES_KEPT + 1);
	}
	std::vector<Line>& lines = found->second;
	// Typed lines all carry id 0 and are exempt, or only the first would be stored. Only the kept
	// lines are searched.
	if (aMessageId != 0
		&& std::any_of(lines.begin(), lines.end(), [aMessageId](const Line& aLine) { return aLine.myMessageId == aMessageId; }))
		return false;
	Line line;
	line.myMessageId = aMessageId;
	line.myText = aText.substr(0, MAX_LINE_LENGTH);
	lines.push_back(std::move(line));
	if (lines.size() > LINES_KEPT)
		lines.erase(lines.begin());
	return true;
}

const std::vector<TVNVORN_InstantMessageHistory::Line>* TVNVORN_InstantMessageHistory::GetLines(u32 aPartnerId) const
{
	const auto found = myConversations.find(aPartnerId);
	// Points into the live store: later lines for this partner change it, and Destroy ends it.
	return found == myConversations.end() ? nullptr : &found->second;
}

void TVNVORN_InstantMessageHistory::AddPendingAcknowledgement(u32 aMessageId)
{
	if (std::find(myPendingAcknowledgements.begin(), myPendingAcknowledgements.end(), aMessageId)
		!= myPendingAcknowledgements.end())
		return;
	if (myPendingAcknowledgements.size() >= MAX_PENDING_ACKNOWLEDGEMENTS)
	{
		QC_ERROR("Acknowledging %u at once: %u acknowledgements wait", unsigned(aMessageId),
			unsigned(MAX_PENDING_ACKNOWLEDGEMENTS));
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->AcknowledgeInstantMessage(aMessageId);
		return;
	}
	myPendingAcknowledgements.push_back(aMessageId);
}

void TVNVORN_InstantMessageHistory::SendAcknowledgements(QVH_Messaging* aMessaging)
{
	if (!aMessaging)
		return;
	for (const u32 id : myPendingAcknowledgements)
		aMessaging->AcknowledgeInstantMessage(id);
	// Emptied after sending, so a second call sends nothing.
	myPendingAcknowledgements.clear();
}
