// The two message tables of a network match, written once as data: the
// host-to-client messages (ids 0 to 230) that the host's player object writes
// and the joining client's server proxy reads, and the client-to-host
// commands (ids 232 to 320) that the client's game proxy writes and the
// host's client object reads. Both sides of each direction take the field
// order from here (PLR_WireMessage), so they cannot disagree.
//
// A row's field list is a string of tokens separated by spaces, in wire
// order (values little-endian, each behind its two-letter type tag when the
// stream carries tags; strings never carry one):
//
//   token  wire form                               value
//   BL     u8 0 or 1                               boolean
//   CH     s8                                      signed 8-bit
//   UC     u8                                      unsigned 8-bit
//   SH     s16                                     signed 16-bit
//   US     u16                                     unsigned 16-bit
//   IN     s32                                     signed 32-bit
//   UI     u32                                     unsigned 32-bit
//   I6     s64                                     signed 64-bit
//   FL     f32                                     float
//   AN     u16 (x + 8) * 4095.9993                 angle, -8 to +8 radians
//   P3     3 x u16 c * 42.66666                    position inside 0..1536 m
//   V2     2 x f32                                 x, z
//   V3     3 x f32                                 x, y, z
//   BV     u16 byte count, the bytes               bit vector (512 bits)
//   S      u16 count with terminator, bytes        narrow string
//   W      u16 count with terminator, UTF-16LE     wide string
//   HDR    US: bits 0-8 unit, 9-12 shooter count,  unit-frame header
//          bit 13 position mode
//   POS    V3 when the header's bit 13 is set,     unit-frame position
//          else P3
//   K[...] a count of kind K, then that many       list
//          groups of the bracketed tokens
//   {...}  the header's shooter count of groups    shooters of a full frame
//   ARGS   one value per letter of the string      script arguments
//          before it: "s" S, "i" IN, "f" FL
//          (other letters: nothing)
//
// Id 204 (ResumeDispand, one SH unit) is in the table: the host sends it and
// the client reads it and calls ResumeDispand, so a client is never dropped
// for it. Main thread or any thread: the tables are constant.
#pragma once

#include "QC_Types.h"

enum class PLR_WireKind : u8
{
	BL,
	CH,
	UC,
	SH,
	US,
	IN,
	UI,
	I6,
	FL,
	AN,
	P3,
	V2,
	V3,
	BV,
	S,
	W,
	HDR,
	POS,
	ARGS,
};

struct PLR_MessageDesc
{
	u16 myId;
	const char* myName;
	const char* myFields;
};

// What a walk over a row's fields does with each field, in wire order.
class PLR_FieldVisitor
{
public:
	virtual ~PLR_FieldVisitor() = default;
	// One field; aCountOut is given for the count of a list and receives
	// how many groups follow. For ARGS the visitor handles the letters of
	// the last string itself. False stops the walk.
	virtual bool Field(PLR_WireKind aKind, s64* aCountOut) = 0;
	// How many {...} groups follow: the shooter count of the last
	// unit-frame header.
	virtual s64 HeaderCount() const = 0;
};

namespace PLR_MessageTable
{
	// Walks a row's field list; false when the visitor stops it or the list
	// holds an unknown token.
	bool WalkFields(const char* aFields, PLR_FieldVisitor& aVisitor);

	// Host-to-client ids 0 to 230; client-to-host commands 232 to 320.
	constexpr u16 ourLastHostMessage = 230;
	constexpr u16 ourFirstCommand = 232;
	constexpr u16 ourLastCommand = 320;

	// The row of a host-to-client message; null for an id that has none.
	const PLR_MessageDesc* FindHostMessage(u16 anId);
	// The row of a client-to-host command; null for 234, 308 to 319 and
	// every id outside 232 to 320.
	const PLR_MessageDesc* FindCommand(u16 anId);
	// Every row of one direction, in id order.
	const PLR_MessageDesc* GetHostMessages(u32& aCountOut);
	const PLR_MessageDesc* GetCommands(u32& aCountOut);
}

// Host-to-client message ids used by name in the code.
enum PLR_HostMessageId : u16
{
	PLR_MSG_DISCONNECT_ERROR = 0,
	PLR_MSG_PLAYER_ENTERS_GAME = 1,
	PLR_MSG_UNIT_CREATE = 2,
	PLR_MSG_UPDATE_LOS = 3,
	PLR_MSG_START_UNIT_FRAMES = 4,
	PLR_MSG_UNIT_FRAME_FULL = 5,
	PLR_MSG_UNIT_FRAME_NO_CHANGE = 6,
	PLR_MSG_UNIT_FRAME_HEADING_POSITION = 7,
	PLR_MSG_UNIT_FRAME_POSITION = 8,
	PLR_MSG_UNIT_FRAME_HEADING = 9,
	PLR_MSG_UNIT_FRAME_SHOOTER = 10,
	PLR_MSG_UNIT_REMOVE = 51,
	PLR_MSG_UNIT_DESTROY = 52,
	PLR_MSG_SET_SCORE = 115,
	PLR_MSG_TEAM_WINS = 128,
	PLR_MSG_GAME_START = 181,
	PLR_MSG_MAP_CYCLE_NOTICE = 182,
	PLR_MSG_MOTD_SEGMENT = 183,
	PLR_MSG_RESUME_DISPAND = 204,
};

// Client-to-host command ids used by name in the code.
enum PLR_CommandId : u16
{
	PLR_CMD_SEND_CHAT = 232,
	PLR_CMD_GAME_EXIT_GAME = 274,
	PLR_CMD_PLAYER_HAVE_FINISHED_LOADING = 275,
	PLR_CMD_ACKNOWLEDGE = 307,
	PLR_CMD_PLAYER_INFO = 320,
};
