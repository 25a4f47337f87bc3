/*
 * Sends 10000 compressed messages each way between two connections on loopback and checks every
 * one for content and order. Each message is computed from its sender's seed and its index, so the
 * receiver can work out what must come next without a stored copy. Both ends run on one thread:
 * every poll sends a small batch from each side and then reads on each side. The first failure
 * stops the exchange, and the counters tell afterwards how far it got.
 */
#include "QN_ReadMessage.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_WriteMessage.h"

#include "QC_Str.h"
#include "QN_Connection.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

using namespace QN_Test;

namespace
{
	constexpr u32 MESSAGES = 10000;
	constexpr u16 COMMAND = 77;

	// One end of the exchange: sends its messages a few at a time and reads
	// the other end's, checking each one's content and order.
	struct ExchangeEnd
	{
		QN_Connection* myConnection = nullptr;
		u32 mySeed = 0;
		u32 mySent = 0;
		u32 myReceived = 0;
		u32 myBadMessages = 0;
		u64 myBytesSent = 0;

		// Receive repeats these formulas, so a change to the size, the bytes, the text or the
		// field order must be made there too.
		static void Fill(u32 aSeed, u32 anIndex, QN_WriteMessage& aMessage)
		{
			// A payload of 0 to 299 bytes that packs well, and a text.
			u8 payload[300];
			// Stays within 0 to 299 and so fits the payload array: index 10 with seed 11 gives
			// 381, which leaves 81.
			u32 size = (anIndex * 37 + aSeed) % 300;
			// Runs of 16 equal bytes, with values from 0 to 15: at index 10, bytes 32 to 47 are
			// all 12.
			for (u32 i = 0; i < size; ++i)
				payload[i] = u8((i / 16 + anIndex) & 0x0F);
			aMessage.WriteDelimiter(COMMAND);
			aMessage.WriteUInt(anIndex);
			aMessage.WriteUInt(aSeed);
			aMessage.WriteRawData(payload, u16(size));
			QC_Str<char> text;
			text.Format("message %u of %u", anIndex, aSeed);
			aMessage.WriteString(text);
		}

		bool SendSome(u32 aCount)
		{
			for (u32 i = 0; i < aCount && mySent < MESSAGES; ++i)
			{
				QN_WriteMessage message(myConnection->GetRecommendedBufferSize());
				Fill(mySeed, mySent, message);
				// The size is added before the send, so a message whose send fails is still
				// counted here, but not in mySent.
				myBytesSent += u32(message.GetSize());
				if (message.SendTo(*myConnection) != QN_CONN_OK)
					return false;
				++mySent;
			}
			return true;
		}

		// Reads whatever is whole; false when the connection broke.
		bool Receive(u32 aPeerSeed)
		{
			QN_ReadMessage reader(4096);
			QN_ConnectionStatus status = reader.ReceiveFromConnection(*myConnection);
			if (status == QN_CONN_BROKEN)
				return false;
			// One receive may bring several messages, so reading goes on until the reader is
			// empty. No data is not a failure and simply skips the loop.
			while (status == QN_CONN_OK && !reader.AtEnd())
			{
				QN_WriteMessage expected(4096);
				Fill(aPeerSeed, myReceived, expected);
				u16 delimiter = 0;
				u32 index = 0;
				u32 seed = 0;
				u8 payload[300];
				u16 size = 0;
				QC_Str<char> text;
				// The reads follow the order of writing and stop at the first that fails; goodFlag
				// then turns false before any value is compared.
				bool readFlag = reader.ReadDelimiter(delimiter) && reader.ReadUInt(index) && reader.ReadUInt(seed) &&
					reader.ReadRawData(payload, sizeof(payload), &size) && reader.ReadString(text);
				QC_Str<char> expectedText;
				expectedText.Format("message %u of %u", myReceived, aPeerSeed);
				bool goodFlag = readFlag && delimiter == COMMAND && index == myReceived && seed == aPeerSeed &&
					size == (myReceived * 37 + aPeerSeed) % 300 && std::strcmp(text.GetText(), expectedText.GetText()) == 0;
				// The size has been checked by now, so this loop stays within the bytes that were
				// received.
				for (u32 i = 0; goodFlag && i < size; ++i)
					goodFlag = payload[i] == u8((i / 16 + myReceived) & 0x0F);
				if (!goodFlag)
				{
					++myBadMessages;
					// A bad message ends the exchange just like a broken connection; myBadMessages
					// tells the two apart.
					return false;
				}
				++myReceived;
			}
			return true;
		}
	};

	TEST(QN_LoopbackExchange, HostAndClientExchangeTenThousandCompressedMessagesEachWay)
	{
		ThreadedLogCapture log;
		bool savedCompression = QN_Message::GetCompression();
		bool savedTypeChecking = QN_Message::GetTypeChecking();
		// As the game runs: compressed, without type tags.
		QN_Message::SetCompression(true);
		// Both settings are static and shared by all messages, so the old values are put back at
		// the end.
		QN_Message::SetTypeChecking(false);

		QN_TcpServerConnectionFactory server;
		ASSERT_TRUE(server.EnableListening(0, false, htonl(INADDR_LOOPBACK)));
		sockaddr_in address = {};
		ASSERT_TRUE(server.GetListenAddress(address));
		QN_TcpClientConnectionFactory client;
		ASSERT_TRUE(client.CreateConnection("127.0.0.1", ntohs(address.sin_port)));
		ExchangeEnd host;
		ExchangeEnd guest;
		// Different seeds make a message that came back to its own sender fail the seed check.
		host.mySeed = 11;
		guest.mySeed = 23;
		ASSERT_TRUE(WaitFor([&] {
			QN_Connection* connection = nullptr;
			if (!guest.myConnection && client.AwaitConnection(connection))
				guest.myConnection = connection;
			if (!host.myConnection && server.AcceptConnection(connection, true))
				host.myConnection = connection;
			return host.myConnection && guest.myConnection;
		}));

		bool openFlag = true;
		ASSERT_TRUE(WaitFor([&] {
			// The steps run from left to right and stop at the first failure, which openFlag
			// remembers. With 40 messages per side and poll, sending takes at least 250 polls, and
			// the reads in between keep the socket buffers from filling up.
			openFlag = openFlag && host.SendSome(40) && guest.SendSome(40) && host.Receive(guest.mySeed) && guest.Receive(host.mySeed);
			// Returning true ends the wait at once, so a failure is reported by the check below
			// and not after the two-minute limit.
			if (!openFlag)
				return true;
			return host.myReceived == MESSAGES && guest.myReceived == MESSAGES;
		}, 120000));
		EXPECT_TRUE(openFlag);
		EXPECT_EQ(0u, host.myBadMessages);
		EXPECT_EQ(0u, guest.myBadMessages);
		EXPECT_EQ(MESSAGES, host.myReceived);
		EXPECT_EQ(MESSAGES, guest.myReceived);
		EXPECT_EQ(0, log.CountContaining("Shutting down"));

		QN_Connection::CloseAndDelete(host.myConnection);
		QN_Connection::CloseAndDelete(guest.myConnection);
		QN_Message::SetCompression(savedCompression);
		QN_Message::SetTypeChecking(savedTypeChecking);
	}
}
