// Hears one chat room (QVH_Chat::JoinRoom): the join's outcome, the leave,
// its lines and its members coming and going, with the sender's record once
// it is cached. Not owned by the chat; it may leave rooms (this one
// included) from inside every call.
#pragma once

#include "QC_Types.h"

class QVH_Profile;

class QVH_IChatRoomListener
{
public:
	enum JoinCode : u32
	{
		JOINED = 1,
		// The service refused the join (messages 241, 242, 243).
		DENIED_FIRST = 2,
		DENIED_SECOND = 3,
		DENIED_THIRD = 4,
	};

	virtual ~QVH_IChatRoomListener() {}
	virtual void OnJoinRoom(const char16_t* aRoomName, u32 aCode) = 0;
	virtual void OnLeaveRoom(const char16_t* aRoomName) = 0;
	virtual void ReceiveChatMessage(const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText) = 0;
	virtual void ReceiveChatUserLeave(const char16_t* aRoomName, const QVH_Profile& aProfile) = 0;
	virtual void ReceiveChatUserInRoom(const char16_t* aRoomName, const QVH_Profile& aProfile) = 0;
};
