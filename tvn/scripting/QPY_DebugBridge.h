// The bridge to an external script debugger: listens on a TCP port, puts the
// module qpydb in place of the interpreter's standard input and output, runs
// the line debugger pydb inside the game and relays its prompts and output to
// the debugger and the debugger's commands back.
//
// Wire: every text the game sends ends with one zero byte:
// "<QPY_DBG_CMD_SET_TRACE>" once tracing started, the collected output when a
// prompt is written, and "<QPY_DBG_CMD>" to ask for the next command, which
// the debugger answers with the command text.
//
// The debugger runs whatever code it is sent, so the bridge starts only with
// "pythondebugger", binds 127.0.0.1 unless "pythondebuggeraddress" names
// another IPv4 address, and needs the token that the settings file
// (QC_Registry) keeps as "pythondebuggertoken" under the product key; a token
// on the command line would show in the process list and does not count. A
// new connection first sends the token and a zero byte, and one that sends
// anything else (or nothing within TOKEN_TIMEOUT_MS) is closed. The token is
// never logged.
//
// Main thread only. While the debugger is asked for a command the game
// stands still: the wait blocks on the socket, ending with an empty command
// when the connection breaks or after ourCommandTimeoutMs.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class QN_Connection;
class QN_TcpServerConnectionFactory;

class QPY_DebugBridge
{
public:
	static constexpr u16 DEFAULT_PORT = 2424;
	static constexpr u32 RECEIVE_BUFFER_SIZE = 512;
	static constexpr s32 TOKEN_TIMEOUT_MS = 5000;
	static constexpr f32 UPDATER_INTERVAL = 0.5f;
	// Where the settings file keeps the token.
	static constexpr const char* SETTINGS_KEY = "SOFTWARE\\Quarrow\\Torvane";
	static constexpr const char* TOKEN_VALUE = "pythondebuggertoken";

	// Starts the network layer and listens on aPort (0: any free port, for
	// tests). False, and the bridge stays inactive, without a token or when
	// listening fails.
	static bool Listen(u16 aPort = DEFAULT_PORT);
	// The port listened on, 0 when not listening.
	static u16 GetListenPort();
	// Starts the interpreter if needed, creates qpydb and makes it
	// sys.stdout, sys.stderr and sys.stdin.
	static bool Install();
	// Once per authoritative game update, with the game time.
	static void Update(f32 aGameTime);
	// Closes the connection and stops listening.
	static void Destroy();

	static bool IsListening() { return ourListeningFlag; }
	static bool IsConnected() { return ourConnectedFlag; }
	static bool IsInstalled() { return ourInstalledFlag; }

	// The longest wait for a command (milliseconds).
	static s32 ourCommandTimeoutMs;

	// Used by qpydb.
	static void Send(const char* aText);
	static const char* ReceiveCommand();
	static void Flush();
	static void Write(const char* aText);
	static void ReadLine(QC_Str<char>& aLineOut);

private:
	static bool PrivCheckToken();
	// Waits for bytes on the connection: false on a break or time-out.
	static bool PrivWaitForData(s32 aTimeoutMs);
	static void PrivDropConnection();
	static void PrivRun(const char* aText);

	static QC_Str<char> ourCommand;
	static QC_Str<char> ourOutput;
	static QN_TcpServerConnectionFactory* ourFactory;
	static QN_Connection* ourConnection;
	static u16 ourPort;
	static char ourReceiveBuffer[RECEIVE_BUFFER_SIZE];
	static bool ourInstalledFlag;
	static bool ourListeningFlag;
	static bool ourConnectedFlag;
	static f32 ourLastUpdateTime;
};
