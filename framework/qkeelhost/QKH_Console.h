// The Keelhost console: commands keyed by the delimiter of the section that
// asks for them. A command reads the request section and writes its reply
// section; a false answer means the peer should be disconnected.
//
// The library's own five commands (QKH_AddConsoleCommands) report and manage
// the library; each answers with the request's delimiter + 1:
//
//   request  command             reply section
//   1        ping                2, no values
//   3        buffer counts       4; Int NumFreeBuffers; Int NumCheckedOutBuffers
//   5        purge free buffers  6; Int the number of chunks deleted
//   7        list statistics     8; UInt contexts; per context: String name,
//                                UInt values, String each value name
//   9        read one statistic  10; the value as text, or "unknown stat" /
//            (String context,    "unknown context". A request whose two
//             String value)      strings cannot be read gets 10 alone, is
//                                logged and answers false.
//
// GetInstance creates the table on first use (safe from any thread); it is
// filled once, when the I/O core starts, and only read after that. The table
// owns its commands.
#pragma once

#include "QKH_HashTable.h"

#include "QC_Types.h"

class QKH_ReadMessage;
class QKH_WriteMessage;

class QKH_Console
{
public:
	class IConsoleCommand
	{
	public:
		virtual ~IConsoleCommand() {}
		// Reads the request's values from aReader and writes the reply into
		// aReply. False: disconnect the peer.
		virtual bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) = 0;
	};

	static QKH_Console& GetInstance();

	QKH_Console() = default;
	~QKH_Console();
	QKH_Console(const QKH_Console&) = delete;
	QKH_Console& operator=(const QKH_Console&) = delete;

	// Takes aCommand over. A delimiter already present is a caller error,
	// reported as the assertion "don't add the same delimiter twice"; the
	// command is then deleted (false).
	bool AddCommand(u16 aDelimiter, IConsoleCommand* aCommand);
	// Null when no command has the delimiter.
	IConsoleCommand* FindCommand(u16 aDelimiter) const;

private:
	QKH_HashTable<u16, IConsoleCommand*> myCommands;
};

// Request delimiters of the library's console commands (the reply is one
// more).
enum QKH_ConsoleRequest : u16
{
	QKH_CONSOLE_PING = 1,
	QKH_CONSOLE_BUFFER_COUNTS = 3,
	QKH_CONSOLE_PURGE_FREE_BUFFERS = 5,
	QKH_CONSOLE_LIST_STATS = 7,
	QKH_CONSOLE_STAT = 9,
};

// Adds the five commands above to aConsole (the I/O core does so with the
// process's console when it starts).
void QKH_AddConsoleCommands(QKH_Console& aConsole);
