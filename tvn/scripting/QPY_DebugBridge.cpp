/*
 * Connects the interpreter's standard streams to one debugger connection. Script output reaches
 * Write, which collects it until a piece contains a prompt; Flush then sends the collection and
 * blocks in ReceiveCommand, and the answer waits in ourCommand until pydb reads it through
 * ReadLine. Update drives the rest from the game loop: it accepts a connection, checks its token,
 * starts tracing and later notices a break. Update does nothing until Listen has succeeded, and
 * ReadLine hands out commands only while a debugger is connected and Install has run. All state is
 * static, so a process has one bridge.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "QPY_DebugBridge.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Registry.h"
#include "QN_TcpConnection.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_TcpSocket.h"
#include "QN_WinsockNet.h"
#include "TVNO_PythonC.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr u32 TOKEN_SIZE = 256;
	constexpr const char* PROMPTS[] = {"(Pydb)", "(Pdb)"};

	PyObject* QPYDB_write(PyObject*, PyObject* anArgs)
	{
		const char* text = nullptr;
		if (!PyArg_ParseTuple(anArgs, "s", &text))
			return nullptr;
		QPY_DebugBridge::Write(text);
		return PyLong_FromLong(1);
	}

	PyObject* QPYDB_readline(PyObject*, PyObject*)
	{
		QC_Str<char> line;
		QPY_DebugBridge::ReadLine(line);
		// GetText may return null for an empty line. Python readers take an empty string from
		// readline as end of input.
		return PyUnicode_FromString(line.GetText() ? line.GetText() : "");
	}

	// print(..., flush=True) and input() flush the console.
	PyObject* QPYDB_flush(PyObject*, PyObject*)
	{
		Py_RETURN_NONE;
	}

	PyMethodDef ourQpydbMethods[] = {
		{"write", QPYDB_write, METH_VARARGS, "Overload python stderr."},
		{"readline", QPYDB_readline, METH_VARARGS, "Overload python stdin."},
		{"flush", QPYDB_flush, METH_VARARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};

	PyModuleDef ourQpydbModule = {PyModuleDef_HEAD_INIT, "qpydb", nullptr, -1, ourQpydbMethods, nullptr, nullptr, nullptr, nullptr};

	// The token from the settings file (a token on the command line would
	// show in the process list); false when there is none.
	bool locReadToken(char* aTokenOut, u32 aSize)
	{
		QC_Registry settings;
		// The text is copied out while settings still exists, since the pointer may belong to it.
		const char* token = settings.SetKey(QPY_DebugBridge::SETTINGS_KEY, false) ? settings.GetString(QPY_DebugBridge::TOKEN_VALUE, "") : "";
		std::snprintf(aTokenOut, aSize, "%s", token);
		return aTokenOut[0] != 0;
	}
}

s32 QPY_DebugBridge::ourCommandTimeoutMs = 10 * 60 * 1000;
QC_Str<char> QPY_DebugBridge::ourCommand;
QC_Str<char> QPY_DebugBridge::ourOutput;
QN_TcpServerConnectionFactory* QPY_DebugBridge::ourFactory = nullptr;
QN_Connection* QPY_DebugBridge::ourConnection = nullptr;
u16 QPY_DebugBridge::ourPort = 0;
char QPY_DebugBridge::ourReceiveBuffer[RECEIVE_BUFFER_SIZE];
bool QPY_DebugBridge::ourInstalledFlag = false;
bool QPY_DebugBridge::ourListeningFlag = false;
bool QPY_DebugBridge::ourConnectedFlag = false;
f32 QPY_DebugBridge::ourLastUpdateTime = 0.0f;

bool QPY_DebugBridge::Listen(u16 aPort)
{
	char token[TOKEN_SIZE];
	if (!locReadToken(token, sizeof(token)))
	{
		QC_ERROR("The script debugger needs a token (%s in the settings file's key %s); it does not listen", TOKEN_VALUE, SETTINGS_KEY);
		return false;
	}
	u32 bindAddress = htonl(INADDR_LOOPBACK);
	char address[64];
	// The loopback default stays unless the option is present; inet_pton writes the address in
	// network byte order, as htonl did above.
	if (QC_CommandLine::GetStringValue("pythondebuggeraddress", address, sizeof(address)) && inet_pton(AF_INET, address, &bindAddress) != 1)
	{
		QC_ERROR("The script debugger's address \"%s\" is not an IPv4 address; it does not listen", address);
		return false;
	}
	if (!QN_WinsockNet::Create())
		return false;
	if (!ourFactory)
		ourFactory = new QN_TcpServerConnectionFactory();
	sockaddr_in bound;
	// The bound address is read back so that port 0 works: ourPort then holds the port the system
	// picked, not 0.
	if (!ourFactory->EnableListening(aPort, false, bindAddress) || !ourFactory->GetListenAddress(bound))
	{
		delete ourFactory;
		ourFactory = nullptr;
		return false;
	}
	ourPort = ntohs(bound.sin_port);
	ourListeningFlag = true;
	return true;
}

u16 QPY_DebugBridge::GetListenPort()
{
	return ourListeningFlag ? ourPort : 0;
}

bool QPY_DebugBridge::Install()
{
	if (!TVNO_PythonC::IsInitialized() && !TVNO_PythonC::InitInterpreter(nullptr, nullptr, nullptr))
		return false;
	PyObject* module = PyModule_Create(&ourQpydbModule);
	PyObject* modules = PyImport_GetModuleDict();
	// The entry in sys.modules lets scripts import qpydb. The dictionary and sys take their own
	// references, so the local one is dropped below on success and failure alike.
	bool doneFlag = module && modules && PyDict_SetItemString(modules, "qpydb", module) == 0 && PySys_SetObject("stdout", module) == 0 &&
		PySys_SetObject("stderr", module) == 0 && PySys_SetObject("stdin", module) == 0;
	Py_XDECREF(module);
	if (!doneFlag)
	{
		TVNO_PythonC::CheckPyError();
		QC_ERROR("The script debugger's module qpydb could not be installed");
		return false;
	}
	ourInstalledFlag = true;
	return true;
}

void QPY_DebugBridge::Update(f32 aGameTime)
{
	if (!ourListeningFlag)
		return;
	if (ourConnectedFlag)
	{
		if (ourConnection->Receive() == QN_CONN_BROKEN)
			PrivDropConnection();
		else if (aGameTime - ourLastUpdateTime > UPDATER_INTERVAL)
		{
			// With an interval of 0.5, a last run at 10.0 is not repeated at 10.4 but is at 10.6.
			ourLastUpdateTime = aGameTime;
			PrivRun("qpydbupdater.update()");
		}
		return;
	}
	QN_Connection* connection = nullptr;
	if (!ourFactory->AcceptConnection(connection, true) || !connection)
		return;
	ourConnection = connection;
	// PrivCheckToken reads from ourConnection, so that is set first; ourConnectedFlag stays false
	// until the token has matched.
	if (!PrivCheckToken())
	{
		QC_LOG("The script debugger refused the connection from %s: no valid token", ourConnection->GetName());
		QN_Connection::CloseAndDelete(ourConnection);
		return;
	}
	// Set before the scripts run: set_trace can prompt at once, and ReadLine would answer
	// "continue" without this flag.
	ourConnectedFlag = true;
	ourLastUpdateTime = aGameTime;
	PrivRun("import sys; sys.path.append( './python/_debugger')");
	PrivRun("import qpydbupdater;");
	PrivRun("import pydb; pydb.set_trace(); qpydbupdater.update()");
	if (ourConnection)
		Send("<QPY_DBG_CMD_SET_TRACE>");
}

void QPY_DebugBridge::Destroy()
{
	PrivDropConnection();
	delete ourFactory;
	ourFactory = nullptr;
	ourListeningFlag = false;
	// sys still refers to qpydb after this, so the cleared flag makes ReadLine answer "continue"
	// from now on.
	ourInstalledFlag = false;
	ourPort = 0;
	ourCommand.Clear();
	ourOutput.Clear();
}

void QPY_DebugBridge::Send(const char* aText)
{
	// The extra byte is the terminating zero: "<QPY_DBG_CMD>" has 13 characters and goes out as 14
	// bytes.
	if (ourConnection && ourConnection->GetStatus() != QN_CONN_BROKEN)
		ourConnection->Send(aText, u32(std::strlen(aText)) + 1);
}

const char* QPY_DebugBridge::ReceiveCommand()
{
	// The result points into this static buffer, so the next call overwrites it. It is empty on a
	// time-out, a break or without a connection.
	ourReceiveBuffer[0] = 0;
	if (!ourConnection)
		return ourReceiveBuffer;
	Send("<QPY_DBG_CMD>");
	if (!PrivWaitForData(ourCommandTimeoutMs))
		return ourReceiveBuffer;
	u32 count = ourConnection->GetByteCount();
	const char* data = reinterpret_cast<const char*>(ourConnection->GetData());
	u32 length = 0;
	// The command ends at its zero byte, at the end of the received data or after 511 bytes, which
	// leaves room for the terminator.
	while (length < count && length < RECEIVE_BUFFER_SIZE - 1 && data[length])
		++length;
	std::memcpy(ourReceiveBuffer, data, length);
	ourReceiveBuffer[length] = 0;
	ourConnection->ConsumeData(count);
	return ourReceiveBuffer;
}

void QPY_DebugBridge::Flush()
{
	Send(ourOutput.GetText() ? ourOutput.GetText() : "");
	ourCommand = ReceiveCommand();
}

void QPY_DebugBridge::Write(const char* aText)
{
	ourOutput += aText;
	for (const char* prompt : PROMPTS)
	{
		// The prompt is looked for in this piece of text, not in the whole collection.
		if (std::strstr(aText, prompt))
		{
			Flush();
			ourOutput.Clear();
			return;
		}
	}
}

void QPY_DebugBridge::ReadLine(QC_Str<char>& aLineOut)
{
	if (ourConnectedFlag && ourInstalledFlag)
	{
		aLineOut = ourCommand.GetText() ? ourCommand.GetText() : "";
		// A command is handed out once; a second read before the next prompt gets an empty line.
		ourCommand.Clear();
		return;
	}
	// Without a debugger this lets the script run on instead of standing at the prompt.
	aLineOut = "continue\n";
}

bool QPY_DebugBridge::PrivCheckToken()
{
	char token[TOKEN_SIZE];
	if (!locReadToken(token, sizeof(token)))
		return false;
	u32 tokenLength = u32(std::strlen(token));
	// The token and its zero byte; whatever follows stays for the commands.
	while (true)
	{
		if (!PrivWaitForData(TOKEN_TIMEOUT_MS))
			return false;
		const u8* data = ourConnection->GetData();
		u32 count = ourConnection->GetByteCount();
		const void* end = std::memchr(data, 0, count);
		if (end)
		{
			u32 length = u32(static_cast<const u8*>(end) - data);
			// Collects differences without stopping at the first one: the result is 0 only when
			// the lengths and the compared bytes all agree.
			u8 difference = u8(length != tokenLength);
			for (u32 i = 0; i < length && i < tokenLength; ++i)
				difference |= u8(data[i] ^ u8(token[i]));
			ourConnection->ConsumeData(length + 1);
			return difference == 0;
		}
		// No zero byte yet: with a token of 8 characters, 9 such bytes can no longer match, while
		// 8 may still be followed by the zero.
		if (count > tokenLength)
			return false;
	}
}

bool QPY_DebugBridge::PrivWaitForData(s32 aTimeoutMs)
{
	QN_TcpSocket* socket = static_cast<QN_TcpConnection*>(ourConnection)->GetSocket();
	while (true)
	{
		// Receives before polling, so data that is already there is returned without a wait.
		QN_ConnectionStatus status = ourConnection->Receive();
		if (status == QN_CONN_OK)
			return true;
		if (status == QN_CONN_BROKEN || !socket || socket->GetHandle() == QN_INVALID_SOCKET)
			return false;
		pollfd waitFor = {socket->GetHandle(), POLLIN, 0};
		s32 ready = poll(&waitFor, 1, aTimeoutMs);
		if (ready == 0)
		{
			QC_LOG("The script debugger sent nothing for %d ms", aTimeoutMs);
			return false;
		}
		// A signal that interrupts poll (EINTR) is no failure; the loop receives and waits again.
		if (ready < 0 && errno != EINTR)
			return false;
	}
}

void QPY_DebugBridge::PrivDropConnection()
{
	QN_Connection::CloseAndDelete(ourConnection);
	ourConnectedFlag = false;
}

void QPY_DebugBridge::PrivRun(const char* aText)
{
	QC_Str<char> text(aText);
	TVNO_PythonC::RunString(const_cast<char*>(text.GetText()));
}
