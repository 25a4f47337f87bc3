/*
 * Runs a Python peer against the engine over a loopback connection, so the packet format is
 * checked by a second implementation and not just by the engine's own reader. The engine sends
 * commands 1 and 2, then reads 3, 4 and 5; the peer's exit code and output tell whether it decoded
 * its share.
 */
#include "QN_ReadMessage.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_WriteMessage.h"

#include "PythonReference.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "QN_Connection.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace QN_Test;

namespace
{
	// The engine and an independent peer (tools/fixtures/packet_peer.py)
	// read each other's packets: tagged and untagged, plain and compressed,
	// and a packet that arrives in two pieces.
	TEST(QN_PythonPeer, PeerDecodesTheEnginesPacketsAndTheEngineDecodesThePeers)
	{
		ThreadedLogCapture log;
		// Both settings are static and shared by all messages, so they are put back at the end for
		// other tests.
		bool savedCompression = QN_Message::GetCompression();
		bool savedTypeChecking = QN_Message::GetTypeChecking();
		QN_TcpServerConnectionFactory server;
		// Port 0 lets the system choose a free port; GetListenAddress then tells which one to pass
		// to the peer.
		ASSERT_TRUE(server.EnableListening(0, false, htonl(INADDR_LOOPBACK)));
		sockaddr_in address = {};
		ASSERT_TRUE(server.GetListenAddress(address));

		PythonResult peer;
		// The script runs beside the engine's side of the exchange. Its result is written by this
		// thread, so it may only be read after the join.
		std::thread peerThread([&] { peer = RunPythonReference("packet_peer.py", {std::to_string(ntohs(address.sin_port))}); });

		QN_Connection* connection = nullptr;
		bool acceptedFlag = WaitFor([&] { return server.AcceptConnection(connection, true); });
		EXPECT_TRUE(acceptedFlag);
		// A fatal check would return here with the thread still joinable, which ends the process,
		// and would leave the settings changed.
		if (acceptedFlag)
		{
			QN_Message::SetCompression(true);
			QN_Message::SetTypeChecking(true);
			QN_WriteMessage first(4096);
			first.WriteDelimiter(1);
			first.WriteUInt(7);
			first.WriteInt(-5);
			first.WriteString("hello");
			first.WriteLocString(QC_Str<char16_t>(u"w\u00f6rld \u20ac"));
			first.WriteFloat(1.5f);
			first.WriteAngle(0.0f);
			first.WritePackedPosition(QC_Vector3f(1, 2, 3));
			first.WriteVector3(QC_Vector3f(1, 2, 3));
			u8 block[600];
			for (int i = 0; i < 600; ++i)
				block[i] = u8(i % 7);
			first.WriteRawData(block, sizeof(block));
			first.WriteBool(true);
			first.WriteUInt64(0x0123456789ABCDEFull);
			EXPECT_EQ(QN_CONN_OK, first.SendTo(*connection));

			// Switched off only after the first message has gone out, so the second one is written
			// without type tags.
			QN_Message::SetTypeChecking(false);
			QN_WriteMessage second(4096);
			second.WriteDelimiter(2);
			second.WriteUChar(9);
			second.WriteString("plain");
			EXPECT_EQ(QN_CONN_OK, second.SendMe(*connection, true));

			// The peer's three commands.
			int commands = 0;
			bool goodFlag = true;
			// One receive may bring none, one or several commands, so the counters live outside
			// the lambda. A broken connection ends the wait early, and the count checked below
			// then shows what is missing.
			EXPECT_TRUE(WaitFor([&] {
				QN_ReadMessage reader(4096);
				QN_ConnectionStatus status = reader.ReceiveFromConnection(*connection);
				if (status == QN_CONN_BROKEN)
					return true;
				while (status == QN_CONN_OK && !reader.AtEnd() && goodFlag)
				{
					u16 delimiter = 0;
					// Delimiters must come as 3, 4, 5: with one command done, only 4 is accepted.
					goodFlag = reader.ReadDelimiter(delimiter) && delimiter == 3 + commands;
					if (goodFlag && delimiter == 3)
					{
						s32 number = 0;
						QC_Str<char> text;
						QC_Vector2f vector;
						goodFlag = reader.ReadInt(number) && number == -42 && reader.ReadString(text) &&
							std::string(text.GetText()) == "from python" && reader.ReadVector2(vector) && vector.x == 0.5f &&
							vector.y == -0.25f;
					}
					else if (goodFlag && delimiter == 4)
					{
						u8 raw[1000];
						u16 size = 0;
						goodFlag = reader.ReadRawData(raw, sizeof(raw), &size) && size == 1000;
						for (int i = 0; goodFlag && i < 1000; ++i)
							goodFlag = raw[i] == u8((i * 3) % 11);
					}
					else if (goodFlag && delimiter == 5)
					{
						u16 value = 0;
						goodFlag = reader.ReadUShort(value) && value == 65535;
					}
					commands += goodFlag ? 1 : 0;
				}
				// A wrong value also ends the wait, so a failure shows at once and not after the
				// timeout.
				return commands == 3 || !goodFlag;
			}));
			EXPECT_TRUE(goodFlag);
			EXPECT_EQ(3, commands);
			// Closed before the join, so a peer still reading sees the connection end and does not
			// hold up the join.
			QN_Connection::CloseAndDelete(connection);
		}
		peerThread.join();
		EXPECT_EQ(0, peer.myExitCode) << peer.myOutput;
		EXPECT_NE(std::string::npos, peer.myOutput.find("decoded command 1")) << peer.myOutput;
		EXPECT_NE(std::string::npos, peer.myOutput.find("decoded command 2")) << peer.myOutput;
		QN_Message::SetCompression(savedCompression);
		QN_Message::SetTypeChecking(savedTypeChecking);
	}
}
