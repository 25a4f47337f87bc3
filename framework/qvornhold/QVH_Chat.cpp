/*
 * Keeps the list of chat rooms asked for or joined and passes the service's answers and lines to
 * the rooms' listeners. Requests are written to the outgoing message at once; answers come in
 * through HandleMessage. A room is matched by name until its join answer brings an id, and lines
 * are matched by that id. Lines first go into the held list, and PrivProcessHeldLines hands them
 * out after a message was read, on each Update and when a profile arrives. Listeners may call back
 * into the chat, so rooms and lines are changed before a listener is told.
 */
#include "QVH_Chat.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_IChatRoomListener.h"
#include "QVH_IChatRoomsListener.h"
#include "QVH_LogEntry.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"

#include <cstring>

QVH_Chat* QVH_Chat::ourInstance = nullptr;

namespace
{
enum : u16
{
	MSG_JOIN_DENIED_FIRST = 241,
	MSG_JOIN_DENIED_SECOND = 242,
	MSG_JOIN_DENIED_THIRD = 243,
	MSG_JOIN_ROOM = 244,
	MSG_JOINED = 245,
	MSG_LEAVE_ROOM = 246,
	MSG_SEND_LINE = 247,
	MSG_LIST_ROOMS = 248,
	MSG_ROOM_INFO = 249,
	MSG_END_OF_ROOMS = 250,
	MSG_LINE = 251,
	MSG_MEMBER_LEFT = 252,
	MSG_MEMBER_IN_ROOM = 253,
};

constexpr s32 ROOM_ROOM = 8;
constexpr s32 HELD_LINE_ROOM = 64;

bool SameName(const char16_t* aFirst, const char16_t* aSecond)
{
	// The loop stops at the first difference or at the end of aFirst, so the characters it stops
	// on are equal only when both names ended.
	for (; *aFirst && *aFirst == *aSecond; ++aFirst, ++aSecond)
	{
	}
	return *aFirst == *aSecond;
}
} // namespace

QVH_Chat::QVH_Chat(QN_WriteMessage& aOutgoing, QVH_Messaging* aMessaging)
	: myOutgoing(&aOutgoing)
	, myMessaging(aMessaging)
	, myRoomsListener(nullptr)
	, myChangeCount(0)
	, myProcessingFlag(false)
	, myProcessAgainFlag(false)
{
	(void)myRooms.Init(ROOM_ROOM, ROOM_ROOM);
	(void)myHeldLines.Init(HELD_LINE_ROOM, HELD_LINE_ROOM);
	ourInstance = this;
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// A chat built on some other outgoing message is not registered, so its owner has to call
	// HandleMessage and Update itself.
	if (connection && &connection->GetOutgoingMessage() == &aOutgoing)
		connection->SetService(QVH_SERVICE_CHAT, this);
}

QVH_Chat::~QVH_Chat()
{
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// A later chat may have taken the service slot or ourInstance by now; each is cleared only
	// while it still points here.
	if (connection && connection->GetService(QVH_SERVICE_CHAT) == this)
		connection->SetService(QVH_SERVICE_CHAT, nullptr);
	if (QVH_Messaging* messaging = PrivGetMessaging())
		messaging->RemoveProfileListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
	myRooms.DeleteAll();
	myHeldLines.DeleteAll();
}

QVH_Chat* QVH_Chat::GetInstance()
{
	return ourInstance;
}

QVH_Messaging* QVH_Chat::PrivGetMessaging() const
{
	// Looked up on each call, so the chat also finds a messaging service made after it. One passed
	// to the constructor has to outlive the chat, whose destructor still uses it.
	return myMessaging ? myMessaging : QVH_Messaging::GetInstance();
}

// ---------------------------------------------------------------------------
// Requests

void QVH_Chat::JoinRoom(const char16_t* aRoomName, const char16_t* aPassword, QVH_IChatRoomListener* aListener)
{
	QVH_LOG_ENTRY();
	if (QVH_Messaging* messaging = PrivGetMessaging())
		messaging->AddProfileListener(this);
	Room* room = new Room;
	room->myName.Assign(aRoomName ? aRoomName : u"");
	room->myPassword = aPassword ? aPassword : u"";
	room->myListener = aListener;
	myOutgoing->WriteDelimiter(MSG_JOIN_ROOM);
	// The stored copy goes out, not the argument, since PrivHandleJoined compares the name in the
	// answer with this copy.
	myOutgoing->WriteLocStringChars(room->myName.GetText(), u16(room->myName.GetLength()));
	myOutgoing->WriteLocString(room->myPassword);
	if (!myRooms.Add(room))
		delete room;
	++myChangeCount;
}

void QVH_Chat::LeaveRoom(const char16_t* aRoomName)
{
	QVH_LOG_ENTRY();
	const s32 index = PrivFindRoomByName(aRoomName ? aRoomName : u"");
	if (index < 0)
	{
		QC_ERROR("cannot leave a room we're not part of");
		return;
	}
	Room* room = myRooms[index];
	myOutgoing->WriteDelimiter(MSG_LEAVE_ROOM);
	myOutgoing->WriteUInt(room->myRoomId);
	(void)myRooms.RemoveAtIndex(index);
	// A room still waiting for its id holds no lines (id 0 is no room's).
	if (room->myRoomId != 0)
		PrivDropHeldLines(room->myRoomId);
	++myChangeCount;
	if (room->myListener)
		room->myListener->OnLeaveRoom(room->myName.GetText());
	// Deleted only now, since the name given to the listener points into the room.
	delete room;
}

void QVH_Chat::SendMessageToRoom(const char16_t* aText, const char16_t* aRoomName)
{
	QC_Str<char16_t, 0> text(aText ? aText : u"");
	// Cut before trimming, so leading blanks count: 1030 characters of which the first 10 are
	// blank go out as 1013.
	if (text.GetLength() > MAX_LINE_LENGTH)
		text.SetLength(MAX_LINE_LENGTH);
	text.TrimLeft();
	text.TrimRight();
	if (text.IsEmpty())
		return;
	const s32 index = PrivFindRoomByName(aRoomName ? aRoomName : u"");
	if (index < 0 || myRooms[index]->myRoomId == 0)
		return;
	myOutgoing->WriteDelimiter(MSG_SEND_LINE);
	myOutgoing->WriteUInt(myRooms[index]->myRoomId);
	myOutgoing->WriteLocString(text);
}

void QVH_Chat::RequestRoomList(QVH_IChatRoomsListener* aListener)
{
	QVH_LOG_ENTRY();
	if (QVH_Messaging* messaging = PrivGetMessaging())
		messaging->AddProfileListener(this);
	myOutgoing->WriteDelimiter(MSG_LIST_ROOMS);
	myRoomsListener = aListener;
}

const QVH_Chat::Room* QVH_Chat::FindRoom(const char16_t* aRoomName) const
{
	const s32 index = PrivFindRoomByName(aRoomName ? aRoomName : u"");
	return index < 0 ? nullptr : myRooms[index];
}

s32 QVH_Chat::PrivFindRoomByName(const char16_t* aRoomName) const
{
	for (s32 i = 0; i < myRooms.Count(); ++i)
	{
		if (SameName(myRooms[i]->myName.GetText(), aRoomName))
			return i;
	}
	return -1;
}

s32 QVH_Chat::PrivFindRoomById(u32 aRoomId) const
{
	// Rooms waiting for their answer all have id 0, so looking for 0 would find one of them.
	if (aRoomId == 0)
		return -1;
	for (s32 i = 0; i < myRooms.Count(); ++i)
	{
		if (myRooms[i]->myRoomId == aRoomId)
			return i;
	}
	return -1;
}

s32 QVH_Chat::PrivCountHeldLines(u32 aRoomId) const
{
	s32 count = 0;
	for (const PendingLine* line : myHeldLines)
		count += line->myRoomId == aRoomId ? 1 : 0;
	return count;
}

// Closes the gaps in one pass and keeps the order; kept never exceeds i, so no unread entry is
// overwritten. The caller raises myChangeCount.
void QVH_Chat::PrivDropHeldLines(u32 aRoomId)
{
	s32 kept = 0;
	for (s32 i = 0; i < myHeldLines.Count(); ++i)
	{
		PendingLine* line = myHeldLines[i];
		if (line->myRoomId == aRoomId)
			delete line;
		else
			myHeldLines[kept++] = line;
	}
	(void)myHeldLines.SetSize(kept);
}

void QVH_Chat::PrivRemoveRoomAt(s32 anIndex)
{
	Room* room = myRooms[anIndex];
	(void)myRooms.RemoveAtIndex(anIndex);
	delete room;
	++myChangeCount;
}

// ---------------------------------------------------------------------------
// What the service sends

bool QVH_Chat::HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	bool readFlag = false;
	switch (aMessageNumber)
	{
	case MSG_JOIN_DENIED_FIRST:
		readFlag = PrivHandleJoinDenied(aMessage, QVH_IChatRoomListener::DENIED_FIRST);
		break;
	case MSG_JOIN_DENIED_SECOND:
		readFlag = PrivHandleJoinDenied(aMessage, QVH_IChatRoomListener::DENIED_SECOND);
		break;
	case MSG_JOIN_DENIED_THIRD:
		readFlag = PrivHandleJoinDenied(aMessage, QVH_IChatRoomListener::DENIED_THIRD);
		break;
	case MSG_JOINED:
		readFlag = PrivHandleJoined(aMessage);
		break;
	case MSG_ROOM_INFO:
		readFlag = PrivHandleRoomInfo(aMessage);
		break;
	case MSG_END_OF_ROOMS:
		PrivHandleEndOfRooms();
		readFlag = true;
		break;
	case MSG_LINE:
		readFlag = PrivHandleLine(aMessage, LINE_CHAT);
		break;
	case MSG_MEMBER_LEFT:
		readFlag = PrivHandleLine(aMessage, LINE_MEMBER_LEFT);
		break;
	case MSG_MEMBER_IN_ROOM:
		readFlag = PrivHandleLine(aMessage, LINE_MEMBER_IN_ROOM);
		break;
	default:
		QC_ERROR("Protocol error!");
		return false;
	}
	if (readFlag)
		PrivProcessHeldLines();
	return readFlag;
}

bool QVH_Chat::PrivHandleJoinDenied(QN_ReadMessage& aMessage, u32 aCode)
{
	QVH_LOG_ENTRY();
	char16_t name[ROOM_NAME_CAPACITY];
	if (!aMessage.ReadLocStringChars(name, ROOM_NAME_CAPACITY))
	{
		QC_ERROR("Protocol error.");
		return false;
	}
	const s32 index = PrivFindRoomByName(name);
	// The message was read whole, so an unknown room still gives true; false is kept for messages
	// that cannot be read.
	if (index < 0)
		return true;
	Room* room = myRooms[index];
	// Out of the list first: the listener may join again at once.
	(void)myRooms.RemoveAtIndex(index);
	++myChangeCount;
	if (room->myListener)
		room->myListener->OnJoinRoom(name, aCode);
	delete room;
	return true;
}

bool QVH_Chat::PrivHandleJoined(QN_ReadMessage& aMessage)
{
	char16_t requested[ROOM_NAME_CAPACITY];
	char16_t name[ROOM_NAME_CAPACITY];
	u32 id = 0;
	if (!aMessage.ReadLocStringChars(requested, ROOM_NAME_CAPACITY) || !aMessage.ReadLocStringChars(name, ROOM_NAME_CAPACITY)
		|| !aMessage.ReadUInt(id))
	{
		QC_ERROR("Protocol error.");
		return false;
	}
	// Only a room asked for and not yet joined takes an id.
	s32 index = -1;
	for (s32 i = 0; i < myRooms.Count() && index < 0; ++i)
	{
		// Of two pending joins with the same name, the earlier one in the list takes the answer.
		if (!myRooms[i]->myJoinedFlag && SameName(myRooms[i]->myName.GetText(), requested))
			index = i;
	}
	if (index < 0 || id == 0)
	{
		QC_LOG("join answer for a room not asked for ignored");
		return true;
	}
	Room* room = myRooms[index];
	// The service may confirm another name than the one asked for; from here on the room is found
	// only under the confirmed one.
	room->myName.Assign(name);
	room->myRoomId = id;
	room->myJoinedFlag = true;
	room->myJoinTime = QVH_Clock::Get().GetMilliseconds();
	++myChangeCount;
	// Last use of room: the listener may leave it, and so delete it, during the call.
	if (room->myListener)
		room->myListener->OnJoinRoom(name, QVH_IChatRoomListener::JOINED);
	return true;
}

bool QVH_Chat::PrivHandleRoomInfo(QN_ReadMessage& aMessage)
{
	char16_t name[ROOM_NAME_CAPACITY];
	u32 users = 0;
	u8 value = 0;
	u8 passwordFlag = 0;
	if (!aMessage.ReadLocStringChars(name, ROOM_NAME_CAPACITY) || !aMessage.ReadUInt(users) || !aMessage.ReadUChar(value)
		|| !aMessage.ReadUChar(passwordFlag))
	{
		QC_ERROR("WARNING. Potential protocol error.");
		return false;
	}
	QVH_IChatRoomsListener* listener = myRoomsListener;
	// False from the listener means no more rooms for it; the rest are read and dropped. The
	// pointer is compared again because ReceiveRoom may have requested a new list with another
	// listener.
	if (listener && !listener->ReceiveRoom(name, users, value, passwordFlag != 0) && myRoomsListener == listener)
		myRoomsListener = nullptr;
	return true;
}

void QVH_Chat::PrivHandleEndOfRooms()
{
	// The listener stays set after the end of the list, so it has to be dropped with
	// ForgetRoomsListener before it dies.
	if (myRoomsListener)
		myRoomsListener->NoMoreRooms();
}

bool QVH_Chat::PrivHandleLine(QN_ReadMessage& aMessage, u32 aKind)
{
	PendingLine line;
	line.myKind = aKind;
	bool readFlag = aMessage.ReadUInt(line.myRoomId) && aMessage.ReadUInt(line.mySenderId);
	if (readFlag && aKind == LINE_CHAT)
		readFlag = aMessage.ReadLocString(line.myText);
	if (!readFlag)
	{
		QC_ERROR(aKind == LINE_MEMBER_IN_ROOM ? "Protocol error. Ignoring." : "Protocol error.");
		return false;
	}
	// This check and the next come after the whole message was read, so a dropped line leaves the
	// following messages readable.
	if (PrivFindRoomById(line.myRoomId) < 0)
	{
		QC_LOG("chat line for room %u, which is not listed, dropped", unsigned(line.myRoomId));
		return true;
	}
	if (PrivCountHeldLines(line.myRoomId) >= MAX_HELD_LINES_PER_ROOM)
	{
		QC_LOG("chat room %u holds %d lines already, line dropped", unsigned(line.myRoomId), MAX_HELD_LINES_PER_ROOM);
		return true;
	}
	line.myArrivalTime = QVH_Clock::Get().GetMilliseconds();
	PendingLine* held = new PendingLine(line);
	if (!myHeldLines.Add(held))
		delete held;
	return true;
}

// ---------------------------------------------------------------------------
// Held lines

void QVH_Chat::Update()
{
	PrivProcessHeldLines();
}

bool QVH_Chat::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	(void)aProfile;
	PrivProcessHeldLines();
	return true;
}

// Hands out each line whose sender's record is cached, drops those that are overdue or whose room
// is gone, and leaves the others in place. A later line with a cached sender is therefore handed
// out ahead of an earlier one still waiting.
void QVH_Chat::PrivProcessHeldLines()
{
	// A listener's call that leads back here (a record stored from inside it)
	// makes the running pass start over instead.
	if (myProcessingFlag)
	{
		myProcessAgainFlag = true;
		return;
	}
	myProcessingFlag = true;
	QVH_Messaging* messaging = PrivGetMessaging();
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	s32 i = 0;
	while (i < myHeldLines.Count())
	{
		PendingLine* line = myHeldLines[i];
		const s32 roomIndex = PrivFindRoomById(line->myRoomId);
		QVH_Profile sender;
		const bool cachedFlag = messaging && messaging->GetProfile(line->mySenderId, sender);
		if (roomIndex >= 0 && !cachedFlag)
		{
			// A line that arrived at 10000 waits until the clock passes 40000, and its sender's
			// record is requested again on each pass until then.
			if (!QVH_Clock::IsEarlier(line->myArrivalTime + HELD_LINE_LIFETIME_MS, now))
			{
				if (messaging)
					messaging->RequestProfileName(line->mySenderId, true);
				++i;
				continue;
			}
			QC_LOG("chat line of %u held for 30 s without the sender's record, dropped", unsigned(line->mySenderId));
		}
		(void)myHeldLines.RemoveAtIndex(i);
		// The line is off the list by now, so a LeaveRoom inside the listener's call cannot delete
		// it through PrivDropHeldLines while it is in use. i stays, as the next line has moved
		// into its place.
		if (roomIndex < 0 || !cachedFlag)
		{
			delete line;
			continue;
		}
		// The room's name and listener as they are now: the call may leave
		// the room.
		const Room* room = myRooms[roomIndex];
		QC_StaticLocString<ROOM_NAME_CAPACITY> name = room->myName;
		QVH_IChatRoomListener* listener = room->myListener;
		const u32 changes = myChangeCount;
		if (listener)
		{
			switch (line->myKind)
			{
			case LINE_CHAT:
				listener->ReceiveChatMessage(name.GetText(), sender, line->myText.GetText());
				break;
			case LINE_MEMBER_IN_ROOM:
				listener->ReceiveChatUserInRoom(name.GetText(), sender);
				break;
			default:
				listener->ReceiveChatUserLeave(name.GetText(), sender);
				break;
			}
		}
		delete line;
		// After a change to the rooms or a nested call, indexes may have shifted and lines already
		// passed over may be ready, so the pass starts again at 0. Each restart follows the
		// removal of a line, so lines that merely wait cannot keep it going.
		if (changes != myChangeCount || myProcessAgainFlag)
		{
			myProcessAgainFlag = false;
			i = 0;
		}
	}
	myProcessingFlag = false;
}
