// The one exchange every game connection starts with: the joining client
// sends CONN_REQUEST, the host answers with exactly one verdict. Every
// message is a QN_WriteMessage command (16-bit delimiter, then typed values;
// wide strings as a u16 count with terminator, then UTF-16 units).
//
// Version block (also opens the LAN discovery datagram):
//   US build 34, US protocol 126, US minor 1
//
// CONN_REQUEST (317), after the delimiter:
//   1-3  US x3   version block
//   4    wstr    server password   (fits 16 characters with terminator)
//   5    UC      slot count        (1; 0 gang member; N gang leader)
//   6    UI      gang id
//   7    UI      profile id
//   8    UI      rank
//   9    UI      clan id
//   10   UC      clan rank
//   11   wstr    player name       (fits 25 characters with terminator)
//   12   UI      online-client value
//
// CONN_APPROVED (316), after the delimiter:
//   1 UC slot 0..15, 2 UI connection serial, 3 UI gang id, 4 US voice port,
//   5 UI voice key, 6 UI reserved (0), 7 FL unit-frame rate (10/3 per s)
//
// Denials (309 to 315) are commands without values. The client takes only
// slots 0 to 15 and a unit-frame rate above 0 from an approval (it keeps the
// slot as its client id and takes the rate's reciprocal).
#pragma once

#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;

enum TVNR_HandshakeCommand : u16
{
	CONN_DENIED_SERVER_FULL = 309,
	CONN_DENIED_WRONG_VERSION = 310,
	CONN_DENIED_TIMEOUT = 311,
	CONN_DENIED_WRONG_PASSWORD = 312,
	CONN_DENIED_AUTHENTICATION = 313,
	CONN_DENIED_BANNED_IP = 314,
	CONN_DENIED_ERROR = 315,
	CONN_APPROVED = 316,
	CONN_REQUEST = 317,
};

namespace TVNR_Handshake
{
	constexpr u16 ourBuildNumber = 34;
	constexpr u16 ourProtocolVersion = 126;
	constexpr u16 ourMinorVersion = 1;
	constexpr u32 ourPasswordChars = 16;   // terminator included
	constexpr u32 ourPlayerNameChars = 25; // terminator included
	constexpr u32 ourNumSlots = 16;
	constexpr u32 ourMaxSlotCount = 8;
	constexpr u32 ourClientPacketCapacity = 1364;
	constexpr u32 ourClientReadCapacity = 4096;
	constexpr f32 ourUnitFrameRate = 10.0f / 3.0f;
	constexpr f32 ourHandshakeSeconds = 30.0f;

	// The values of CONN_REQUEST after its delimiter and version block.
	struct Request
	{
		char16_t myPassword[ourPasswordChars] = {};
		u8 mySlotCount = 1;
		u32 myGangId = 0;
		u32 myProfileId = 0;
		u32 myRank = 0;
		u32 myClanId = 0;
		u8 myClanRank = 0;
		char16_t myPlayerName[ourPlayerNameChars] = {};
		u32 myOnlineClientValue = 0;
	};

	// The values of CONN_APPROVED after its delimiter.
	struct Approval
	{
		u8 mySlot = 0;
		u32 mySerial = 0;
		u32 myGangId = 0;
		u16 myVoicePort = 0;
		u32 myVoiceKey = 0;
		u32 myReservedValue = 0;
		f32 myUnitFrameRate = ourUnitFrameRate;
	};

	void WriteVersionBlock(QN_WriteMessage& aMessage);
	// Reads the three values; true only when all match. Logs the first
	// failing value ("Could not parse build number", "Wrong build number",
	// ... "Wrong minor version").
	[[nodiscard]] bool CheckVersion(QN_ReadMessage& aMessage);

	// Delimiter 317, the version block and the request's values.
	void WriteRequest(QN_WriteMessage& aMessage, const Request& aRequest);
	// The values after the version block, in order; false at the first that
	// does not read (a password or name that does not fit among them).
	[[nodiscard]] bool ReadRequestValues(QN_ReadMessage& aMessage, Request& aRequestOut);

	// Delimiter 316 and the approval's values.
	void WriteApproval(QN_WriteMessage& aMessage, const Approval& anApproval);
	// The values after the delimiter; false when one does not read, the slot
	// is beyond 15 or the unit-frame rate is not above 0.
	[[nodiscard]] bool ReadApprovalValues(QN_ReadMessage& aMessage, Approval& anApprovalOut);

	// Exact, case-sensitive comparison of two terminated texts of at most
	// ourPasswordChars units that takes the same time whatever they hold.
	[[nodiscard]] bool PasswordsMatch(const char16_t* aSubmitted, const char16_t* anOwn);
}
