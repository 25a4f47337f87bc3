// The client of the service's chat rooms (message numbers 240-253 on the
// master connection): joins and leaves named rooms, sends lines, lists the
// public rooms. Lines and member events carry profile ids only: the chat
// holds them back until the sender's record is in the messaging service's
// profile cache (asking for it), then hands name and record to the room's
// listener, in their order.
//
// Held-back lines are bounded: a line for a room that is not listed is
// dropped at once, a room holds at most 256, and a line whose sender's
// record has not come within 30 s is dropped (each logged).
//
//   number         dir  fields
//   241, 242, 243  in   wide string room name (<= 39): the join was denied
//   244            out  wide string room name, wide string password ("" none)
//   245            in   wide string requested name (<= 39), wide string room
//                       name (<= 39), u32 room id: the join succeeded
//   246            out  u32 room id (leave)
//   247            out  u32 room id, wide string text (<= 1023)
//   248            out  - (list the rooms)
//   249            in   wide string room name (<= 39), u32 users, u8, u8 password flag
//   250            in   - (end of the room list)
//   251            in   u32 room id, u32 sender id, wide string text
//   252            in   u32 room id, u32 profile id: a member left
//   253            in   u32 room id, u32 profile id: a member is in the room
//
// A message that cannot be read, and any other number of the range, fails
// the handler (and with it the master connection's update). Rooms are found
// by their exact names. One process-wide instance (GetInstance), made by the
// session after login; main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_StaticString.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QVH_IMasterService.h"
#include "QVH_IProfileListener.h"

class QN_ReadMessage;
class QN_WriteMessage;
class QVH_IChatRoomListener;
class QVH_IChatRoomsListener;
class QVH_Messaging;

class QVH_Chat : public QVH_IProfileListener, public QVH_IMasterService
{
public:
	// Characters of a room name, terminator included.
	static constexpr u32 ROOM_NAME_CAPACITY = 40;
	static constexpr u32 MAX_LINE_LENGTH = 1023;
	static constexpr s32 MAX_HELD_LINES_PER_ROOM = 256;
	static constexpr u32 HELD_LINE_LIFETIME_MS = 30000;

	struct Room
	{
		bool myJoinedFlag = false;
		// 0 until the service confirmed the join.
		u32 myRoomId = 0;
		QC_StaticLocString<ROOM_NAME_CAPACITY> myName;
		QC_Str<char16_t, 0> myPassword;
		QVH_IChatRoomListener* myListener = nullptr;
		// Clock milliseconds of the join.
		u32 myJoinTime = 0;
	};

	enum LineKind : u32
	{
		LINE_CHAT = 0,
		LINE_MEMBER_IN_ROOM = 1,
		LINE_MEMBER_LEFT = 2,
	};

	struct PendingLine
	{
		u32 myKind = LINE_CHAT;
		// Empty for the member events.
		QC_Str<char16_t, 0> myText;
		u32 mySenderId = 0;
		u32 myRoomId = 0;
		// Clock milliseconds of its arrival.
		u32 myArrivalTime = 0;
	};

	// Requests go into aOutgoing; profiles come from aMessaging's cache (the
	// process-wide messaging service's when null). When aOutgoing is the
	// process-wide master connection's, the chat registers with it.
	explicit QVH_Chat(QN_WriteMessage& aOutgoing, QVH_Messaging* aMessaging = nullptr);
	// Rooms are not left and their listeners not told.
	~QVH_Chat() override;
	QVH_Chat(const QVH_Chat&) = delete;
	QVH_Chat& operator=(const QVH_Chat&) = delete;
	static QVH_Chat* GetInstance();

	// aPassword may be null. The room is listed (not joined) until the
	// service answers.
	void JoinRoom(const char16_t* aRoomName, const char16_t* aPassword, QVH_IChatRoomListener* aListener);
	// Drops the room's held lines, then tells its listener.
	void LeaveRoom(const char16_t* aRoomName);
	// Trimmed; nothing for a blank text or a room not (yet) joined.
	void SendMessageToRoom(const char16_t* aText, const char16_t* aRoomName);
	void RequestRoomList(QVH_IChatRoomsListener* aListener);
	// The rooms of a list under way go to nobody once aListener is gone.
	void ForgetRoomsListener(const QVH_IChatRoomsListener* aListener)
	{
		if (myRoomsListener == aListener)
			myRoomsListener = nullptr;
	}

	// QVH_IMasterService.
	bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override;
	void UpdateService() override { Update(); }
	// Per frame: the held lines.
	void Update();
	// QVH_IProfileListener: a record came, the held lines are tried again.
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;

	s32 GetRoomCount() const { return myRooms.Count(); }
	// Null when no room has this name.
	const Room* FindRoom(const char16_t* aRoomName) const;
	s32 GetHeldLineCount() const { return myHeldLines.Count(); }

private:
	QVH_Messaging* PrivGetMessaging() const;
	s32 PrivFindRoomByName(const char16_t* aRoomName) const;
	s32 PrivFindRoomById(u32 aRoomId) const;
	s32 PrivCountHeldLines(u32 aRoomId) const;
	void PrivRemoveRoomAt(s32 anIndex);
	void PrivDropHeldLines(u32 aRoomId);
	bool PrivHandleJoinDenied(QN_ReadMessage& aMessage, u32 aCode);
	bool PrivHandleJoined(QN_ReadMessage& aMessage);
	bool PrivHandleRoomInfo(QN_ReadMessage& aMessage);
	void PrivHandleEndOfRooms();
	bool PrivHandleLine(QN_ReadMessage& aMessage, u32 aKind);
	void PrivProcessHeldLines();

	QN_WriteMessage* myOutgoing;
	QVH_Messaging* myMessaging;
	QVH_IChatRoomsListener* myRoomsListener;
	// Owned.
	QC_GrowingArray<Room*> myRooms;
	// Owned, in their order of arrival.
	QC_GrowingArray<PendingLine*> myHeldLines;
	// Counts the changes to rooms and lines, so a pass over the lines knows
	// when a listener changed them.
	u32 myChangeCount;
	bool myProcessingFlag;
	bool myProcessAgainFlag;

	static QVH_Chat* ourInstance;
};
